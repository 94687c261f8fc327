#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Replaces `target` with `data` so that a reader (or the next launch after a crash) sees either
// the old content or the new one, never a mix: the bytes go to `.<name>.tmp-<pid>-<n>` in the
// same folder, are fsynced, renamed over the target, and the folder is fsynced. On failure the
// temporary file is removed, the old file is left as it was, and `error` (when given) says why.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     std::string* error);
bool WriteFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                     std::string* error);

// Writes an output the user named (a report, a picture): a regular file or a new name is
// replaced atomically as WriteFileAtomic does; a character device or a pipe is written as a
// stream, never renamed over. Anything else (a folder, a socket) is refused. A pipe that nobody
// reads fails at once instead of waiting.
bool WriteOutputFile(const std::filesystem::path& target, std::string_view data,
                     std::string* error);
bool WriteOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                     std::string* error);

// No limit on what ReadFile reads.
inline constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

// The whole content of a regular file, or nullopt with `error` set (missing, a folder, a pipe or
// device, unreadable, or larger than `maxBytes`). Never waits on a pipe or device.
std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                    std::string* error = nullptr,
                                    std::uint64_t maxBytes = kNoSizeLimit);

// True for names WriteFileAtomic gives its temporary files.
bool IsAtomicWriteTempName(std::string_view fileName);

// Deletes temporary files an interrupted WriteFileAtomic left in `folder` (not in sub-folders).
// Files of another live process are left alone, so a second running copy of the game is not
// disturbed mid-write. Call it at start, before this process writes files there. Returns how
// many files were removed.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder);

}  // namespace engine
