#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace hemloft::testing {

// The user a root test drops to; folders it must reach are given to it with ShareWithUnprivileged.
inline constexpr uid_t kUnprivilegedId = 65534;

// Lets the unprivileged user of RunUnprivileged create and remove files in `folder`; false when
// it could not be arranged.
inline bool ShareWithUnprivileged(const std::filesystem::path& folder) {
  return ::geteuid() != 0 || ::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

// Runs `body` in a forked child that permissions apply to: as root (CI, containers) the child
// first drops to an unprivileged user, since root reads and writes through any mode. Returns what
// `body` returned ("" for success, else what went wrong), or why the child failed.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(fds[0]);
    std::string result;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                             ::setuid(kUnprivilegedId) != 0))
      result = std::string("cannot drop root: ") + std::strerror(errno);
    else
      result = body();
    if (::write(fds[1], result.data(), result.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return result + " (the child ended with status " + std::to_string(status) + ")";
  return result;
}

}  // namespace hemloft::testing
