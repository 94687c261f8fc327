/*
 * Plays finger input frame by frame through a headless engine and checks the styling tools: a tool
 * dragged within limits, a needle snapped along a chain of points, a piece carried to its snap
 * point, and a choice among toggles. Each fixture builds its scene in SetUp on its own
 * HeadlessRunner, and the finger tests follow press, move and release with steps, so the
 * components see one pointer state per frame. FollowPointerTest builds on the scene of DragTest
 * and adds a camera and a wall. Expected places are worked out from pixels, from the limits, or by
 * projecting world points through the test camera.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/free_movement_drag.h"
#include "game/styling/group_selector.h"
#include "game/styling/object_snapper.h"
#include "game/styling/snapping_manager.h"
#include "tests/engine/ui/ui_test_util.h"

using namespace engine;
using namespace game;

namespace {

// --- FreeMovementDrag -------------------------------------------------------------------------

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::width = 1080;
    Screen::height = 1920;
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().localPosition = {5, 5, 0};  // limits are in the parent's space
    tool = &GameObject::Create("RayOrigin", &rig.transform()).transform();
    drag = &tool->gameObject().AddComponent<FreeMovementDrag>();
    drag->modelToReposition = *tool;
    drag->XMovementSpeed = 1.0f;
    // Aiming at surfaces is off by default here, as the scene has nothing to hit; the test that
    // needs it adds a wall and switches it on.
    drag->lookAtRaycast = false;
    // Entry 0 is the wide range and entry 1 the narrow one, and SetMinMax picks the same entry
    // from both lists. The narrow ranges are lopsided and differ between x and y, so swapped ends
    // or swapped axes would give other numbers.
    drag->YpositionsMinMax = {{-1.0f, 1.0f}, {-0.2f, 0.1f}};
    drag->XpositionsMinMax = {{-1.0f, 1.0f}, {-0.3f, 0.05f}};
    runner.Step();
  }
  // The press gets a frame of its own before the first move, and the release gets one after the
  // last. Counting from 1 to `frames` ends exactly on `to`: ten frames from x = 500 to 600 visit
  // 510, 520 and so on up to 600. `frames` must be at least 1 for the finger to travel.
  void Drag(Vec2 from, Vec2 to, int frames) {
    runner.Press(from);
    runner.Step();
    for (int i = 1; i <= frames; ++i) {
      runner.MoveTo(from + (to - from) * (float(i) / float(frames)));
      runner.Step();
    }
    runner.Release();
    runner.Step();
  }
  HeadlessRunner runner{1.0f / 60.0f};
  Transform* tool = nullptr;
  FreeMovementDrag* drag = nullptr;
};

// One pixel is worth 0.02 * 0.07 = 0.0014 units at speed 1, so 100 px across gives 0.14 and 50 px
// up gives 0.07. The world x is then 5.14, because the rig stands at 5.
TEST_F(DragTest, MovesByTheFingerTravelTimesTheFixedStepWhateverTheFrameTime) {
  Drag({500, 500}, {600, 550}, 10);
  const Vec3 atSixty = tool->localPosition;
  EXPECT_NEAR(atSixty.x, 100 * 0.02f * 0.07f, 1e-4f);
  EXPECT_NEAR(atSixty.y, 50 * 0.02f * 0.07f, 1e-4f);
  EXPECT_NEAR(tool->position().x, 5.0f + atSixty.x, 1e-4f);

  // The same drag from the same start, now at 20 frames a second instead of 60. Ten frames last
  // three times as long, so a move scaled by the real frame time would come out three times as
  // far.
  tool->localPosition = Vec3(0.0f);
  runner.SetFrameTime(1.0f / 20.0f);
  Drag({500, 500}, {600, 550}, 10);
  EXPECT_NEAR(glm::distance(tool->localPosition, atSixty), 0.0f, 1e-4f);
}

struct LimitCase {
  const char* name;
  int focus;
  Vec2 move;  // pixels
  Vec2 expected;  // local x, y afterwards
};
class DragLimits : public DragTest, public ::testing::WithParamInterface<LimitCase> {};

// At 0.0014 units per pixel, 5000 px would be 7 units, far past both ranges, so the tool must end
// on a limit. The 20 px case gives 0.028, which lies inside the narrow range and must come through
// unclamped.
TEST_P(DragLimits, StaysInsideTheRangesOfTheFocus) {
  const LimitCase& c = GetParam();
  drag->SetMinMax(c.focus);
  Drag({540, 960}, Vec2(540, 960) + c.move, 20);
  EXPECT_NEAR(tool->localPosition.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(tool->localPosition.y, c.expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragLimits,
                         ::testing::Values(LimitCase{"WideUpRight", 0, {5000, 5000}, {1.0f, 1.0f}},
                                           LimitCase{"WideDownLeft", 0, {-5000, -5000}, {-1.0f, -1.0f}},
                                           LimitCase{"NarrowUpRight", 1, {5000, 5000}, {0.05f, 0.1f}},
                                           LimitCase{"NarrowDownLeft", 1, {-5000, -5000}, {-0.3f, -0.2f}},
                                           LimitCase{"NarrowSmallMove", 1, {20, -20}, {0.028f, -0.028f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, AFocusWithoutRangesKeepsTheCurrentOnes) {
  drag->SetMinMax(1);
  // Only entries 0 and 1 exist. An index past the lists must leave the narrow ranges of the line
  // before in force and write a log line, not read out of bounds.
  drag->SetMinMax(7);
  EXPECT_EQ(drag->yPosMinMax, Vec2(-0.2f, 0.1f));
  EXPECT_TRUE(runner.logs().Contains("no drag limits for framing 7"));
}

TEST_F(DragTest, ADragOverTheUIMovesNothing) {
  Canvas& canvas = ui_test::MakeCanvas();
  ui_test::Fill("Blocker", canvas.transform()).AddComponent<UIImage>();
  runner.Step();
  Drag({500, 500}, {700, 700}, 10);
  EXPECT_EQ(tool->localPosition, Vec3(0.0f));
  // The delta stays zero as well, so the movement was never taken up, rather than taken up and
  // then clamped away.
  EXPECT_EQ(drag->mouseDelta, Vec3(0.0f));
}

// No finger is pressed: the tilt comes from the tool's ray alone. The wall is turned by 30 degrees
// so that its forward differs from the tool's; a model that merely copied the tool's forward would
// give cos 30 = 0.87 here, not 1.
TEST_F(DragTest, TiltsTheModelToLieOnTheSurfaceAhead) {
  GameObject& wall = GameObject::Create("Wall");
  wall.transform().localPosition = {5, 5, 3};
  wall.transform().SetEulerAngles({0, 30, 0});
  wall.AddComponent<BoxCollider>().size = Vec3(4, 4, 0.2f);
  Transform& model = GameObject::Create("Model").transform();
  drag->modelToRotate = model;
  drag->lookAtRaycast = true;
  runner.Step();
  // The wall's face seen from the tool points back at it; the model's up goes into the wall.
  const Vec3 into = wall.transform().forward();
  EXPECT_NEAR(glm::dot(model.up(), into), 1.0f, 1e-3f);
}

// With followPointer: a camera in front of a wall, the tool's plane between them, the rig
// shifted so the plane and the limits are the parent's.
class FollowPointerTest : public DragTest {
 protected:
  // The base SetUp must run first, since it creates the tool and the drag used below. Along z the
  // camera stands at -2, the tool's plane at -0.6 and the wall's near face at 0.5 - 0.05 = 0.45.
  // The camera is also off to the side, so the point under the finger has a different x and y on
  // the tool's plane than on the wall, and mixing up the two shows.
  void SetUp() override {
    DragTest::SetUp();
    GameObject& cam = GameObject::Create("Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<Camera>();
    camera->fieldOfView = 45.0f;
    cam.transform().SetPosition({5.3f, 5.2f, -2.0f});
    cam.transform().LookAt({5.0f, 5.0f, 0.0f});
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().localPosition = {5, 5, 0.5f};
    wall.AddComponent<BoxCollider>().size = Vec3(10, 10, 0.1f);
    tool->localPosition = {0.0f, 0.0f, -0.6f};
    drag->followPointer = true;
    drag->SetMinMax(0);
    runner.Step();
  }
  // Where the wall is hit along the tool's forward, on screen.
  std::optional<Vec2> HitOnScreen() {
    RaycastHit hit;
    // Empty when the ray hits nothing within 100 units, so the tests assert has_value() before
    // they dereference the result.
    if (!Physics::Raycast(Ray{tool->position(), tool->forward()}, hit, 100.0f)) return std::nullopt;
    const Vec3 s = camera->WorldToScreenPoint(hit.point);
    return Vec2(s.x, s.y);
  }
  Camera* camera = nullptr;
};

TEST_F(FollowPointerTest, TheToolsRayMeetsWhatIsDrawnUnderTheFingerAlongTheDrag) {
  // Far from where the tool rests, then on across the screen: it comes under the finger at once
  // and stays there, on its own depth plane.
  const Vec2 from{300, 1400}, to{800, 500};
  runner.Press(from);
  runner.Step();
  // Starting at 0 checks the pressed point itself before any travel, which is where a tool that
  // only added up finger movement would still be far off.
  for (int i = 0; i <= 12; ++i) {
    const Vec2 finger = from + (to - from) * (float(i) / 12.0f);
    runner.MoveTo(finger);
    runner.Step();
    const std::optional<Vec2> hit = HitOnScreen();
    ASSERT_TRUE(hit.has_value()) << "frame " << i;
    EXPECT_NEAR(glm::distance(*hit, finger), 0.0f, 1.0f) << "frame " << i;
    EXPECT_NEAR(tool->localPosition.z, -0.6f, 1e-4f);
  }
  runner.Release();
  runner.Step();
  const Vec3 left = tool->position();
  runner.MoveTo({100, 100});  // the finger is up: the tool stays
  runner.Step();
  EXPECT_EQ(tool->position(), left);
}

TEST_F(FollowPointerTest, AtTheEdgeOfItsRangeTheToolStaysOnWhatIsDrawnThere) {
  drag->SetMinMax(1);
  Drag({540, 960}, {1060, 1900}, 10);  // far up and right of the narrow range
  EXPECT_NEAR(tool->localPosition.x, 0.05f, 1e-4f);
  EXPECT_NEAR(tool->localPosition.y, 0.1f, 1e-4f);
  // It looks away from the camera, so its ray lands where the tool itself is drawn.
  const std::optional<Vec2> hit = HitOnScreen();
  ASSERT_TRUE(hit.has_value());
  // Camera, tool and hit point are expected on one straight line, so tool and hit project to the
  // same pixel, even though the finger is somewhere else by now.
  const Vec3 drawn = camera->WorldToScreenPoint(tool->position());
  EXPECT_NEAR(glm::distance(*hit, Vec2(drawn.x, drawn.y)), 0.0f, 1.0f);
}

// The strip takes the lowest tenth of the screen, 192 of 1920 px, so a press at y = 100 begins on
// it. The drag then leaves the strip for the open wall, which shows that the place of the press
// decides for the whole drag.
TEST_F(FollowPointerTest, AFingerPressedOnTheUIDoesNotBringTheTool) {
  Canvas& canvas = ui_test::MakeCanvas();
  GameObject& strip = ui_test::Fill("Strip", canvas.transform());
  ui_test::RT(strip).anchorMax = {1.0f, 0.1f};  // a row along the bottom
  strip.AddComponent<UIImage>();
  runner.Step();
  const Vec3 before = tool->position();
  Drag({540, 100}, {700, 1200}, 10);  // from the row up over the wall
  EXPECT_EQ(tool->position(), before);
}

// --- ObjectSnapper ----------------------------------------------------------------------------

class SnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& root = GameObject::Create("Chain");
    // The manager sits on the parent of the snapper's object here, while CarryTest puts both on
    // one object.
    manager = &root.AddComponent<SnappingManager>();
    GameObject& mover = GameObject::Create("Needle", &root.transform());
    snapper = &mover.AddComponent<ObjectSnapper>();
    snapper->snapDistance = 0.05f;
    snapper->snapSpeed = 10.0f;
    for (int i = 0; i < 3; ++i) {
      Transform& point = GameObject::Create("Point" + std::to_string(i)).transform();
      // The points stand at x = 1, 2 and 3 and the needle starts at 0, so each gap is twenty times
      // the snap distance and one snap can't also satisfy the next point.
      point.SetPosition({float(i + 1), 0, 0});
      snapper->snapParents.emplace_back(point);
      // Child i of the mover: its first child is the undone look, the second the done one.
      GameObject& stitch = GameObject::Create("Stitch" + std::to_string(i), &mover.transform());
      GameObject::Create("Open", &stitch.transform());
      GameObject::Create("Sewn", &stitch.transform()).SetActive(false);
    }
    snapper->onSnap.AddListener([this] { ++snaps; });
    manager->onFinish.AddListener([this] { ++finishes; });
  }
  HeadlessRunner runner{1.0f / 60.0f};
  SnappingManager* manager = nullptr;
  ObjectSnapper* snapper = nullptr;
  int snaps = 0, finishes = 0;
};

TEST_F(SnapTest, DoesNotMoveWhileTheFingerIsUp) {
  runner.Step(60);
  EXPECT_EQ(snapper->transform().position(), Vec3(0.0f));
  EXPECT_EQ(snaps, 0);
}

TEST_F(SnapTest, ReportsEachSnapAndTheEndOnce) {
  runner.Press({10, 10});
  std::vector<int> snapFrames;
  // The cap of 600 frames, ten seconds of game time, turns a chain that never finishes into failed
  // expectations instead of an endless loop.
  for (int frame = 0; frame < 600 && finishes == 0; ++frame) {
    const int before = snaps;
    runner.Step();
    if (snaps != before) snapFrames.push_back(frame);
  }
  EXPECT_EQ(snaps, 3);
  EXPECT_EQ(finishes, 1);
  // A frame is noted once however many snaps it held, so three entries for three snaps mean that
  // each snap had its own frame.
  EXPECT_EQ(snapFrames.size(), 3u);
  EXPECT_FALSE(snapper->enabled());
  for (int i = 0; i < 3; ++i) {
    Transform& stitch = snapper->transform().GetChild(i);
    EXPECT_FALSE(stitch.GetChild(0).gameObject().activeSelf()) << i;
    EXPECT_TRUE(stitch.GetChild(1).gameObject().activeSelf()) << i;
  }
  // The finger is still down, so another second of frames would show a repeated snap or finish.
  runner.Step(60);
  EXPECT_EQ(snaps, 3);
  EXPECT_EQ(finishes, 1);
}

// No finger is pressed, unlike for a chain with points: with nothing to reach, the finish must not
// wait for input, and it must still be reported only once.
TEST_F(SnapTest, AnEmptyChainFinishesOnItsFirstFrame) {
  snapper->snapParents.clear();
  runner.Step();
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(snapper->enabled());
  runner.Step(10);
  EXPECT_EQ(finishes, 1);
}

TEST_F(SnapTest, SnapAllRunsTheRestOfTheChainAtOnceFromWhereTheFingerLeftIt) {
  runner.Press({10, 10});
  ASSERT_TRUE(runner.StepUntil([&] { return snaps == 1; }, 600));
  runner.Release();
  runner.Step(5);
  // One snap done means the next target is entry 1, so SnapAll has two points left to report and
  // must not count the first again.
  ASSERT_EQ(snapper->index_, 1);

  // No step runs between this call and the checks, so the remaining snaps, the finish, the final
  // position and the switched looks must all be in place when it returns.
  snapper->SnapAll();
  EXPECT_EQ(snaps, 3);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(snapper->enabled());
  EXPECT_EQ(snapper->transform().position(), snapper->snapParents[2]->position());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(snapper->transform().GetChild(i).GetChild(1).gameObject().activeSelf()) << i;

  // Done is done: neither a second call nor later frames report anything again.
  snapper->SnapAll();
  runner.Press({10, 10});
  runner.Step(30);
  EXPECT_EQ(snaps, 3);
  EXPECT_EQ(finishes, 1);
}

// --- DragToSnap -------------------------------------------------------------------------------

// A piece beside its snap point, seen by a camera that may still be moving in (as a step's camera
// blends in while the finger already carries the piece).
class CarryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::width = 540;
    Screen::height = 960;
    GameObject& cam = GameObject::Create("Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -2};
    camera = &cam.AddComponent<Camera>();
    GameObject& piece = GameObject::Create("Bow");
    // The piece lies at depth -0.05 and its snap point at -0.03. The gap of 0.02 is five times the
    // snap distance, so the carry has to catch by something other than plain 3D distance, as it
    // keeps the piece's own depth.
    piece.transform().SetPosition({0.3f, -0.2f, -0.05f});
    piece.AddComponent<SnappingManager>();
    snapper = &piece.AddComponent<ObjectSnapper>();
    point = &GameObject::Create("Approach").transform();
    point->SetPosition({0.0f, 0.0f, -0.03f});
    snapper->snapParents = {Ref<Transform>(*point)};
    snapper->snapSpeed = 14.0f;
    snapper->snapDistance = 0.004f;
    // Starts disabled, so that a held finger doesn't make the snapper pull the piece along by
    // itself before the carry has caught it.
    snapper->SetEnabled(false);
    drag = &piece.AddComponent<DragToSnap>();
    drag->snapper = *snapper;
    runner.Step();
  }
  // Gives pixels for the camera's present pose, so a result is out of date as soon as the camera
  // moves.
  Vec2 OnScreen(const Vec3& p) const {
    const Vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  HeadlessRunner runner{1.0f / 60.0f};
  Camera* camera = nullptr;
  ObjectSnapper* snapper = nullptr;
  Transform* point = nullptr;
  DragToSnap* drag = nullptr;
};

TEST_F(CarryTest, APieceCarriedWhileTheCameraMovesInKeepsItsDepthAndIsCaught) {
  const float depth = drag->transform().position().z;
  const Vec2 from = OnScreen(drag->transform().position());
  runner.Press(from);
  runner.Step();
  ASSERT_TRUE(drag->dragging());
  // Half a unit closer over the carry; the finger heads for where the point is drawn meanwhile.
  for (int f = 1; f <= 30 && !drag->caught(); ++f) {
    camera->transform().localPosition = {0, 0, -2.0f + 0.5f * float(f) / 30.0f};
    // The point is projected anew each frame after the camera has moved: at f = 15 the camera is
    // at z = -1.75 and the finger is half way to where the point is drawn from there.
    runner.MoveTo(from + (OnScreen(point->position()) - from) * (float(f) / 30.0f));
    runner.Step();
    // The depth is checked only until the catch, since from then on the piece may move to the
    // depth of its point.
    if (!drag->caught()) {
      EXPECT_NEAR(drag->transform().position().z, depth, 1e-4f) << "frame " << f;
    }
  }
  EXPECT_TRUE(drag->caught());
  ASSERT_TRUE(runner.StepUntil([&] { return drag->snapped(); }, 120));
}

TEST_F(CarryTest, APieceLetGoWithTheCameraStillIsPickedUpWhereItLies) {
  const Vec2 from = OnScreen(drag->transform().position());
  const Vec2 halfWay = (from + OnScreen(point->position())) * 0.5f;
  runner.Press(from);
  runner.Step();
  runner.MoveTo(halfWay);
  runner.Step();
  runner.Release();
  runner.Step();
  EXPECT_FALSE(drag->caught());
  EXPECT_LT(glm::distance(OnScreen(drag->transform().position()), halfWay), 1.0f);
  camera->transform().localPosition = {0, 0, -1.6f};  // the view settles closer
  runner.Step();
  // The piece hasn't moved in the world, but the closer camera draws it at another pixel. Pressing
  // at the old `halfWay` would test the wrong place.
  const Vec2 lies = OnScreen(drag->transform().position());
  runner.Press(lies);
  runner.Step();
  EXPECT_TRUE(drag->dragging());
  runner.MoveTo(OnScreen(point->position()));
  runner.Step();
  EXPECT_TRUE(drag->caught());
}

// --- GroupSelector ----------------------------------------------------------------------------

class SelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas& canvas = ui_test::MakeCanvas();
    GameObject& panel = ui_test::Fill("Panel", canvas.transform());
    selector = &panel.AddComponent<GroupSelector>();
    for (int i = 0; i < 4; ++i)
      toggles.push_back(&ui_test::Node("Choice" + std::to_string(i), panel.transform(), {0, 0}, {10, 10})
                             .AddComponent<Toggle>());
    bar = &ui_test::Node("Bar", canvas.transform(), {0, 0}, {10, 10}).AddComponent<Slider>();
    bar->transform().SetParent(&panel.transform());
    // The listeners are attached before the first step, so `picked` would also hold any choice
    // reported during start-up, and the exact comparison in the first test would fail.
    selector->onIndexChange.AddListener([this](std::int32_t i) { picked.push_back(i); });
    selector->onConfirmation.AddListener([this] { ++confirms; });
    runner.Step();
  }
  HeadlessRunner runner;
  GroupSelector* selector = nullptr;
  std::vector<Toggle*> toggles;
  Slider* bar = nullptr;
  std::vector<int> picked;
  int confirms = 0;
};

// Each switch-on adds the toggle's position among the choices, so on-off-on gives 2 and then 0,
// and `num` keeps the latest. No step is run in between: the report must come from setting isOn
// itself.
TEST_F(SelectorTest, SwitchingAToggleOnReportsItsPositionAndOffReportsNothing) {
  toggles[2]->isOn = true;
  toggles[2]->isOn = false;
  toggles[0]->isOn = true;
  EXPECT_EQ(picked, (std::vector<int>{2, 0}));
  EXPECT_EQ(selector->num, 0);
  for (Toggle* t : toggles) EXPECT_TRUE(t->interactable);
  selector->Confirm();
  EXPECT_EQ(confirms, 1);
}

// With a single background the bar must stay at 0 even for choice 3. With three, choice 1 puts it
// half way, in line with 1 / (3 - 1) = 0.5.
TEST_F(SelectorTest, TheBarFollowsTheChoiceOnlyWithSeveralBackgrounds) {
  selector->animateClick = true;
  selector->backgrounds = {std::make_shared<Sprite>()};
  toggles[3]->isOn = true;
  EXPECT_FLOAT_EQ(bar->value, 0.0f);
  selector->backgrounds.resize(3, std::make_shared<Sprite>());
  toggles[1]->isOn = true;
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
}

// The next icon is the background after `level`: level 0 gives entry 1, which is `b`. Once the
// level is unlocked there is no entry after it, and the result is null rather than a wrap back to
// `a`.
TEST_F(SelectorTest, NextIconAfterTheLevel) {
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
  selector->backgrounds = {a, b};
  EXPECT_EQ(selector->GetNextIcon(), nullptr);  // level 999 after start
  selector->level = 0;
  EXPECT_EQ(selector->GetNextIcon(), b);
  selector->UnlockLevel();
  EXPECT_EQ(selector->GetNextIcon(), nullptr);
}

}  // namespace
