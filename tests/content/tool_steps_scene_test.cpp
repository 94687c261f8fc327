// The steaming step in the real game scene, played with the pointer like a person would.

#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/paint/paint_surface.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/ironing.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;

namespace {

class SteamingScene : public hemloft::testing::GameSceneFixture {
 protected:
  game::Step* Current() {
    game::StepsManager* steps = game::StepsManager::instance.get();
    return steps ? steps->GetCurrentStep() : nullptr;
  }
  // Lets the bot play up to the first steaming step of the day.
  game::Ironing* PlayUntilSteaming() {
    for (int i = 0; i < 20000; ++i) {
      services.DeliverAll();
      if (auto* ironing = dynamic_cast<game::Ironing*>(Current())) return ironing;
      if (!hemloft::testing::PlayThriftShop(runner)) bot.BeforeFrame();
      runner.Step();
    }
    return nullptr;
  }
  app::AutoplayDriver bot{runner.engine(), 11};
};

TEST_F(SteamingScene, DraggingTheSteamerOverTheGarmentSmoothsItAndMovesOn) {
  runner.engine().LoadSceneNow(1);
  game::Ironing* ironing = PlayUntilSteaming();
  ASSERT_NE(ironing, nullptr) << "no steaming step on the first day";
  runner.Release();
  runner.Step(30);  // the bot's last tap is over; the step is ours
  ASSERT_EQ(ironing->objectsToAffect.size(), 1u);
  GameObject& garment = *ironing->objectsToAffect[0];
  Material& material = *garment.GetComponent<Renderer>()->material();
  ASSERT_NE(ironing->doneTexture, nullptr);
  EXPECT_NE(material.GetTexture("_BumpMap"), ironing->doneTexture);  // creased
  PaintLayer& steam = *garment.GetComponent<PaintSurface>()->layer(kSteamLayer);
  EXPECT_TRUE(steam.enabled());
  const int wrongBefore = game::GameManager::instance->numOfWrongAdjustments;

  // Press in the middle, wait for the steamer, then scrub side to side.
  const Vec2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
  runner.Press(centre);
  runner.Step(40);
  float progress = ironing->progress();
  EXPECT_FLOAT_EQ(progress, 0.0f);
  int frame = 0;
  while (!ironing->isDone && frame < 1200) {
    const float x = std::sin(float(frame) * 0.15f) * Screen::width * 0.15f;
    const float y = std::sin(float(frame) * 0.023f) * Screen::height * 0.06f;
    runner.MoveTo(centre + Vec2{x, y});
    runner.Step();
    ++frame;
  }
  ASSERT_TRUE(ironing->isDone) << "progress " << ironing->progress();
  EXPECT_GT(frame, 100);  // about two seconds of moving contact
  EXPECT_TRUE(steam.hasPaint());  // the steamer left its smooth patches on the way
  EXPECT_EQ(material.GetTexture("_BumpMap"), ironing->doneTexture);
  EXPECT_EQ(game::GameManager::instance->numOfWrongAdjustments, wrongBefore);
  runner.Release();
  runner.RunFor(2.2f);
  EXPECT_NE(Current(), ironing);
  EXPECT_FALSE(steam.enabled());
  // The smooth normal map holds the result now; the steam paint is let go with its memory.
  EXPECT_FALSE(steam.hasPaint());
  EXPECT_EQ(material.GetTexture("_BumpMap"), ironing->doneTexture);
}

}  // namespace
