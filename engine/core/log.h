#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain diagnostic lines, no levels or format. Every line goes to stderr (unless muted) and to
// every installed sink; tests capture lines with LogCapture.
void Log(std::string_view line);

// Installs a sink for the lifetime of the returned token's owner; see LogCapture.
class LogSinkToken {
 public:
  LogSinkToken() = default;
  explicit LogSinkToken(int id) : id_(id) {}
  LogSinkToken(LogSinkToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  LogSinkToken& operator=(LogSinkToken&& other) noexcept;
  LogSinkToken(const LogSinkToken&) = delete;
  LogSinkToken& operator=(const LogSinkToken&) = delete;
  ~LogSinkToken();

 private:
  int id_ = 0;
};

// The sink is called for every line while the token lives.
[[nodiscard]] LogSinkToken AddLogSink(std::function<void(std::string_view)> sink);

// Stops or resumes echoing lines to stderr (sinks still receive them).
void SetLogEcho(bool echo);

// Records every line logged while it lives.
class LogCapture {
 public:
  LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  // True when some captured line contains the text.
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  LogSinkToken token_;
};

}  // namespace engine
