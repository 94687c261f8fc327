#pragma once

// Shared pieces of the publisher tests: a scratch folder, a clock the test moves by hand, and a
// headless engine with the local services attached.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "publisher/local/local_services.h"
#include "tests/support/temp_dir.h"

namespace publisher::testing {

// A fresh folder per test under $HEMLOFT_TEST_TMP, removed at the end.
class ScratchDir : public hemloft::testing::TempDir {
 public:
  ScratchDir() : hemloft::testing::TempDir("publisher") {}
};

// Seconds that pass only when the test says so.
struct FakeClock {
  std::shared_ptr<double> now = std::make_shared<double>(0.0);
  LocalServices::Clock fn() const {
    return [t = now] { return *t; };
  }
  void Advance(double seconds) const { *now += seconds; }
};

// Quick settings: no start delay, gap or first levels to wait for unless a test asks, short
// countdowns.
inline LocalServicesConfig QuickConfig() {
  LocalServicesConfig c;
  c.startDelay = 0.0;
  c.minGap = 0.0;
  c.firstAfterLevels = 0;
  c.interstitialCountdown = 1.0;
  c.rewardedDuration = 2.0;
  return c;
}

// Centre of a UI object on screen, in pixels, as laid out now.
inline engine::Vec2 ScreenCenter(const engine::Component& c) {
  engine::Canvas::ForceUpdateCanvases();
  auto corners = static_cast<const engine::RectTransform&>(c.transform()).GetWorldCorners();
  return engine::Vec2((corners[0] + corners[2]) * 0.5f);
}

// A headless engine (frames of 0.1 s, so countdowns land on whole frames) with LocalServices.
class ServicesFixture : public ::testing::Test {
 protected:
  void Start(LocalServicesConfig config = QuickConfig()) {
    services_.emplace(runner_->engine(), dir_.path(), config, clock_.fn());
  }
  LocalServices& services() { return *services_; }
  engine::HeadlessRunner& runner() { return *runner_; }

  // Taps the centre of a button through the real pointer dispatch.
  void TapButton(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    runner().Tap(ScreenCenter(*button));
  }
  // A press and release on the game, away from every overlay.
  void TapGame() { runner().Tap({270.0f, 600.0f}); }

  ScratchDir dir_;
  FakeClock clock_;
  std::optional<engine::HeadlessRunner> runner_{std::in_place, 0.1f};
  std::optional<LocalServices> services_;
};

}  // namespace publisher::testing
