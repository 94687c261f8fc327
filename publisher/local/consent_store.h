#pragma once

#include <filesystem>
#include <optional>

#include "publisher/services.h"

namespace publisher {

// The player's consent answer in a small JSON file ({"state":"PA"}), replaced atomically.
class ConsentStore {
 public:
  explicit ConsentStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The stored answer; nullopt when there is none yet. A damaged or unreadable file is logged and
  // counts as no answer, so the player is asked again.
  std::optional<ConsentState> Load() const;
  // False (logged) when the file can't be written; the caller keeps the state for this run.
  bool Save(ConsentState state) const;

  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace publisher
