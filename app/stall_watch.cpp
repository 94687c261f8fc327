/*
 * Sums the seconds of consecutive frames at one place, latching past the limit.
 */
#include "app/stall_watch.h"

namespace app {

bool StallWatch::Frame(const std::string& where, double seconds) {
  if (stalled_) return true;
  if (where != where_) {
    where_ = where;
    elapsed_ = 0.0;
  }
  elapsed_ += seconds;
  // Exactly the limit is no stall.
  stalled_ = elapsed_ > limit_;
  return stalled_;
}

}  // namespace app
