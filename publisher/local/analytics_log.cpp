/*
 * Queues each analytics event as one line of JSON and appends the queue to a file, synced to disk.
 * Append stamps the event, puts it in pending_, trims the queue to its limit and calls Flush,
 * which has WritePending write the whole queue as one batch. The queue is emptied only after the
 * sync succeeds, so a failed batch stays in order for the next Append, Flush or the destructor.
 * failing_ limits the log to one message when writing starts to fail and one when it works again.
 */
#include "publisher/local/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/log.h"

namespace publisher {
namespace {

// Reads errno, so it must be called before close or another system call can change it.
std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

// write may take only part of the data, so the loop goes on with the rest. A call interrupted by a
// signal is repeated; other errors end it, possibly with part of the data already in the file.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file's name is only durable once its folder is synced.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure is ignored here: the events are already synced, and reporting an error would get them
  // written twice.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file, WallClock wallClock, std::size_t maxBacklog)
    : file_(std::move(file)), wallClock_(std::move(wallClock)), maxBacklog_(maxBacklog) {
  if (!wallClock_) wallClock_ = [] { return std::chrono::system_clock::now(); };
  // With a limit of 0, Append would drop each event before trying to write it.
  if (maxBacklog_ == 0) maxBacklog_ = 1;
}

AnalyticsLog::~AnalyticsLog() {
  if (pending_.empty()) return;
  if (!Flush())
    engine::Log("analytics: " + std::to_string(pending_.size()) +
                " events could not be written to " + file_.string() + " before closing");
}

std::string AnalyticsLog::FormatTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor rounds towards the past even before 1970, so the time of day below is never negative.
  const auto ms = floor<milliseconds>(time);
  const auto day = floor<days>(ms);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> clock{ms - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), int(clock.hours().count()),
                int(clock.minutes().count()), int(clock.seconds().count()),
                int(clock.subseconds().count()));
  return buf;
}

void AnalyticsLog::AddParams(engine::Json& object, const EventParams& params) {
  for (const auto& [key, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value))
      object[key] = *text;
    else
      object[key] = std::get<std::int32_t>(value);
  }
}

void AnalyticsLog::Append(std::string_view event, const engine::Json& params) {
  engine::Json line = engine::Json::object();
  line["time"] = FormatTime(wallClock_());
  line["event"] = std::string(event);
  // Anything but an object, null included, is replaced by an empty object, so "params" has the
  // same type on each line.
  line["params"] = params.is_object() ? params : engine::Json::object();
  pending_.push_back(engine::DumpJson(line));
  // The limit applies before the write is tried: with 1000 events waiting and a limit of 1000, the
  // new one pushes out the oldest.
  if (pending_.size() > maxBacklog_) {
    pending_.pop_front();
    ++dropped_;
  }
  Flush();
}

bool AnalyticsLog::Flush() {
  if (pending_.empty()) return true;
  std::string error;
  if (!WritePending(&error)) {
    if (!failing_)
      engine::Log("analytics: can't write " + file_.string() + ": " + error +
                  "; the game goes on, keeping up to " + std::to_string(maxBacklog_) +
                  " events to write later");
    failing_ = true;
    return false;
  }
  if (failing_) {
    std::string line = "analytics: " + file_.string() + " is writable again";
    // dropped_ is a running total, so only the part not yet reported is logged: 5 dropped in all
    // with 3 reported gives 2.
    if (dropped_ > droppedReported_)
      line += "; " + std::to_string(dropped_ - droppedReported_) +
              " of the oldest waiting events were dropped";
    engine::Log(line);
    droppedReported_ = dropped_;
  }
  failing_ = false;
  return true;
}

bool AnalyticsLog::WritePending(std::string* error) {
  std::error_code ec;
  // Must be asked before open, which creates the file; it decides whether the folder needs a sync.
  const bool existed = std::filesystem::exists(file_, ec);
  // O_APPEND puts each write at the end of the file. Read access is needed for the pread of the
  // last byte.
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = ErrnoText();
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    *error = ErrnoText();
    ::close(fd);
    return false;
  }
  const off_t size = st.st_size;
  std::string batch;
  // A line cut short by a crash stays one broken line instead of swallowing the next event.
  if (size > 0) {
    // Starting from a newline means no extra one is added unless a different last byte was really
    // read.
    char last = '\n';
    if (::pread(fd, &last, 1, size - 1) == 1 && last != '\n') batch += '\n';
  }
  for (const std::string& line : pending_) {
    batch += line;
    batch += '\n';
  }
  if (!WriteAll(fd, batch) || ::fsync(fd) != 0) {
    *error = ErrnoText();
    // Take a partial write back out, so the retry does not leave half a line or a duplicate.
    if (::ftruncate(fd, size) != 0) {
      // Nothing more to do; the next line starts on a fresh line anyway.
    }
    ::close(fd);
    return false;
  }
  ::close(fd);
  if (!existed) SyncFolder(file_.parent_path());
  pending_.clear();
  return true;
}

}  // namespace publisher
