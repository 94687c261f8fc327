#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string* error) {
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link planted in the lock's place must not make us truncate its target.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error)
      *error = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      // The holder wrote its process id; it makes the message actionable.
      char pid[24] = {};
      const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      std::string holder = n > 0 ? std::string(pid, size_t(n)) : std::string();
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      ::close(fd);
      if (error)
        *error = "data folder " + folder.string() + " is in use by another copy of the game" +
                 (holder.empty() ? std::string() : " (process " + holder + ")") +
                 "; close it first, or pass --data-dir DIR";
      return nullptr;
    }
    Log("files: cannot lock " + file.string() + " (" + std::strerror(err) +
        "); not guarding the data folder against a second copy");
  } else {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
      Log("files: cannot note our process id in " + file.string() + ": " + std::strerror(errno));
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  // Closing drops the lock; the file stays, so the next start does not race to create it.
  ::close(fd_);
}

}  // namespace engine
