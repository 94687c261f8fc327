// The level intro of the real game scene: what the screen shows, the card's photo of the finished
// look, and the tap that starts the day. Drawn through the GL backend when there is one;
// HEMLOFT_INTRO_PNG=<file> keeps the screen for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/content.h"
#include "content/ui/level_intro_ui.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/storage/png_codec.h"
#include "engine/storage/prefs.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/economy/coin_text.h"
#include "game/economy/payout.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/thriftshop/intro.h"
#include "game/thriftshop/new_intro.h"
#include "publisher/recording_services.h"
#include "tests/support/rendered_game_scene_fixture.h"

using namespace engine;

namespace {

class LevelIntroTest : public hemloft::testing::RenderedGameSceneFixture {
 protected:
  // The screen is kept as one file, HEMLOFT_INTRO_PNG, by the test that draws it.
  LevelIntroTest() : RenderedGameSceneFixture(nullptr) {}
  void SetUp() override {
    RenderedGameSceneFixture::SetUp();
    OpenGameScene();
  }

  // Picks the front garment as the rack does and waits until the "Day" button has shown.
  game::Intro& OpenLevel(bool vip) {
    gm().isVIP = vip;
    Destroy(gm().transform().GetChild(0).gameObject());
    gm().spawnLevel(gm().fleaMarket[0].levelNumber1);
    runner.RunFor(game::Intro::kButtonDelay + 0.2f);
    return *dynamic_cast<game::Intro*>(game::StepsManager::instance->GetCurrentStep());
  }
  std::vector<GameObject*> Tagged(const char* tag) {
    std::vector<GameObject*> out;
    Transform& model = game::LevelManager::instance->CharacterObject()->transform();
    for (auto* t : model.GetComponentsInChildren<Transform>(true))
      if (t->gameObject().CompareTag(tag)) out.push_back(&t->gameObject());
    return out;
  }
  static bool AnyActive(const std::vector<GameObject*>& objects) {
    for (GameObject* g : objects)
      if (g->activeSelf()) return true;
    return false;
  }
};

TEST_F(LevelIntroTest, TheScreenShowsTheCustomersLookAndATapOutsideItStartsTheDay) {
  game::Intro& intro = OpenLevel(false);
  ASSERT_TRUE(intro.introCanvas && intro.introCanvas->activeInHierarchy());
  ASSERT_TRUE(intro.nextButton && intro.nextButton->activeSelf());
  EXPECT_EQ(intro.nextButton->transform().GetChild(1).GetComponent<Text>()->text, "Day 1");
  // Her price is what the level pays for a good result.
  EXPECT_EQ(intro.numberText->text,
            game::CoinText(game::LevelPay(game::LevelManager::instance->coinsAfterWinning, true, false)));
  EXPECT_TRUE(intro.dialogueBox->activeSelf());
  EXPECT_FALSE(intro.vipObject->activeSelf());

  // The card shows the runtime's target picture, photographed once; she still wears her own
  // clothes afterwards.
  auto* picture = dynamic_cast<RawImage*>(intro.targetPictureContainer.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture, game::LevelManager::instance->targetPicture);
  EXPECT_TRUE(picture->GetComponent<content::TargetPictureSnapshot>()->taken());
  EXPECT_TRUE(AnyActive(Tagged("DefaultCloth")));
  EXPECT_FALSE(AnyActive(Tagged("ActualCloth")));
  if (renderSystem) {
    // The model stands in the middle of the photo, not the backdrop.
    auto* texture = dynamic_cast<RenderTexture*>(picture->texture.get());
    ASSERT_NE(texture, nullptr);
    const Image photo = texture->ReadPixels();
    const std::uint8_t* middle = photo.At(photo.width / 2, photo.height / 2);
    const Color background(0.99f, 0.9f, 0.92f, 1.0f);
    const int diff = std::abs(middle[0] - int(background.r * 255)) + std::abs(middle[1] - int(background.g * 255)) +
                     std::abs(middle[2] - int(background.b * 255));
    EXPECT_GT(diff, 40) << "the photo's middle is the backdrop";
  }

  // Day one first offers the character choice; the player closes it.
  gm().ShowAvatarPage(false);
  // Where a bot taps: the middle of the screen, where the model stands.
  services.Clear();
  runner.Tap({Screen::width * 0.5f, Screen::height * 0.45f});
  // The start goes through the Day button's StartButton: the "levelStart" interstitial first,
  // the level once the publisher lets the game go on.
  const auto ads = services.CallsOf("ShowInterstitial");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].name, "levelStart");
  EXPECT_FALSE(gm().isStarted);
  EXPECT_FALSE(intro.nextButton->activeSelf());
  // More taps while the ad is up start nothing twice.
  runner.Tap({Screen::width * 0.5f, Screen::height * 0.45f});
  EXPECT_EQ(services.CallsOf("ShowInterstitial").size(), 1u);
  services.DeliverAll();
  EXPECT_TRUE(gm().isStarted);
  runner.RunFor(1.5f);
  EXPECT_EQ(game::StepsManager::instance->GetCurrentStep()->gameObject().name, "CutClothes");
  EXPECT_TRUE(AnyActive(Tagged("ActualCloth")));
  EXPECT_FALSE(AnyActive(Tagged("DefaultCloth")));
}

// A VIP level is played within a day: the next day is the same day on the thrift shop's order,
// on the level's intro and on its header, though one more picture has been taken.
TEST_F(LevelIntroTest, AfterAVipLevelTheThriftShopAndTheIntroCountTheSameDay) {
  for (auto [key, value] : {std::pair{"level", 4}, std::pair{"levelCount", 4}, std::pair{"PhotoCount", 4},
                            std::pair{"firstGive", 1}})
    store.SetInt(key, value);
  OpenGameScene();
  gm().isVIP = true;  // the level just played was the VIP garment's
  gm().NextLevel();
  runner.Step(3);
  ASSERT_EQ(store.GetInt("PhotoCount"), 5);
  ASSERT_EQ(store.GetInt("level"), 4);
  auto dayOn = [](GameObject* button) {
    return button ? button->transform().GetChild(1).GetComponentInChildren<Text>(true)->text : std::string();
  };
  GameObject* thriftDay = nullptr;
  ASSERT_TRUE(runner.StepUntil([&] {
    auto* order = FindObjectOfType<game::NewIntro>();
    thriftDay = order && order->canClick ? order->nextButton.get() : nullptr;
    return thriftDay != nullptr;
  }, 600));
  EXPECT_EQ(dayOn(thriftDay), "Day 5");

  game::Intro& intro = OpenLevel(false);
  EXPECT_EQ(dayOn(intro.nextButton.get()), "Day 5");
  EXPECT_EQ(gm().levelText->text, "Day 5");
}

TEST_F(LevelIntroTest, AVipPickShowsTheBadge) {
  game::Intro& intro = OpenLevel(true);
  EXPECT_TRUE(intro.vipObject->activeInHierarchy());
  if (!renderSystem) GTEST_SKIP() << "no GL context: nothing drawn";
  runner.Step();
  auto screen = renderSystem->ReadScreen();
  ASSERT_TRUE(screen.has_value());
  if (const char* out = std::getenv("HEMLOFT_INTRO_PNG")) {
    const std::filesystem::path path(out);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::string error;
    EXPECT_TRUE(WritePngFile(path, *screen, &error)) << error;
  }
}

}  // namespace
