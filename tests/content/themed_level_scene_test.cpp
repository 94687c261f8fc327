// The themed-outfit levels through the real game scene: their props stand beside the model from
// the spawn until the photo shoot, and the themed pieces go on with the garment when the intro
// ends. Drawn through
// the GL backend when there is one; HEMLOFT_THEME_SHOTS=<folder> keeps the screens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/png_codec.h"
#include "game/character/change_outfit.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/steps_manager.h"
#include "game/social/outro.h"
#include "game/social/photo_mode.h"
#include "game/thriftshop/intro.h"
#include "tests/support/catalogue.h"
#include "tests/support/rendered_game_scene_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

struct ThemeCase {
  const char* name;
  int level;  // catalogue index
};
void PrintTo(const ThemeCase& c, std::ostream* out) { *out << c.name; }

class ThemedLevelScene : public hemloft::testing::RenderedGameSceneFixture,
                         public ::testing::WithParamInterface<ThemeCase> {
 protected:
  ThemedLevelScene() : RenderedGameSceneFixture("HEMLOFT_THEME_SHOTS") {}
  void SetUp() override {
    RenderedGameSceneFixture::SetUp();
    OpenGameScene();
  }
};

bool AllShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const auto& o : objects)
    if (!o || o->activeInHierarchy() != shown) return false;
  return true;
}

TEST_P(ThemedLevelScene, ThePropsStandFromTheSpawnAndTheThemedPiecesGoOnAfterTheIntro) {
  const ThemeCase& c = GetParam();
  const bool themed = hemloft::testing::Catalogue().levels()[size_t(c.level)].mainConfig.isSailormoon;
  Destroy(gm().transform().GetChild(0).gameObject());
  gm().spawnLevel(c.level);
  runner.Step(3);
  gm().ShowAvatarPage(false);
  game::LevelManager* level = game::LevelManager::instance.get();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->hangerSailor.size(), 2u);
  ASSERT_EQ(level->clothesSailor.size(), 2u);
  EXPECT_EQ(level->isSailorMoon, themed);
  ASSERT_NE(dynamic_cast<game::Intro*>(step()), nullptr);

  // During the intro: the props beside her, the themed pieces not yet on.
  runner.RunFor(1.0f);
  EXPECT_TRUE(AllShown(level->hangerSailor, themed));
  EXPECT_TRUE(AllShown(level->clothesSailor, false));
  Shot(std::string("intro_") + c.name + ".png");

  game::StepsManager::instance->NextStep();  // the intro ends: she puts the garment on
  runner.RunFor(1.0f);
  EXPECT_TRUE(AllShown(level->clothesSailor, themed));
  EXPECT_TRUE(AllShown(level->hangerSailor, themed)) << "the props stay for the whole level";
  for (const auto& piece : level->clothesSailor)
    EXPECT_TRUE(piece->transform().IsChildOf(level->characterObject->transform())) << piece->name;
  game::ChangeOutfit* outfit = level->changeOutfit.get();
  ASSERT_NE(outfit, nullptr);
  EXPECT_EQ(outfit->sailorMoonAccessories.size(), level->clothesSailor.size());

  // Through to the photo shoot, where she is seen whole.
  for (int guard = 0; guard < 20 && !dynamic_cast<game::PhotoMode*>(step()); ++guard) {
    game::StepsManager::instance->NextStep();
    runner.Step(2);
  }
  ASSERT_NE(dynamic_cast<game::PhotoMode*>(step()), nullptr);
  runner.RunFor(1.5f);
  EXPECT_TRUE(AllShown(level->clothesSailor, themed));
  EXPECT_TRUE(AllShown(level->hangerSailor, false)) << "the studio shows her without the rail";
  Shot(std::string("shoot_") + c.name + ".png");
}

// The rail stands where the picture's camera sees it, so it must be gone when the picture is
// taken, and stay gone while the recap shows it.
TEST_P(ThemedLevelScene, ThePictureIsTakenWithoutTheProps) {
  const ThemeCase& c = GetParam();
  hemloft::testing::TempDir folder{"themed-picture"};  // where the recap saves the picture
  PersistentData::Use(folder.path());
  struct Restore {
    ~Restore() { PersistentData::Use({}); }
  } restore;
  Destroy(gm().transform().GetChild(0).gameObject());
  gm().spawnLevel(c.level);
  runner.Step(3);
  gm().ShowAvatarPage(false);
  game::LevelManager* level = game::LevelManager::instance.get();
  ASSERT_NE(level, nullptr);
  for (int guard = 0; guard < 20 && !dynamic_cast<game::PhotoMode*>(step()); ++guard) {
    game::StepsManager::instance->NextStep();
    runner.Step(2);
  }
  auto* photo = dynamic_cast<game::PhotoMode*>(step());
  ASSERT_NE(photo, nullptr);
  runner.RunFor(1.0f);
  photo->finishButton->GetComponent<Button>()->Press();
  services.DeliverAll();
  runner.Step(2);
  auto* outro = dynamic_cast<game::Outro*>(step());
  ASSERT_NE(outro, nullptr);
  Camera* pictureCamera = outro->recapCamera.get();
  ASSERT_NE(pictureCamera, nullptr);
  for (const auto& prop : level->hangerSailor) {
    ASSERT_TRUE(prop);
    // Where the rail stands, well inside the square picture.
    const Vec3 at = pictureCamera->WorldToViewportPoint(prop->transform().position() + Vec3(0, 1.0f, 0));
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 1.0f);
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.y, 1.0f);
    EXPECT_GT(at.z, 0.0f) << "in front of the camera";
  }
  ASSERT_TRUE(runner.StepUntil([&] { return outro->picture != nullptr; }, 900));
  EXPECT_TRUE(AllShown(level->hangerSailor, false));
  runner.RunFor(2.0f);
  EXPECT_TRUE(AllShown(level->hangerSailor, false));
  Shot(std::string("recap_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Levels, ThemedLevelScene,
                         ::testing::Values(ThemeCase{"ThemedTopAndSkirt", 12}, ThemeCase{"ThemedDress", 25},
                                           ThemeCase{"Plain", 0}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

}  // namespace
