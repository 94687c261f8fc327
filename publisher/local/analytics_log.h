#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/json.h"
#include "publisher/services.h"

namespace publisher {

// Appends analytics events to a JSON-lines file, one object per line:
//   {"time":"2026-12-23T11:17:55.123Z","event":"levelUp","params":{"level":4}}
// Each event is written with one write and one fsync as it comes: events arrive a few per level,
// so the cost does not show, and a crash right after a level never loses the event that reported
// it. When the file can't be written the game goes on: the failure is logged once, events wait in
// a bounded backlog (the oldest are dropped past the limit, and counted) and are written, in
// order, by the next successful attempt.
class AnalyticsLog {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // `wallClock` stamps the events (default: the system clock).
  explicit AnalyticsLog(std::filesystem::path file, WallClock wallClock = {},
                        std::size_t maxBacklog = 1000);
  // One last attempt for a waiting backlog.
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // Stamps the event and writes it (with anything still waiting).
  void Append(std::string_view event, const engine::Json& params);
  // Tries to write what is waiting; true when nothing is left.
  bool Flush();

  std::size_t backlog() const { return pending_.size(); }
  std::size_t dropped() const { return dropped_; }
  const std::filesystem::path& path() const { return file_; }

  // ISO 8601 in UTC with milliseconds: "2026-12-23T11:17:55.123Z" (truncated, not rounded).
  static std::string FormatTime(std::chrono::system_clock::time_point time);
  // Turns game parameters into a JSON object in their order (texts stay texts, ints numbers).
  // A repeated key keeps its first place and takes the later value, as a dictionary would.
  static void AddParams(engine::Json& object, const EventParams& params);

 private:
  bool WritePending(std::string* error);

  std::filesystem::path file_;
  WallClock wallClock_;
  std::size_t maxBacklog_;
  std::deque<std::string> pending_;
  std::size_t dropped_ = 0;
  std::size_t droppedReported_ = 0;
  bool failing_ = false;
};

}  // namespace publisher
