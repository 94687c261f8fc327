/*
 * Decides which folder holds the game's data and gets it ready for use. ChooseDataFolder works out
 * a path from the override or the environment values; ResolveDataFolder then creates that folder,
 * checks that it is a directory and tries a real write in it. Failures come back as text in the
 * result instead of exceptions from the file system calls, which are given an error_code.
 */
#include "engine/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kFolderName = "hemloft";

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// "a/b/" normalises to "a/b/" with an empty last part; compare and print it as "a/b".
std::filesystem::path Tidy(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  // For "/x/saves/" the last part is empty, so the parent "/x/saves" is taken. The root "/" also
  // has an empty last part and is left as it is.
  if (normal.filename().empty() && normal.has_parent_path() && normal != normal.root_path())
    normal = normal.parent_path();
  return normal;
}

bool IsUsableBase(const std::optional<std::string>& value) {
  return value && !value->empty() && std::filesystem::path(*value).is_absolute();
}

// Writing is what the store and the pictures need, and permissions alone do not tell (read-only
// mounts, ACLs, root), so actually create a file.
std::string ProbeWritable(const std::filesystem::path& folder) {
  // The process id in the name keeps two copies probing the same folder from removing each other's
  // file.
  const std::filesystem::path probe = folder / (".write-probe-" + std::to_string(::getpid()));
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "data folder " + folder.string() + " is not writable: " + std::strerror(errno);
  // Creating a file can succeed on a full disk, so one byte is written as well.
  bool wrote = ::write(fd, "x", 1) == 1;
  // Saved at once, because close and unlink may overwrite errno before the message is built.
  int writeErr = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote)
    return "data folder " + folder.string() + " is not writable: " + std::strerror(writeErr);
  return {};
}

}  // namespace

DataFolderEnvironment DataFolderEnvironment::FromProcess() {
  return {GetEnv("XDG_DATA_HOME"), GetEnv("HOME")};
}

std::optional<std::filesystem::path> ChooseDataFolder(
    const std::optional<std::filesystem::path>& overrideDir, const DataFolderEnvironment& env,
    std::string* error) {
  auto fail = [&](std::string text) -> std::optional<std::filesystem::path> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  if (overrideDir) {
    // An empty override is an error and does not fall back to the environment, so a mistaken
    // argument cannot silently select another folder.
    if (overrideDir->empty()) return fail("the data folder given on the command line is empty");
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(*overrideDir, ec);
    if (ec) return fail("cannot use data folder " + overrideDir->string() + ": " + ec.message());
    return Tidy(absolute);
  }
  if (IsUsableBase(env.xdgDataHome))
    return Tidy(std::filesystem::path(*env.xdgDataHome) / kFolderName);
  if (IsUsableBase(env.home))
    return Tidy(std::filesystem::path(*env.home) / ".local" / "share" / kFolderName);
  return fail(
      "cannot find a data folder: neither XDG_DATA_HOME nor HOME is an absolute path; "
      "pass --data-dir DIR");
}

DataFolderResult ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir,
                                   const DataFolderEnvironment& env) {
  DataFolderResult result;
  std::optional<std::filesystem::path> chosen = ChooseDataFolder(overrideDir, env, &result.error);
  // Here the path stays empty and the error is already filled in. Later failures return with the
  // path set, so callers must test ok() and not the path.
  if (!chosen) return result;
  result.path = *chosen;

  std::error_code ec;
  // True only when the folder is new. A folder that already existed keeps the permissions its
  // owner gave it.
  bool created = std::filesystem::create_directories(result.path, ec);
  if (ec) {
    result.error = "cannot create data folder " + result.path.string() + ": " + ec.message();
    return result;
  }
  if (!std::filesystem::is_directory(result.path, ec)) {
    result.error = "data folder " + result.path.string() + " exists but is not a folder";
    return result;
  }
  // Saves are private to the player, as the XDG rules ask for folders we create.
  if (created)
    std::filesystem::permissions(result.path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  // Runs after the permissions change, so it tests the folder in its final state; an empty string
  // from the probe is what makes ok() true.
  result.error = ProbeWritable(result.path);
  return result;
}

DataFolderResult ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir) {
  return ResolveDataFolder(overrideDir, DataFolderEnvironment::FromProcess());
}

}  // namespace engine
