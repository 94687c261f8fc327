/*
 * Builds small scenes by hand on a headless runner and checks two styling features by their
 * visible effects. The room tests call UpdateDecorations with a level index and a showcase flag,
 * then step time to follow the cameras, the blocked buttons and the sparkle effect. The choice
 * tests run a real steps manager over two steps, so that a confirmed choice can be seen to move
 * the level on. Their fixture also puts an in-memory store behind the preferences and opens a day
 * in the play journal, which the verdict test closes and reads back.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/styling/decorations.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/object_snapper.h"
#include "game/styling/snapping_manager.h"
#include "game/styling/select_clothe_decoration.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace engine;
using namespace game;

namespace {

// --- room decorations -------------------------------------------------------------------------

// Three levels: 0 puts a plant, 1 swaps the plant for a lamp (with its own camera), 2 adds a
// poster seen from the room camera's own angle.
class DecorationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& room = GameObject::Create("Room");
    decorations = &room.AddComponent<Decorations>();
    origin = &GameObject::Create("RoomCam").AddComponent<VirtualCamera>();
    lampCam = &GameObject::Create("LampCam").AddComponent<VirtualCamera>();
    // Only this camera is turned away from the room camera. The poster's camera keeps the same
    // default rotation as the origin, and that difference decides whether a showcase waits for the
    // camera or shows at once.
    lampCam->transform().SetEulerAngles({20, 40, 0});
    posterCam = &GameObject::Create("PosterCam").AddComponent<VirtualCamera>();
    for (const char* n : {"Plant", "Lamp", "Poster"}) {
      GameObject& g = GameObject::Create(n, &room.transform());
      // Everything starts hidden, so a later Shown() of true can only come from UpdateDecorations.
      g.SetActive(false);
      objects.push_back(&g);
    }
    // Each entry lists the objects to show, the objects to hide and an optional camera. Level 1
    // hides the plant that level 0 put there.
    decorations->decorationList = {
        Decoration{{*objects[0]}, {}, {}},
        Decoration{{*objects[1]}, {*objects[0]}, *lampCam},
        Decoration{{*objects[2]}, {}, *posterCam},
    };
    decorations->originCam = *origin;
    decorations->objectShownEffects = Template{"Sparkles", [](GameObject&) {}};
    buttons = &GameObject::Create("Buy").AddComponent<CanvasGroup>();
    decorations->buyButtons = *buttons;
    back = &GameObject::Create("Back");
    decorations->backButton = *back;
    // The orbit callbacks only log their names, which lets a test compare the exact order of
    // calls.
    decorations->orbitEnable = [this](bool on) { orbit.push_back(on ? "enable" : "disable"); };
    decorations->orbitSetup = [this] { orbit.push_back("setup"); };
    decorations->orbitReset = [this] { orbit.push_back("reset"); };
    runner.Step();
  }
  bool Shown(int i) const { return objects[size_t(i)]->activeSelf(); }
  // Counts the effects now alive under the room. They are told from the three decorations by name,
  // since both are children of the same transform.
  int Sparkles() const {
    int n = 0;
    for (int i = 0; i < decorations->transform().childCount(); ++i)
      n += decorations->transform().GetChild(i).gameObject().name == "Sparkles";
    return n;
  }

  // Frames last a tenth of a second, so RunFor(1.05f) passes a one-second wait with half a frame
  // to spare.
  HeadlessRunner runner{0.1f};
  Decorations* decorations = nullptr;
  VirtualCamera *origin = nullptr, *lampCam = nullptr, *posterCam = nullptr;
  std::vector<GameObject*> objects;
  CanvasGroup* buttons = nullptr;
  GameObject* back = nullptr;
  std::vector<std::string> orbit;
};

TEST_F(DecorationsTest, LevelsUpToTheIndexAreInPlace) {
  decorations->UpdateDecorations(1, false);
  EXPECT_FALSE(Shown(0));  // replaced by level 1
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Sparkles(), 0);
}

// Index 9 is past the last level, 2, so all three levels are applied but there is no new level to
// show off. The lamp camera staying at priority 10 proves that no showcase took the view.
TEST_F(DecorationsTest, AnIndexBeyondTheListShowsEverythingWithoutAShowcase) {
  decorations->UpdateDecorations(9, true);
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(Shown(2));
  runner.Step();
  EXPECT_EQ(Sparkles(), 0);
  EXPECT_EQ(lampCam->priority, 10);
}

TEST_F(DecorationsTest, ANewLevelIsShowcasedWithTheCameraAndTheButtonsBlockedMeanwhile) {
  decorations->UpdateDecorations(1, true);
  EXPECT_FALSE(Shown(1));  // waits for the camera
  EXPECT_EQ(lampCam->priority, 11);
  EXPECT_FALSE(buttons->interactable);
  EXPECT_FALSE(back->activeSelf());
  // The showcase has two waits of about a second: the first ends with the lamp and its sparkles
  // appearing, the second with the room camera and the buttons coming back.
  runner.RunFor(1.05f);
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(Sparkles(), 1);
  // Children 0 to 2 are the plant, lamp and poster, so child 3 is the spawned effect.
  EXPECT_EQ(decorations->transform().GetChild(3).position(), objects[1]->transform().position());
  EXPECT_FALSE(buttons->interactable);
  runner.RunFor(1.05f);
  EXPECT_EQ(origin->priority, 11);
  EXPECT_EQ(lampCam->priority, 10);
  EXPECT_TRUE(buttons->interactable);
  EXPECT_TRUE(back->activeSelf());
  EXPECT_EQ(orbit, (std::vector<std::string>{"enable", "disable", "reset"}));
  runner.RunFor(1.0f);
  EXPECT_EQ(Sparkles(), 0);  // gone two seconds after it came
}

TEST_F(DecorationsTest, ACameraAtTheRoomCamerasAngleShowsAtOnceWithoutBlocking) {
  decorations->UpdateDecorations(2, true);
  EXPECT_TRUE(Shown(2));
  EXPECT_TRUE(buttons->interactable);
  EXPECT_TRUE(back->activeSelf());
  EXPECT_EQ(origin->priority, 11);
}

TEST_F(DecorationsTest, ANewShowcaseStopsTheRunningOne) {
  decorations->UpdateDecorations(1, true);
  // One frame lets the lamp's showcase get under way, with the lamp still hidden and the buttons
  // blocked. The second call must therefore both show the lamp and release the buttons.
  runner.Step();
  decorations->UpdateDecorations(2, true);
  runner.RunFor(3.0f);
  EXPECT_TRUE(Shown(1));  // in place as an earlier level, not showcased
  EXPECT_TRUE(Shown(2));
  EXPECT_TRUE(buttons->interactable);
}

// --- the decoration choice step ---------------------------------------------------------------

class DecorationChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&store);
    // The journal is reached through static calls, so days recorded by an earlier test have to be
    // dropped here.
    PlayJournal::Clear();
    gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
    gm->sessionChecker = Template{"Marker", [](GameObject&) {}};
    GameObject& level = GameObject::Create("Level");
    sm = &level.AddComponent<StepsManager>();
    GameObject& steps = GameObject::Create("Steps", &level.transform());
    GameObject& cams = GameObject::Create("Cameras", &level.transform());
    sm->stepParent = steps;
    sm->cameraParent = cams;
    GameObject& garment = GameObject::Create("Garment", &level.transform());
    step = &GameObject::Create("Decorate", &steps.transform()).AddComponent<SelectClotheDecoration>();
    for (const char* n : {"Bow", "Brooch", "Patch"}) {
      GameObject& d = GameObject::Create(n, &garment.transform());
      step->decorations.emplace_back(d);
    }
    step->correctIndex = 1;
    // The patch is carried on by hand: one snap point on the garment.
    GameObject& patch = *step->decorations[2];
    patch.AddComponent<SnappingManager>();
    snapper = &patch.AddComponent<ObjectSnapper>();
    spot = &GameObject::Create("Spot", &garment.transform()).transform();
    spot->SetPosition({0.1f, 1.2f, -0.2f});
    snapper->snapParents = {Ref<Transform>(*spot)};
    // The snapper starts disabled and the patch sits away from the spot, so the patch counts as
    // loose until something snaps it.
    snapper->SetEnabled(false);
    patch.AddComponent<DragToSnap>().snapper = *snapper;
    patch.transform().SetPosition({0.4f, 1.0f, -0.3f});
    confirm = &GameObject::Create("Done");
    confirm->SetActive(false);
    step->confirmButton = *confirm;
    Canvas& canvas = ui_test::MakeCanvas();
    hint = &ui_test::Fill("Hint", canvas.transform()).AddComponent<Text>();
    step->hint = *hint;
    // Created after the Decorate step under the same parent, which makes it the step that follows.
    after = &GameObject::Create("After", &steps.transform()).AddComponent<Step>();
    for (int i = 0; i < 2; ++i) GameObject::Create("Cam", &cams.transform()).AddComponent<VirtualCamera>();
    PlayJournal::BeginDay(1, 0, false);
    runner.Step();
    sm->StartLevel();
    runner.Step();
  }
  // The store is a member of the fixture, so the preferences must let go of it before it is
  // destroyed.
  void TearDown() override { Prefs::Use(nullptr); }
  int ShownCount() const {
    int n = 0;
    for (auto& d : step->decorations) n += d->activeSelf();
    return n;
  }
  KeyValueStore store;
  HeadlessRunner runner;
  GameManager* gm = nullptr;
  StepsManager* sm = nullptr;
  SelectClotheDecoration* step = nullptr;
  Step* after = nullptr;
  ObjectSnapper* snapper = nullptr;
  Transform* spot = nullptr;
  GameObject* confirm = nullptr;
  Text* hint = nullptr;
};

TEST_F(DecorationChoice, OffersConfirmOnceAChoiceShowsAndSaysWhatToDoNext) {
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(hint->text, step->hintChoose);

  step->SelectDecoration(0);  // a piece that goes straight on
  EXPECT_TRUE(confirm->activeSelf());
  EXPECT_EQ(hint->text, step->hintSewn);

  step->SelectDecoration(2);  // one that waits loose to be carried on
  EXPECT_TRUE(confirm->activeSelf());
  EXPECT_EQ(hint->text, step->hintCarry);
  snapper->SnapAll();  // carried to its place
  // The change of hint after snapping is checked a frame later, while a new selection changes the
  // hint within the call itself.
  runner.Step();
  EXPECT_EQ(hint->text, step->hintSewn);

  step->SelectDecoration(7);  // no such choice: nothing shows, so nothing can be confirmed
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(hint->text, step->hintChoose);
}

TEST_F(DecorationChoice, ConfirmingALoosePieceSewsItOnBeforeMovingOn) {
  step->SelectDecoration(2);
  // Index 0 means no snap point has been filled yet, so the final position can only come from
  // Confirm.
  ASSERT_EQ(snapper->index_, 0);
  step->Confirm();
  runner.Step();
  EXPECT_EQ(sm->currentStep.get(), after);
  EXPECT_EQ(step->decorations[2]->transform().position(), spot->position());
  EXPECT_TRUE(step->decorations[2]->GetComponent<DragToSnap>()->snapped());
  EXPECT_TRUE(step->decorations[2]->activeSelf());
}

TEST_F(DecorationChoice, StartsBareAndShowsOneChoiceAtATime) {
  EXPECT_EQ(ShownCount(), 0);
  step->SelectDecoration(2);
  step->SelectDecoration(0);
  EXPECT_EQ(ShownCount(), 1);
  EXPECT_TRUE(step->decorations[0]->activeSelf());
  EXPECT_EQ(step->currentIndex, 0);
  step->SelectDecoration(5);  // no such choice
  EXPECT_EQ(ShownCount(), 0);
  // An invalid index hides the shown piece but leaves currentIndex at the last valid choice, here
  // 0.
  EXPECT_EQ(step->currentIndex, 0);
}

struct ChoiceCase {
  const char* name;
  int choice;
  int wrong;
  const char* verdict;
};
class DecorationVerdict : public DecorationChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DecorationVerdict, IsJudgedAgainstTheAuthoredChoiceAndMovesOnOnce) {
  const ChoiceCase& c = GetParam();
  step->SelectDecoration(c.choice);
  step->Confirm();
  // The second press must neither count the mistake again nor advance further: choice 2 against
  // the correct index 1 gives one wrong adjustment, not two.
  step->Confirm();  // a double press
  runner.Step();
  EXPECT_EQ(gm->numOfWrongAdjustments, c.wrong);
  EXPECT_EQ(sm->currentStep.get(), after);
  EXPECT_TRUE(step->decorations[size_t(c.choice)]->activeSelf());  // the choice stays on the garment
  // Closing the day files its record, so the last entry of Days() is the one that holds this
  // verdict.
  PlayJournal::EndDay(gm->numOfWrongAdjustments);
  const Json& record = PlayJournal::Days().back();
  EXPECT_NE(record.dump().find(c.verdict), std::string::npos) << record.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, DecorationVerdict,
                         ::testing::Values(ChoiceCase{"Right", 1, 0, "green"},
                                           ChoiceCase{"Wrong", 2, 1, "red"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
