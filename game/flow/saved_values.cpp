/*
 * Int returns the fallback for an absent key or for text, and clamps and rewrites a number outside
 * its range; Index builds on it. The set of keys already reported as text is shared by all callers
 * and guarded by a mutex.
 */
#include "game/flow/saved_values.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"

namespace game {
namespace {

std::mutex reportedMutex;
std::set<std::string, std::less<>> reportedText;

// Text is shown cut short and on one line: it came from outside.
std::string Shown(std::string text) {
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return "\"" + text + "\"";
}

}  // namespace

std::int32_t SavedValues::Int(std::string_view key, std::int32_t fallback, std::int32_t lo,
                              std::int32_t hi) {
  using engine::Prefs;
  if (!Prefs::HasKey(key)) return fallback;
  // An int reads the same whatever the default; text reads as the default given.
  const std::int32_t value = Prefs::GetInt(key, 0);
  // Two reads with different defaults expose text: it reads as 0 and then 1, while a stored 7
  // reads as 7 both times.
  if (value != Prefs::GetInt(key, 1)) {
    std::lock_guard lock(reportedMutex);
    // emplace succeeds only for a key not yet in the set, which limits the log to one line per
    // key.
    if (reportedText.emplace(key).second)
      engine::Log("Saved '" + std::string(key) + "' holds the text " +
                  Shown(Prefs::GetString(key)) + " where a number belongs; using " +
                  std::to_string(fallback));
    return fallback;
  }
  if (value >= lo && value <= hi) return value;
  const std::int32_t repaired = std::clamp(value, lo, hi);
  engine::Log("Saved '" + std::string(key) + "' was " + std::to_string(value) + ", outside " +
              std::to_string(lo) + ".." + std::to_string(hi) + "; repaired to " +
              std::to_string(repaired));
  // With a range of 0..7, a stored 12 is saved as 7, so the next read passes the range check
  // silently.
  Prefs::SetInt(key, repaired);
  return repaired;
}

std::int32_t SavedValues::Index(std::string_view key, std::int32_t fallback, std::int32_t count) {
  // An empty list must leave here, because std::clamp needs its lower bound not to exceed the
  // upper.
  if (count <= 0) return fallback;
  return Int(key, std::clamp(fallback, 0, count - 1), 0, count - 1);
}

void SavedValues::ForgetReportsForTesting() {
  std::lock_guard lock(reportedMutex);
  reportedText.clear();
}

}  // namespace game
