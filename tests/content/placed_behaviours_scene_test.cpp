// The small scene behaviours where the real game scene and templates put them: the thrift
// screen's new-character badge and daily awning, the hints that go once they are no longer
// needed, the recap canvas rendering through the canvas camera, and the street's walkers, who
// keep to their lane.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "content/templates/crowd.h"
#include "content/ui/screens_ui.h"
#include "content/ui/tap_cursor.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_factory.h"
#include "engine/anim/animator.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/material_manager.h"
#include "game/flow/notif_off.h"
#include "game/flow/rag_doll.h"
#include "game/flow/saved_keys.h"
#include "game/flow/steps_manager.h"
#include "game/flow/take_camera.h"
#include "game/flow/tutorial_ui.h"
#include "game/flow/walk_forward.h"
#include "game/social/outro.h"
#include "game/social/photo_mode.h"
#include "game/thriftshop/new_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"
#include "tests/support/bot_played_scene_fixture.h"
#include "tests/support/param_names.h"
#include "tests/support/thrift_shop_player.h"

using namespace engine;

namespace {

// Sets saved values, loads the real scene, then looks objects up by hierarchy path and compares
// their state after a known number of frames. The scene tests share one fixture, whose store
// outlives a scene load while the objects do not, so keys are written before Load() and objects
// are looked up again after it. Where the bot plays by hand, service answers are delivered first,
// then the bot prepares its input, then the frame runs. The last two tests need no scene and build
// a single widget or template on a bare runner.
std::string CurrentStepName() {
  game::StepsManager* s = game::StepsManager::instance.get();
  // With no manager or no current step the name is empty, which matches no step, so a wait on a
  // name simply goes on.
  return s && s->GetCurrentStep() ? s->GetCurrentStep()->gameObject().name : "";
}

class PlacedBehavioursTest : public hemloft::testing::BotPlayedSceneFixture {
 protected:
  PlacedBehavioursTest() : BotPlayedSceneFixture(7) {}
  // Can be called more than once in a test: the scene starts anew while the store keeps its
  // values, which is how one test can cover the next load or another day.
  void Load() {
    runner.engine().LoadSceneNow(1);
    runner.Step(5);  // up to the first starts of what the day's content creates
  }
  game::GameManager& gm() { return *game::GameManager::instance; }
  // Dereferences the cast without a check, so it holds only while the thrift intro is the current
  // step, as the tests find it right after Load().
  game::NewIntro& ThriftIntro() { return *dynamic_cast<game::NewIntro*>(game::StepsManager::instance->GetCurrentStep()); }
  Transform& ThriftScreen() { return ThriftIntro().introCanvas->transform(); }
  // Searches afresh on each call, since a pointer kept across a load would dangle. A badge already
  // marked for destruction counts as gone, so null means missing or on its way out.
  GameObject* Badge() {
    Transform* b = ThriftScreen().Find("CharactersButton/NewCharacterNotif");
    return b && !b->gameObject().isDestroying() ? &b->gameObject() : nullptr;
  }
};

// --- the new-character badge ---------------------------------------------------------------

struct BadgeCase {
  const char* name;
  int levelCount;
  // 0 leaves the key out of the store instead of writing a zero, like a player who has never
  // opened the choice.
  int charNotif;
  bool shown;
};

// Makes gtest print the case's name in a failure instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadgeCase& c) { return os << c.name; }

class NewCharacterBadgeTest : public PlacedBehavioursTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(NewCharacterBadgeTest, ShowsOnlyTheDayAfterTheFirstFinishedLevelUntilTheChoiceIsOpened) {
  store.SetInt(game::keys::levelCount, GetParam().levelCount);
  if (GetParam().charNotif) store.SetInt(game::keys::CharNotif, GetParam().charNotif);
  Load();
  GameObject* const badge = Badge();
  // A missing badge and a hidden one both give false here, so the cases that expect none accept
  // either.
  EXPECT_EQ(badge && badge->activeInHierarchy(), GetParam().shown);
  // Checked for the hidden cases too: when the badge is gone both sides are null, so the manager
  // must not go on pointing at a removed object.
  EXPECT_EQ(gm().notif.get(), badge) << "the game manager's notif is the badge on the Characters button";
}

// A levelCount of 1 shows the badge, and only while CharNotif is unset; 0 and 2 are the values on
// either side of it.
INSTANTIATE_TEST_SUITE_P(Loads, NewCharacterBadgeTest,
                         ::testing::Values(BadgeCase{"FirstDay", 0, 0, false},
                                           BadgeCase{"AfterTheFirstLevel", 1, 0, true},
                                           BadgeCase{"AfterTheFirstLevelChoiceSeen", 1, 1, false},
                                           BadgeCase{"LaterDays", 2, 0, false}),
                         [](const auto& info) { return hemloft::testing::TestName(info.param.name); });

TEST_F(PlacedBehavioursTest, OpeningTheCharacterChoiceRemovesTheBadgeFromTheNextLoad) {
  store.SetInt(game::keys::levelCount, 1);
  Load();
  ASSERT_NE(Badge(), nullptr);
  ASSERT_TRUE(Badge()->activeInHierarchy());
  Transform* button = ThriftScreen().Find("CharactersButton");
  ASSERT_NE(button, nullptr);
  runner.RunFor(1.0f);  // the day's fade-in
  runner.Tap(hemloft::testing::ScreenCentreOf(button->gameObject()));
  runner.Step();
  EXPECT_TRUE(gm().avatarPanel->activeInHierarchy());
  EXPECT_EQ(store.GetInt(game::keys::CharNotif), 1);
  // Still up for the rest of this load.
  EXPECT_TRUE(Badge() && Badge()->activeInHierarchy());

  // CharNotif is 1 in the store by now, so this load is the first to start with the choice already
  // seen.
  Load();
  EXPECT_EQ(Badge(), nullptr);
}

TEST_F(PlacedBehavioursTest, TheBotOpensTheChoiceWhenTheBadgeShows) {
  store.SetInt(game::keys::levelCount, 1);
  Load();
  ASSERT_TRUE(Badge() && Badge()->activeInHierarchy());
  // Ends as soon as opening the choice has saved the key, or after 600 frames, in which case the
  // check below fails instead of the loop running on.
  for (int i = 0; i < 600 && store.GetInt(game::keys::CharNotif) != 1; ++i) {
    // Answers are delivered before the bot looks, so it decides on the state they lead to, and its
    // input is set before the frame that reads it.
    services.DeliverAll();
    bot.BeforeFrame();
    runner.Step();
  }
  EXPECT_EQ(store.GetInt(game::keys::CharNotif), 1);
}

// --- the awning's look of the day ------------------------------------------------------------

class AwningLookTest : public PlacedBehavioursTest, public ::testing::WithParamInterface<int> {};

TEST_P(AwningLookTest, TheAwningAndItsTrimTakeTheLookOfTheDay) {
  const int day = GetParam();
  store.SetInt(game::keys::level, day);
  Load();
  Transform* awning = gm().transform().GetChild(0).Find("Street/ShopFront/Awning");
  ASSERT_NE(awning, nullptr);
  auto looks = awning->GetComponents<game::MaterialManager>();
  // Both managers sit on the one awning object, so GetComponents is needed; a single GetComponent
  // would leave one of them unchecked.
  ASSERT_EQ(looks.size(), 2u);
  for (game::MaterialManager* m : looks) {
    ASSERT_EQ(m->_materials.size(), 4u);
    // The four looks repeat in turn: day index 3 takes the last, 4 wraps round to 0, and 29 gives
    // 29 % 4 = 1.
    for (auto& r : m->_meshRenderers) EXPECT_EQ(r->sharedMaterial(), m->_materials[size_t(day % 4)]);
  }
}

// The parameter counts days from 0 and the test name from 1, so 29 appears as Day30. Indices 3 and
// 4 lie on the two sides of the wrap.
INSTANTIATE_TEST_SUITE_P(Days, AwningLookTest, ::testing::Values(0, 1, 3, 4, 29),
                         [](const auto& info) { return "Day" + std::to_string(info.param + 1); });

// --- hints -----------------------------------------------------------------------------------

TEST_F(PlacedBehavioursTest, TheRackHintsStayAwayOnceEveryGarmentHasBeenThroughTheShop) {
  // Index 29 is the last day with the hint and 30 the first without it, so the pair pins the exact
  // boundary. The second pass loads the scene again over the first.
  for (const int day : {29, 30}) {
    store.SetInt(game::keys::level, day);
    Load();
    ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "ClotheSelection"; }, 2000));
    runner.Step(2);
    game::WheelRotationScript* wheel =
        gm().transform().GetChild(0).GetComponentInChildren<game::WheelRotationScript>();
    ASSERT_NE(wheel, nullptr);
    // Comparing two booleans covers both passes: the hint has to exist at 29 and has to be gone at
    // 30.
    EXPECT_EQ(wheel->SwipeTutorial.get() != nullptr, day < 30) << "day index " << day;
  }
}

TEST_F(PlacedBehavioursTest, TheCutInstructionGoesWhenTheFirstHoldEnds) {
  Load();
  ASSERT_TRUE(PlayUntil([] { return CurrentStepName() == "CutClothes"; }));
  Transform* ui = game::StepsManager::instance->stepUI->transform().Find("CutClothesUI");
  ASSERT_NE(ui, nullptr);
  Transform* pill = ui->Find("Hint");
  ASSERT_NE(pill, nullptr);
  ASSERT_NE(pill->GetComponent<game::TutorialUI>(), nullptr);
  // A second without a touch also shows that time alone does not remove the hint; if it did, the
  // check during the press would fail.
  runner.RunFor(1.0f);
  const Vec2 at{float(Screen::width) * 0.5f, float(Screen::height) * 0.5f};
  runner.Press(at);
  runner.RunFor(0.3f);
  EXPECT_NE(ui->Find("Hint"), nullptr) << "kept while the finger is down";
  runner.Release(at);
  // The release is what ends the hint. The frames let it be handled and let the removed object
  // leave the hierarchy before Find looks again.
  runner.Step(2);
  EXPECT_EQ(ui->Find("Hint"), nullptr);
}

// --- the recap through the canvas camera -----------------------------------------------------

TEST_F(PlacedBehavioursTest, TheRecapCanvasRendersThroughTheCanvasCameraForTwoAndAHalfSeconds) {
  Load();
  // Takes the first child away and spawns a level directly, so the recap can be reached without
  // playing through the shop.
  Destroy(gm().transform().GetChild(0).gameObject());
  gm().spawnLevel(gm().fleaMarket[0].levelNumber1);
  runner.Step(3);
  gm().ShowAvatarPage(false);
  // Skips one step at a time until photo mode is current. The guard of 20 turns a level that never
  // gets there into a failed assertion instead of an endless loop.
  for (int guard = 0; guard < 20 && !dynamic_cast<game::PhotoMode*>(game::StepsManager::instance->GetCurrentStep());
       ++guard) {
    game::StepsManager::instance->NextStep();
    runner.Step(2);
  }
  auto* photo = dynamic_cast<game::PhotoMode*>(game::StepsManager::instance->GetCurrentStep());
  ASSERT_NE(photo, nullptr);
  runner.RunFor(1.0f);
  // Presses the component itself, so the result does not depend on where the button lies on
  // screen.
  photo->finishButton->GetComponent<Button>()->Press();
  services.DeliverAll();
  runner.Step(2);
  auto* outro = dynamic_cast<game::Outro*>(game::StepsManager::instance->GetCurrentStep());
  ASSERT_NE(outro, nullptr);
  game::TakeCamera* take = outro->changeCanvasMode.get();
  ASSERT_NE(take, nullptr);
  Canvas* canvas = take->canvas.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  GameObject* cameraObject = GameObject::Find("CanvasCamera");
  ASSERT_NE(cameraObject, nullptr);

  // Waits for the recap itself rather than a fixed time, so the times checked below are measured
  // from the moment it shows.
  ASSERT_TRUE(runner.StepUntil([&] { return outro->recapUI->activeSelf(); }, 900));
  runner.Step();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), cameraObject->GetComponent<Camera>());
  EXPECT_EQ(canvas->drawingCamera(), cameraObject->GetComponent<Camera>());
  // The mode is read 0.3 s before the camera's time is up and again about 0.1 s after it, so for
  // two and a half seconds at roughly 2.2 s and 2.6 s. Both moments follow the constant if it
  // changes.
  runner.RunFor(game::TakeCamera::kCameraSeconds - 0.3f);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  runner.RunFor(0.4f);
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  // The confetti is what the canvas camera shows over the card; the main camera leaves it out.
  ASSERT_NE(outro->endConfettiFX.get(), nullptr);
  // The layer is a bit number, not a mask: layer 5 would be tested as 1 << 5 = 32. A result other
  // than 0 means that camera draws the layer.
  const int layer = outro->endConfettiFX->gameObject().layer;
  EXPECT_NE(cameraObject->GetComponent<Camera>()->cullingMask & (1 << layer), 0);
  EXPECT_EQ(Camera::main()->cullingMask & (1 << layer), 0);
}

// --- the street's walkers --------------------------------------------------------------------

// The street's box in plan (x, z) of what is drawn of an object and below it.
struct Plan {
  // Starts inside out, with the low edges above the high ones, so the first renderer sets all
  // four. An object with nothing drawn stays that way and overlaps nothing.
  float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
  // Both axes have to overlap, and the comparisons are strict: 0..1 beside 1..2 only touches and
  // does not count.
  bool Overlaps(const Plan& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};
std::ostream& operator<<(std::ostream& os, const Plan& p) {
  return os << "[x " << p.x0 << ".." << p.x1 << ", z " << p.z0 << ".." << p.z1 << "]";
}
// Merges the world bounds of the active renderers into one box and ignores height. The box covers
// gaps between the parts too, so it can be larger than the drawn shape but not smaller.
Plan PlanOf(GameObject& object) {
  Plan p;
  for (Renderer* r : object.GetComponentsInChildren<Renderer>(false)) {
    const Bounds b = r->bounds();
    p.x0 = std::min(p.x0, b.min().x);
    p.z0 = std::min(p.z0, b.min().z);
    p.x1 = std::max(p.x1, b.max().x);
    p.z1 = std::max(p.z1, b.max().z);
  }
  return p;
}

// The thrift shop's street as the game builds it: its passers-by keep walking upright in their
// lane, clear of the rack, the plants and the bench, and clear of each other, for a minute of
// the shop's order screen.
TEST_F(PlacedBehavioursTest, TheStreetsWalkersStayUprightAndOffTheRackAndTheStreetFurniture) {
  Load();
  GameObject* street = GameObject::Find("Street");
  ASSERT_NE(street, nullptr);
  std::vector<std::pair<std::string, Plan>> obstacles;
  for (const char* name : {"Rack", "PlantLeft", "PlantRight", "PlantCorner", "Bench"}) {
    GameObject* g = GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    // Measured once before the minute starts, which relies on the furniture standing still.
    obstacles.emplace_back(name, PlanOf(*g));
  }
  // Holds instance ids instead of pointers, because walkers leave during the minute and a freed
  // address could be used again for a new one.
  std::set<int> walkers;
  int reported = 0;
  // Lets six failures through and silences the rest, so one bad walker does not fill the log over
  // 3600 frames. It stands last in each condition, so it counts only when something is wrong.
  auto report = [&reported] { return reported++ < 6; };
  for (int frame = 0; frame < 60 * 60; ++frame) {
    runner.Step();
    std::vector<std::pair<GameObject*, Plan>> here;
    for (int i = 0; i < street->transform().childCount(); ++i) {
      GameObject& w = street->transform().GetChild(i).gameObject();
      // Other children of the street are scenery, and a walker being destroyed is no longer held
      // to the rules.
      if (!w.GetComponent<game::WalkForward>() || w.isDestroying()) continue;
      walkers.insert(w.GetInstanceID());
      if (w.GetComponent<game::RagDoll>() && report()) ADD_FAILURE() << w.name << " can go limp";
      // For an upright walker up().y is 1; it is the cosine of the lean, so 0.999 allows about 2.6
      // degrees.
      if (w.transform().up().y < 0.999f && report())
        ADD_FAILURE() << "frame " << frame << ": " << w.name << " leans, up " << w.transform().up().y;
      const Plan p = PlanOf(w);
      for (const auto& [name, box] : obstacles)
        if (p.Overlaps(box) && report())
          ADD_FAILURE() << "frame " << frame << ": " << w.name << " " << p << " walks through the " << name << " " << box;
      // Compares only with walkers already measured in this frame, so each pair is tested once and
      // no walker is tested against itself.
      for (const auto& [other, box] : here)
        if (p.Overlaps(box) && report())
          ADD_FAILURE() << "frame " << frame << ": " << w.name << " " << p << " walks through " << other->name << " " << box;
      here.emplace_back(&w, p);
    }
  }
  // Counts different walkers over the whole minute. Without it an empty street would pass, since
  // no walker would break a rule.
  EXPECT_GT(walkers.size(), 15u) << "the street kept its crowd";
}

// --- the tap-hint hand and the notice that removes itself -----------------------------------

class SmallUiTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

TEST_F(SmallUiTest, TheTapHintHandAppearsAfterItsDelayPlaysItsGestureAndGoesAfterEnoughHolding) {
  Canvas& canvas = ui::MakeCanvas("Hints", nullptr);
  game::Cursor& cursor = content::AddTapCursor(dynamic_cast<RectTransform&>(canvas.transform()),
                                               game::CursorState::Slide, {0.5f, 0.3f}, 0.5f, 1.0f);
  CanvasGroup* group = cursor._canvasGroup.get();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(cursor._state, game::CursorState::Slide) << "built with its settings in place";
  // Holding before it shows does not count.
  runner.RunFor(0.1f);
  runner.Press({10, 10});
  runner.RunFor(0.25f);
  runner.Release({10, 10});
  // About 0.35 s have passed, short of the 0.5 s delay; the 0.6 s that follow carry it past.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  runner.RunFor(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(cursor.GetComponent<Animator>()->IsInState("Slide"));
  EXPECT_FALSE(group->blocksRaycasts) << "the hint never takes the player's taps";
  // Two holds of 0.6 s: gone only after the second.
  runner.Press({10, 10});
  runner.RunFor(0.6f);
  runner.Release({10, 10});
  // Held time adds up across presses: 0.6 s is short of the 1 s asked for, 1.2 s is past it. The
  // pause after each release leaves time for a fade, so full alpha here means none has begun.
  runner.RunFor(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  runner.Press({10, 10});
  runner.RunFor(0.6f);
  runner.Release({10, 10});
  runner.RunFor(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(cursor.enabled());
}

TEST_F(SmallUiTest, TheNotEnoughMoneyNoticeRisesAndItsAnimationRemovesIt) {
  // The Ref turns false once the object is destroyed, which lets the last check ask about a notice
  // that no longer exists; a raw pointer would dangle.
  Ref<GameObject> notice(Instantiate(content::NotEnoughMoneyTemplate(), nullptr));
  runner.Step();
  Transform* panel = notice->transform().Find("NoticeCanvas/Notice");
  ASSERT_NE(panel, nullptr);
  runner.RunFor(1.0f);
  ASSERT_TRUE(notice);
  EXPECT_GT(dynamic_cast<RectTransform*>(panel)->anchoredPosition.y, 40.0f) << "on its way up";
  runner.RunFor(0.7f);
  EXPECT_FALSE(notice);
}

}  // namespace
