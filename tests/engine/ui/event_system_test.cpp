/*
 * Feeds pointer, touch and wheel input through a headless runner and checks which objects receive
 * which events, and in what order. Recorder components on the targets append to one log shared by
 * the whole fixture, so the sequence across several objects can be compared exactly. Input is
 * queued or simulated first and delivered when frames run, after which the log or the event
 * system's state is read. Tests with several rounds clear the log in between. Button tests count
 * clicks instead of reading the log.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_image.h"
#include "ui_test_util.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ui_test::RT;

// Writes "<object>.<event>" for every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IScrollHandler,
                 public IDropHandler {
 public:
  // The log is borrowed, not owned. Recorders given the same one write into a common sequence.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData& e) override {
    Add("begin");
    // Keeps the pointer position at the moment the drag began, which is already past the press
    // point by the movement that crossed the threshold.
    dragStart = e.position;
  }
  void OnDrag(PointerEventData& e) override {
    Add("drag");
    // Sums the deltas, so a test can check that no movement got lost between drag events.
    dragDelta += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  // The cast drops any fraction, so a delta of -2 is logged as "scroll -2".
  void OnScroll(PointerEventData& e) override { Add("scroll " + std::to_string(int(e.scrollDelta.y))); }
  void OnDrop(PointerEventData&) override { Add("drop"); }

  bool logHover = false;
  Vec2 dragStart{0.0f};
  Vec2 dragDelta{0.0f};

 private:
  // Enter and exit are dropped unless logHover is set. Otherwise the pointer's arrival would add
  // entries to the press and drag sequences, which are compared whole.
  void Add(const std::string& what) {
    if (!logHover && (what == "enter" || what == "exit")) return;
    log_->push_back(name() + "." + what);
  }
  std::vector<std::string>* log_;
};

// A 1080x1920 screen (one unit one pixel) with two 200x200 targets A (left) and B (right).
class EventTest : public ::testing::Test {
 protected:
  EventTest() : screen_(1080, 1920) {
    canvas_ = &ui_test::MakeCanvas();
    a_ = &Target("A", {-300, 0});
    b_ = &Target("B", {300, 0});
    // Runs one frame with the targets in place before a test asks for their positions. A is then
    // centred at (240, 960) and B at (840, 960).
    runner_.Step();
  }
  // The image is what the pointer hits. Without a graphic that accepts raycasts, the object would
  // not be found under it.
  GameObject& Target(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    GameObject& go = ui_test::Node(name, parent ? *parent : canvas_->transform(), pos, {200, 200});
    go.AddComponent<UIImage>();
    return go;
  }
  Recorder& Record(GameObject& go) { return go.AddComponent<Recorder>(&log_); }
  Vec2 At(GameObject& go) { return ui_test::ScreenCenter(go); }

  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
  GameObject* a_;
  GameObject* b_;
  std::vector<std::string> log_;
};

TEST_F(EventTest, PressAndReleaseOnTheSameTargetIsOneClick) {
  Record(*a_);
  runner_.Tap(At(*a_));
  // The click comes after the release, never instead of it.
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

TEST_F(EventTest, ReleasingElsewhereIsNoClick) {
  Record(*a_);
  Record(*b_);
  runner_.Press(At(*a_));
  runner_.Step();
  runner_.Release(At(*b_));
  runner_.Step();
  // The jump to B is a drag (A takes drags) that drops on B; A gets no click.
  EXPECT_THAT(log_, ElementsAre("A.down", "A.begin", "A.drag", "A.up", "B.drop", "A.end"));
  // Second round, with no target under the release: the drag still ends on A, but there is no
  // drop.
  log_.clear();
  runner_.Press(At(*a_));
  runner_.Step();
  runner_.Release({20, 20});  // over nothing at all
  runner_.Step();
  EXPECT_THAT(log_, ElementsAre("A.down", "A.begin", "A.drag", "A.up", "A.end"));
}

TEST_F(EventTest, SmallMovesStayAClickAndLargerOnesBecomeADrag) {
  Recorder& r = Record(*a_);
  const Vec2 p = At(*a_);
  // The whole movement stays 3 pixels below the threshold, so splitting it into three steps must
  // not add up to a drag.
  runner_.Swipe(p, p + Vec2(EventSystem::defaultDragThreshold - 3, 0), 3);
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
  log_.clear();
  runner_.Swipe(p, p + Vec2(60, -30), 3);
  // The first step (22 px) passes the threshold; a drag never ends in a click.
  EXPECT_THAT(log_, ElementsAre("A.down", "A.begin", "A.drag", "A.drag", "A.drag", "A.up", "A.drop", "A.end"));
  // The drag's deltas include the step that crossed the threshold: three times (20, -10). Only
  // dragStart, checked next, is one step away from the press.
  EXPECT_EQ(r.dragDelta, Vec2(60, -30));
  EXPECT_EQ(r.dragStart, p + Vec2(20, -10));
}

TEST_F(EventTest, AnEventSystemComponentSetsTheThreshold) {
  GameObject& es = GameObject::Create("EventSystem");
  es.AddComponent<EventSystem>().pixelDragThreshold = 100;
  EXPECT_EQ(EventSystem::current(), es.GetComponent<EventSystem>());
  Record(*a_);
  // 60 pixels were a drag in the test before; with the component's threshold of 100 they are still
  // a click.
  runner_.Swipe(At(*a_), At(*a_) + Vec2(60, 0), 3);
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

TEST_F(EventTest, EventsBubbleToTheNearestParentWithAHandler) {
  // Inner has an image but no handlers yet, so it is hit while its parent A gets the events.
  GameObject& inner = Target("Inner", {0, 0}, &a_->transform());
  RT(inner).sizeDelta = {50, 50};
  Record(*a_);
  runner_.Tap(At(inner));
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
  // A handler on the child itself takes it first.
  log_.clear();
  Record(inner);
  runner_.Tap(At(inner));
  // The nearest handler takes the event alone. A still has its Recorder but logs nothing.
  EXPECT_THAT(log_, ElementsAre("Inner.down", "Inner.up", "Inner.click"));
}

TEST_F(EventTest, ADragStartingOverAnotherTargetCancelsItsPress) {
  // A scroller (drag handler) with a button-like child (down/up/click only).
  class ClickOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
   public:
    explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_->push_back("item.down"); }
    void OnPointerUp(PointerEventData&) override { log_->push_back("item.up"); }
    void OnPointerClick(PointerEventData&) override { log_->push_back("item.click"); }
    std::vector<std::string>* log_;
  };
  // Item takes the press and A, its parent, takes the drag. When the drag begins, item gets its up
  // without a click, which keeps a list entry from firing while its list is scrolled.
  GameObject& item = Target("Item", {0, 0}, &a_->transform());
  RT(item).sizeDelta = {150, 150};
  item.AddComponent<ClickOnly>(&log_);
  Record(*a_);
  // Four steps of 12.5 pixels. The first one already starts the drag, so there are four drag
  // entries. The release is still within A, which therefore also gets the drop.
  runner_.Swipe(At(item), At(item) + Vec2(0, 50), 4);
  EXPECT_THAT(log_, ElementsAre("item.down", "A.begin", "item.up", "A.drag", "A.drag", "A.drag", "A.drag",
                                "A.drop", "A.end"));
}

TEST_F(EventTest, TheTopmostTargetTakesThePointer) {
  GameObject& over = Target("Over", {-300, 0});  // later sibling, drawn over A
  Record(*a_);
  Record(over);
  runner_.Tap(At(*a_));
  EXPECT_THAT(log_, ElementsAre("Over.down", "Over.up", "Over.click"));
  log_.clear();
  // Puts the cover behind A without moving it, so only the sibling order decides who is hit.
  over.transform().SetAsFirstSibling();
  runner_.Tap(At(*a_));
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

TEST_F(EventTest, HigherSortingOrderCanvasesAndOverlaysAreOnTop) {
  Canvas& top = ui_test::MakeCanvas("Top", 5);
  // Same place on the screen as A, but on a canvas with a higher sorting order.
  GameObject& cover = Target("Cover", {-300, 0}, &top.transform());
  Record(*a_);
  Record(cover);
  runner_.Tap(At(*a_));
  EXPECT_THAT(log_, ElementsAre("Cover.down", "Cover.up", "Cover.click"));
  // A camera canvas sits under every overlay canvas, whatever its order.
  log_.clear();
  top.renderMode = RenderMode::ScreenSpaceCamera;
  top.sortingOrder = 100;
  runner_.Tap(At(*a_));
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

// A named way to make a cover let the pointer through. `apply` is a plain function pointer, so the
// lambdas given to it cannot capture anything.
struct PassThroughCase {
  const char* name;
  void (*apply)(GameObject& cover);
};

std::ostream& operator<<(std::ostream& os, const PassThroughCase& c) { return os << c.name; }

class PassThroughTest : public EventTest, public ::testing::WithParamInterface<PassThroughCase> {};

// A cover over A that should not take the pointer: the press reaches A below it.
TEST_P(PassThroughTest, PointerReachesWhatIsBelow) {
  GameObject& cover = Target("Cover", {-300, 0});
  Record(*a_);
  Record(cover);
  // The cover has a Recorder too, so if it still took the pointer, its entries would show up in
  // the log and fail the comparison.
  GetParam().apply(cover);
  runner_.Tap(At(*a_));
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

INSTANTIATE_TEST_SUITE_P(
    Covers, PassThroughTest,
    ::testing::Values(
        PassThroughCase{"raycastTarget off", [](GameObject& c) { c.GetComponent<UIImage>()->raycastTarget = false; }},
        PassThroughCase{"group lets rays through",
                        [](GameObject& c) { c.AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        PassThroughCase{"inactive", [](GameObject& c) { c.SetActive(false); }},
        PassThroughCase{"graphic disabled", [](GameObject& c) { c.GetComponent<UIImage>()->SetEnabled(false); }},
        PassThroughCase{"clipped away", [](GameObject& c) {
                          // Re-home the cover under a small clipping parent far from A.
                          GameObject& clip = ui_test::Node("Clip", c.transform().parent()->transform(),
                                                           {300, 500}, {10, 10});
                          // The clip is only 10x10 and sits up and to the right, while A is 300 to
                          // the left of the centre. No part of the clip lies over A, so a clipped
                          // cover cannot be hit there.
                          clip.AddComponent<RectMask2D>();
                          c.transform().SetParent(&clip.transform(), true);
                        }}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in these names, so "raycastTarget off"
      // becomes "raycastTarget_off".
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(EventTest, AGroupThatIsNotInteractableStillBlocksButItsButtonsIgnoreClicks) {
  Button& button = a_->AddComponent<Button>();
  int clicks = 0;
  Subscription s = button.onClick.Subscribe([&] { ++clicks; });
  runner_.Tap(At(*a_));
  EXPECT_EQ(clicks, 1);
  auto& group = canvas_->gameObject().AddComponent<CanvasGroup>();
  // The group sits on the canvas object, so it reaches the button through the hierarchy.
  group.interactable = false;
  runner_.Tap(At(*a_));
  EXPECT_EQ(clicks, 1);
  // The ignored tap still counts as being over the UI, so game code that asks will not treat it as
  // a tap on the scene.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // Switches the group back on first, so that the last tap is stopped by the button's own flag
  // alone.
  group.interactable = true;
  button.interactable = false;
  runner_.Tap(At(*a_));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, PointerOverUiForTheMouseAndForEachFinger) {
  runner_.MoveTo(At(*a_));
  runner_.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // Pointer id -1 stands for the mouse and gives the same answer as the call without an id.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
  // This point is inside the canvas but over no graphic, and a bare canvas does not count as UI.
  runner_.MoveTo({540, 1800});
  runner_.Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

  InputEvent down;
  down.type = InputEvent::Type::TouchDown;
  down.fingerId = 3;
  down.x = At(*b_).x;
  down.y = At(*b_).y;
  runner_.Queue(down);
  down.fingerId = 4;
  down.x = 540;
  down.y = 1800;
  runner_.Queue(down);
  runner_.Step();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  // Finger 4 is down, but over empty canvas. Finger 9 below gives the same answer for a different
  // reason.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(9));  // not down
  // The first finger is the primary pointer.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventTest, TheAnswerHoldsForTheFrameEvenWhenTheClickClosedThePanel) {
  Button& button = a_->AddComponent<Button>();
  Subscription s = button.onClick.Subscribe([&] { a_->SetActive(false); });
  bool overDuringUpdate = false;
  // Asks the question from a component's Update in the frame of the release, as game code would.
  struct Probe : Component {
    bool* out = nullptr;
    void Update() override {
      if (Input::GetMouseButtonUp(0)) *out = EventSystem::IsPointerOverGameObject();
    }
  };
  GameObject::Create("Probe").AddComponent<Probe>().out = &overDuringUpdate;
  runner_.Tap(At(*a_));
  // Shows that the click really hid the panel. Without this, the true answer below would prove
  // little.
  EXPECT_FALSE(a_->activeSelf());
  EXPECT_TRUE(overDuringUpdate);
}

TEST_F(EventTest, ATouchAlsoDrivingTheMouseClicksOnce) {
  Record(*a_);
  InputEvent e;
  e.type = InputEvent::Type::TouchDown;
  e.fingerId = 0;
  e.x = At(*a_).x;
  e.y = At(*a_).y;
  runner_.Queue(e);
  runner_.Step();
  e.type = InputEvent::Type::TouchUp;
  runner_.Queue(e);
  // The extra frames give a second click, made from the mouse state that follows the touch, time
  // to appear in the log.
  runner_.Step(3);
  EXPECT_THAT(log_, ElementsAre("A.down", "A.up", "A.click"));
}

TEST_F(EventTest, TwoFingersClickTwoTargetsAtOnce) {
  Record(*a_);
  Record(*b_);
  InputEvent e;
  e.type = InputEvent::Type::TouchDown;
  // Both touches are queued before the frame runs, so the two presses are handled in the same
  // step.
  for (auto [id, go] : {std::pair{1, a_}, std::pair{2, b_}}) {
    e.fingerId = id;
    e.x = At(*go).x;
    e.y = At(*go).y;
    runner_.Queue(e);
  }
  runner_.Step();
  e.type = InputEvent::Type::TouchUp;
  for (auto [id, go] : {std::pair{1, a_}, std::pair{2, b_}}) {
    e.fingerId = id;
    e.x = At(*go).x;
    e.y = At(*go).y;
    runner_.Queue(e);
  }
  runner_.Step(2);
  // Each finger keeps its own press. On release, A's up and click are finished before B's begin.
  EXPECT_THAT(log_, ElementsAre("A.down", "B.down", "A.up", "A.click", "B.up", "B.click"));
}

TEST_F(EventTest, HoverEntersAndExitsAlongTheHierarchy) {
  GameObject& inner = Target("Inner", {0, 0}, &a_->transform());
  RT(inner).sizeDelta = {50, 50};
  Record(*a_).logHover = true;
  Record(inner).logHover = true;
  Record(*b_).logHover = true;
  // 80 to the side is still inside A, whose half width is 100, but outside Inner, whose half width
  // is 25.
  runner_.MoveTo(At(*a_) + Vec2(80, 0));
  runner_.Step();
  // Moving onto a child does not leave the parent, so A logs no exit here. On the way to B the
  // child is left first, then A, and only then is B entered.
  runner_.MoveTo(At(inner));
  runner_.Step();
  runner_.MoveTo(At(*b_));
  runner_.Step();
  EXPECT_THAT(log_, ElementsAre("A.enter", "Inner.enter", "Inner.exit", "A.exit", "B.enter"));
}

TEST_F(EventTest, WheelReachesTheScrollHandlerUnderTheMouse) {
  Record(*a_);
  runner_.MoveTo(At(*a_));
  // The wheel event is given no position. The earlier MoveTo decides which object receives it.
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.y = -2;
  runner_.Queue(wheel);
  runner_.Step();
  EXPECT_THAT(log_, ElementsAre("A.scroll -2"));
}

TEST_F(EventTest, ADropLandsOnTheTargetUnderTheRelease) {
  Record(*a_);
  Record(*b_);
  // Steps of 150 pixels take the pointer off A at once, yet A keeps getting the drag events until
  // the release. B gets only the drop, which arrives before A's end.
  runner_.Swipe(At(*a_), At(*b_), 4);
  EXPECT_THAT(log_, ElementsAre("A.down", "A.begin", "A.drag", "A.drag", "A.drag", "A.drag", "A.up",
                                "B.drop", "A.end"));
}

TEST_F(EventTest, HandlersMayDestroyTheObjectsInvolved) {
  // Destroys the other target during the press and its own object during the click, while the
  // event system is still working through the tap.
  class Destroyer : public Component, public IPointerDownHandler, public IPointerClickHandler {
   public:
    GameObject* other = nullptr;
    void OnPointerDown(PointerEventData&) override { DestroyImmediate(*other); }
    void OnPointerClick(PointerEventData&) override { Destroy(gameObject()); }
  };
  Destroyer& d = a_->AddComponent<Destroyer>();
  d.other = b_;
  // After the tap a_ may point to a destroyed object, so the result is read through this Ref,
  // which turns empty.
  Ref<GameObject> a(a_);
  runner_.Tap(At(*a_));
  runner_.Step();
  EXPECT_FALSE(a);
  // One more tap with both targets gone. It passes if the event system gets through it without
  // touching either of them.
  runner_.Tap({540, 960});
}

TEST_F(EventTest, APressWhoseReleaseNeverCameIsLetGo) {
  Button& button = a_->AddComponent<Button>();
  Recorder& r = Record(*b_);
  (void)r;
  int clicks = 0;
  Subscription s = button.onClick.Subscribe([&] { ++clicks; });
  // The window loses the input state mid-press (the platform clears it on focus loss).
  runner_.Press(At(*a_));
  runner_.Step();
  EXPECT_TRUE(button.isPointerDown());
  // Drops the held button without a release event. The next frame must then lift the button's
  // pressed state without counting a click.
  runner_.engine().input().Clear();
  runner_.Step();
  EXPECT_FALSE(button.isPointerDown());
  EXPECT_EQ(clicks, 0);
  // A finger that vanishes mid-drag ends its drag.
  InputEvent e;
  e.type = InputEvent::Type::TouchDown;
  e.fingerId = 5;
  e.x = At(*b_).x;
  e.y = At(*b_).y;
  runner_.Queue(e);
  runner_.Step();
  e.type = InputEvent::Type::TouchMove;
  // 40 pixels pass the default threshold in one step, so the log gets one begin and one drag.
  e.x += 40;
  runner_.Queue(e);
  runner_.Step();
  runner_.engine().input().Clear();
  runner_.Step();
  // The lost finger still brings an up and an end, so whoever tracks a drag can finish it. There
  // is no click and no drop.
  EXPECT_THAT(log_, ElementsAre("B.down", "B.begin", "B.drag", "B.up", "B.end"));
  // A fresh tap works normally, so nothing of the abandoned presses is left to block it. This is
  // the first click counted.
  runner_.Tap(At(*a_));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, PressingASelectableSelectsItAndPressingNothingClears) {
  Button& button = a_->AddComponent<Button>();
  runner_.Tap(At(*a_));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), a_);
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Selected);
  // Empty canvas at this point, so the press finds no selectable and the earlier selection is
  // dropped.
  runner_.Tap({540, 1800});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace engine
