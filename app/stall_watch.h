#pragma once

#include <string>

namespace app {

// Notices a run that stands still: the same step (or screen between steps) shown for longer than
// a person would ever need. The built-in player then ends the run instead of waiting for an
// outer timeout.
class StallWatch {
 public:
  static constexpr double kLimitSeconds = 120.0;

  explicit StallWatch(double limitSeconds = kLimitSeconds) : limit_(limitSeconds) {}

  // One frame of `seconds` spent on `where` (what the frame showed: day, step and screen).
  // True once the same `where` has lasted longer than the limit; it stays true from then on.
  bool Frame(const std::string& where, double seconds);

  bool stalled() const { return stalled_; }
  // Seconds the current `where` has lasted.
  double elapsed() const { return elapsed_; }

 private:
  double limit_;
  std::string where_;
  double elapsed_ = 0.0;
  bool stalled_ = false;
};

}  // namespace app
