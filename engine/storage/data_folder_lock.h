#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// An advisory lock on a data folder, so two copies of the game never play on one store (each
// would overwrite the other's progress). It is a flock on <folder>/running.lock, held while the
// object lives; the kernel drops it when the process ends, so a crash never leaves it behind.
class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "running.lock";

  // Takes the lock without waiting. nullptr with `error` set when another process holds it or
  // the lock file cannot be made. A file system without flock gets a log line and a lock that
  // guards nothing rather than a game that cannot start.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                 std::string* error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
