/*
 * Sends each line to stderr and to the registered sinks. One process-wide, mutex-guarded list
 * holds the sinks; a token carries a sink's id and removes that entry when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Sinks {
  std::mutex mutex;
  std::vector<std::pair<int, std::function<void(std::string_view)>>> entries;
  int nextId = 1;
  bool echo = true;
};

Sinks& GetSinks() {
  // Created on first use, so logging works even from another file's static initializer.
  static Sinks sinks;
  return sinks;
}

}  // namespace

void Log(std::string_view line) {
  Sinks& sinks = GetSinks();
  // Sinks are copied under the lock and called after it is released. The mutex is not recursive,
  // so a sink that logs or adds a sink would otherwise deadlock.
  std::vector<std::function<void(std::string_view)>> snapshot;
  bool echo;
  {
    std::lock_guard lock(sinks.mutex);
    echo = sinks.echo;
    for (auto& [id, fn] : sinks.entries) snapshot.push_back(fn);
  }
  if (echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  for (auto& fn : snapshot) fn(line);
}

LogSinkToken AddLogSink(std::function<void(std::string_view)> sink) {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  int id = sinks.nextId++;
  sinks.entries.emplace_back(id, std::move(sink));
  return LogSinkToken(id);
}

LogSinkToken& LogSinkToken::operator=(LogSinkToken&& other) noexcept {
  if (this != &other) {
    this->~LogSinkToken();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

LogSinkToken::~LogSinkToken() {
  // Id 0 marks an empty or moved-from token; real ids start at 1.
  if (id_ == 0) return;
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  std::erase_if(sinks.entries, [this](const auto& e) { return e.first == id_; });
  id_ = 0;
}

void SetLogEcho(bool echo) {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  sinks.echo = echo;
}

LogCapture::LogCapture()
    : token_(AddLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
