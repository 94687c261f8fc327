#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "publisher/local/local_services_config.h"

namespace publisher {

// Whether ad requests fill. Random fill draws from its own seeded generator, one draw per
// request, so the same seed and the same calls give the same answers on every run.
class AdFill {
 public:
  AdFill(FillMode mode, std::uint32_t seed);

  // One interstitial request.
  bool FillInterstitial() { return Draw(); }
  // One readiness query. A ready answer holds a loaded ad for the next ShowRewardedAd, so a game
  // that asked and was told "ready" gets an ad when it then shows one.
  bool QueryRewarded();
  // One rewarded show: uses the ad the last query loaded, else requests one now.
  bool TakeRewarded();

  const FillMode& mode() const { return mode_; }

 private:
  bool Draw();

  FillMode mode_;
  std::mt19937 rng_;
  std::optional<bool> loadedRewarded_;
};

}  // namespace publisher
