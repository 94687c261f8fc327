#include "publisher/local/ad_fill.h"

namespace publisher {

AdFill::AdFill(FillMode mode, std::uint32_t seed) : mode_(mode), rng_(seed) {}

bool AdFill::Draw() {
  switch (mode_.kind) {
    case FillMode::Kind::Ready:
      return true;
    case FillMode::Kind::None:
      return false;
    case FillMode::Kind::Random: {
      // mt19937's output sequence is fixed by the standard (the distributions are not), so the
      // uniform value is formed by hand to repeat across standard libraries. u < 1 always, so
      // P = 1 always fills and P = 0 never does.
      const double u = static_cast<double>(rng_()) / 4294967296.0;
      return u < mode_.probability;
    }
  }
  return false;
}

bool AdFill::QueryRewarded() {
  loadedRewarded_ = Draw();
  return *loadedRewarded_;
}

bool AdFill::TakeRewarded() {
  const bool filled = loadedRewarded_ ? *loadedRewarded_ : Draw();
  loadedRewarded_.reset();
  return filled;
}

}  // namespace publisher
