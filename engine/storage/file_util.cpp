#include "engine/storage/file_util.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::atomic<unsigned> tempCounter{0};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Describe(const std::filesystem::path& path, std::string_view what, int err) {
  std::string text = "cannot ";
  text += what;
  text += " ";
  text += path.string();
  text += ": ";
  text += std::strerror(err);
  if (err == ENOSPC || err == EDQUOT) text += " (disk full)";
  return text;
}

int CloseKeepingErrno(int fd) {
  int saved = errno;
  int rc = ::close(fd);
  errno = saved;
  return rc;
}

// Parses "<digits>" exactly; false on anything else.
bool ParseNumber(std::string_view text, long& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits a temporary name into its owner pid; false when the name is not one of ours.
bool ParseTempName(std::string_view name, long& pid) {
  if (name.size() < 2 || name[0] != '.') return false;
  size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker < 2) return false;  // needs a non-empty name
  std::string_view rest = name.substr(marker + kTempMarker.size());
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  long counter = 0;
  return ParseNumber(rest.substr(0, dash), pid) && ParseNumber(rest.substr(dash + 1), counter);
}

bool ProcessIsAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     std::string* error) {
  const std::filesystem::path name = target.filename();
  if (name.empty() || name == "." || name == "..") {
    SetError(error, "cannot write " + target.string() + ": not a file name");
    return false;
  }
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  // Appended piece by piece: one long chain of + trips a false GCC 12 -O3 restrict warning.
  std::string tempName = ".";
  tempName += name.string();
  tempName += kTempMarker;
  tempName += std::to_string(::getpid());
  tempName += '-';
  tempName += std::to_string(tempCounter++);
  const std::filesystem::path temp = folder / tempName;

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, Describe(target, "write", errno) + " (creating " + temp.string() + ")");
    return false;
  }
  auto fail = [&](std::string_view step) {
    SetError(error, Describe(target, "write", errno) + " (" + std::string(step) + ")");
    ::unlink(temp.c_str());
    return false;
  };
  if (!WriteAll(fd, data.data(), data.size())) {
    CloseKeepingErrno(fd);
    return fail("writing the data");
  }
  // Without this the rename can reach the disk before the data, and a power cut leaves an empty
  // file where the old one was.
  if (::fsync(fd) != 0) {
    CloseKeepingErrno(fd);
    return fail("flushing the data");
  }
  if (::close(fd) != 0) return fail("closing the file");
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("renaming over the old file");

  // The rename itself lives in the folder; sync it so the new name survives a power cut. The new
  // content is already in place, so a failure here is only worth a line, not a failed write.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    if (::fsync(dirFd) != 0 && errno != EINVAL)
      Log("files: wrote " + target.string() +
          " but could not sync its folder: " + std::strerror(errno));
    ::close(dirFd);
  }
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                     std::string* error) {
  return WriteFileAtomic(
      target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
}

bool WriteOutputFile(const std::filesystem::path& target, std::string_view data,
                     std::string* error) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode))
    return WriteFileAtomic(target, data, error);
  if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    SetError(error, "cannot write " + target.string() +
                        ": it is neither a regular file, a device nor a pipe");
    return false;
  }
  // Renaming over a device or pipe would put a plain file in its place; write into it instead.
  // Without a reader a pipe would block the open for ever, so the open must not wait.
  int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, errno == ENXIO ? "cannot write " + target.string() + ": nothing reads the pipe"
                                   : Describe(target, "write", errno));
    return false;
  }
  // Once open, a pipe's reader sets the pace: wait for it as a stream does.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (!WriteAll(fd, data.data(), data.size())) {
    SetError(error, Describe(target, "write", errno));
    CloseKeepingErrno(fd);
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, Describe(target, "write", errno));
    return false;
  }
  return true;
}

bool WriteOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                     std::string* error) {
  return WriteOutputFile(
      target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error,
                                    std::uint64_t maxBytes) {
  // Non-blocking, so a pipe or device in the file's place is refused below instead of hanging
  // the open; a regular file ignores the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Describe(path, "read", errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    SetError(error, Describe(path, "read", errno));
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    SetError(error, "cannot read " + path.string() + ": not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  auto tooLarge = [&] {
    SetError(error, "cannot read " + path.string() + ": it is larger than " +
                        std::to_string(maxBytes) + " bytes");
    ::close(fd);
    return std::nullopt;
  };
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
  std::string content;
  content.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    // A file that grows while being read is still held to the limit.
    if (content.size() > maxBytes) return tooLarge();
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, Describe(path, "read", errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

bool IsAtomicWriteTempName(std::string_view fileName) {
  long pid = 0;
  return ParseTempName(fileName, pid);
}

int RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return 0;
  const long self = ::getpid();
  int removed = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    long pid = 0;
    if (!ParseTempName(it->path().filename().string(), pid)) continue;
    // Run at start, before we write anything: a name with our pid is from an earlier process
    // that had the same number.
    if (pid != self && ProcessIsAlive(pid)) continue;
    std::error_code removeEc;
    if (std::filesystem::remove(it->path(), removeEc)) {
      ++removed;
    } else if (removeEc) {
      Log("files: cannot remove leftover " + it->path().string() + ": " + removeEc.message());
    }
  }
  return removed;
}

}  // namespace engine
