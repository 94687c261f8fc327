// The room's decoration track through the real game scene, with the pointer: a bought stage is
// shown off by its own camera while the buttons wait, and the room camera sways until then. Drawn through the GL backend when there is one;
// HEMLOFT_ROOM_SHOTS=<folder> keeps the screens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/png_codec.h"
#include "engine/ui/canvas_group.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/saved_keys.h"
#include "game/social/photo_click.h"
#include "game/styling/decorations.h"
#include "game/thriftshop/new_intro.h"
#include "tests/support/rendered_game_scene_fixture.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;
using hemloft::testing::ScreenCentreOf;

namespace {

class RoomShowcaseScene : public hemloft::testing::RenderedGameSceneFixture {
 protected:
  RoomShowcaseScene() : RenderedGameSceneFixture("HEMLOFT_ROOM_SHOTS") {}
  game::UpgradeManager& um() { return *game::UpgradeManager::instance; }
};

TEST_F(RoomShowcaseScene, ABoughtStageIsShownOffByItsCameraWhileTheButtonsWaitThenTheRoomCameraIsBackAtRest) {
  // Plenty saved for the next decoration stage.
  store.SetInt(game::keys::firstGive, 1);
  for (auto key : {game::keys::floorLevel, game::keys::wallLevel, game::keys::decorLevel}) store.SetInt(key, 0);
  store.SetInt(game::keys::balance, 100000);
  runner.engine().LoadSceneNow(1);
  ASSERT_TRUE(runner.StepUntil(
      [&] {
        auto* intro = FindObjectOfType<game::NewIntro>();
        return intro && intro->canClick;
      },
      600));
  runner.Tap(ScreenCentreOf(*GameObject::Find("RoomButton")));
  runner.Step(5);
  ASSERT_TRUE(um().isRoomOpen());
  auto* decorations = dynamic_cast<game::Decorations*>(um().decorationScript.get());
  ASSERT_NE(decorations, nullptr);
  ASSERT_GE(decorations->DecorationsCount(), 3);
  VirtualCamera& roomCam = *um().menuUpgradeCam;
  auto* orbit = roomCam.GetComponent<game::CameraRotate>();
  ASSERT_NE(orbit, nullptr);
  EXPECT_EQ(decorations->originCam.get(), &roomCam);
  EXPECT_TRUE(orbit->enable) << "the stages already bought are in place under the swaying camera";
  const game::Decoration& next = decorations->decorationList[1];
  ASSERT_NE(next.cam.get(), nullptr);
  GameObject& stage = *next.objectsToShow[0];
  EXPECT_FALSE(stage.activeSelf());
  EXPECT_TRUE(decorations->decorationList[0].objectsToShow[0]->activeSelf());

  // The sway: the camera turns by itself, within its range.
  const Quat before = roomCam.transform().rotation();
  runner.RunFor(2.0f);
  EXPECT_LT(std::abs(glm::dot(before, roomCam.transform().rotation())), 0.999999f);
  EXPECT_LE(orbit->currentAngle, orbit->limit_y);
  EXPECT_GE(orbit->currentAngle, orbit->limit_x);

  runner.Tap(ScreenCentreOf(um().decorBuyButton->gameObject()));
  EXPECT_EQ(store.GetInt(game::keys::decorLevel, -1), 1);
  runner.Step(2);
  EXPECT_FALSE(orbit->enable);
  EXPECT_EQ(next.cam->priority, 11);
  EXPECT_FALSE(decorations->buyButtons->interactable);
  EXPECT_FALSE(decorations->backButton->activeSelf());
  EXPECT_FALSE(stage.activeSelf()) << "it appears once the camera has arrived";
  runner.RunFor(1.2f);
  EXPECT_TRUE(stage.activeSelf());
  EXPECT_GT(decorations->transform().childCount(), decorations->DecorationsCount()) << "sparkles on the new piece";
  Shot("room_showcase.png");
  runner.RunFor(1.2f);
  EXPECT_EQ(roomCam.priority, 11);
  EXPECT_EQ(next.cam->priority, 10);
  EXPECT_TRUE(decorations->buyButtons->interactable);
  EXPECT_TRUE(decorations->backButton->activeSelf());
  // Back on the room camera at rest; it is turned by a drag no more until the next set-up.
  EXPECT_FALSE(orbit->enable);
  EXPECT_GT(std::abs(glm::dot(roomCam.transform().rotation(), orbit->target->rotation())), 0.99999f);
  runner.RunFor(1.0f);
  EXPECT_EQ(decorations->transform().childCount(), decorations->DecorationsCount()) << "the sparkles are gone";
  EXPECT_TRUE(stage.activeSelf());
}

}  // namespace
