/*
 * Drives a scroll view and a text field with scripted pointer, wheel, text and key input, and
 * checks where the content ends up and which events come out. Both fixtures build a small scene on
 * a 1080x1920 screen and run one frame, so a test starts from a scene that has already been
 * updated. Input is handed to the runner and acts while frames run, so checks come after a step.
 * Screen y grows upwards.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui_test_util.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ui_test::RT;

// A 400x600 viewport at the screen centre (y 660..1260) over a 400x2000 column of content
// anchored at its top.
class ScrollTest : public ::testing::Test {
 protected:
  ScrollTest() : screen_(1080, 1920) {
    canvas_ = &ui_test::MakeCanvas();
    GameObject& view = ui_test::Node("Scroll View", canvas_->transform(), {0, 0}, {400, 600});
    view.AddComponent<UIImage>();
    view.AddComponent<RectMask2D>();
    scroll_ = &view.AddComponent<ScrollRect>();
    GameObject& content = GameObject::CreateWith<RectTransform>("Content", &view.transform());
    RectTransform& c = RT(content);
    // Both anchors lie on the view's top edge and span its width, so a width delta of 0 means the
    // view's own 400 units. With the pivot at the top as well, position 0 lines up the two top
    // edges.
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 2000};
    scroll_->content = &c;
    scroll_->horizontal = false;
    content_ = &c;
    runner_.Step();
  }
  // Runs from 0 at the top to 1400 at the bottom, the 2000 of content less the 600 in view; an
  // elastic drag can take it outside.
  float Y() const { return content_->anchoredPosition.y; }

  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
  ScrollRect* scroll_;
  RectTransform* content_;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithTheFinger) {
  scroll_->inertia = false;
  runner_.Press({540, 800});
  runner_.Step();
  for (int i = 1; i <= 5; ++i) {
    runner_.MoveTo({540.0f + 7.0f * float(i), 800.0f + 60.0f * float(i)});
    runner_.Step();
  }
  // Five moves of 60 give 300, and the 35 sideways must have no effect.
  EXPECT_FLOAT_EQ(Y(), 300.0f);
  EXPECT_FLOAT_EQ(content_->anchoredPosition.x, 0.0f);  // horizontal is off
  runner_.Release();
  runner_.Step(10);
  EXPECT_FLOAT_EQ(Y(), 300.0f);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f - 300.0f / 1400.0f, 1e-4f);
}

TEST_F(ScrollTest, InertiaCarriesOnAndSlowsDown) {
  runner_.Swipe({540, 700}, {540, 1000}, 5);
  const float released = Y();
  const float speed = scroll_->velocity.y;
  EXPECT_GT(speed, 1000.0f);
  runner_.Step(10);
  EXPECT_GT(Y(), released + 50.0f);
  EXPECT_LT(scroll_->velocity.y, speed);
  runner_.RunFor(8.0f);
  // Exactly zero: the slowing has to come to an end, not just shrink towards it.
  EXPECT_EQ(scroll_->velocity.y, 0.0f);
  EXPECT_LE(Y(), 1400.0f + 0.01f);
}

TEST_F(ScrollTest, ClampedStopsAtTheEndsAndElasticSpringsBack) {
  scroll_->movementType = ScrollRect::MovementType::Clamped;
  runner_.Swipe({540, 1200}, {540, 700}, 5);  // pulling down past the top
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  runner_.Step(30);
  EXPECT_FLOAT_EQ(Y(), 0.0f);

  scroll_->movementType = ScrollRect::MovementType::Elastic;
  // With inertia off, the return after the release is the spring's work alone. The finger is moved
  // step by step here, rather than with Swipe, because the stretch has to be measured before the
  // release.
  scroll_->inertia = false;
  runner_.Press({540, 1200});
  runner_.Step();
  runner_.MoveTo({540, 900});
  runner_.Step();
  runner_.MoveTo({540, 700});
  runner_.Step();
  // Stretched past the end, but less than the finger moved.
  EXPECT_LT(Y(), -20.0f);
  EXPECT_GT(Y(), -500.0f);
  runner_.Release();
  runner_.Step();
  runner_.RunFor(1.0f);
  EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, NormalizedPositionReadsAndMovesTheContent) {
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f, 1e-4f);  // top
  scroll_->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(Y(), 1400.0f, 1e-3f);
  scroll_->SetNormalizedPosition({0.5f, 0.25f});
  // A quarter up from the bottom is three quarters down from the top: 0.75 * 1400 = 1050.
  EXPECT_NEAR(Y(), 1050.0f, 1e-3f);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.25f, 1e-4f);
  std::vector<Vec2> seen;
  // Subscribed after the position was set, so the value seen has to be sent during the step, not
  // from inside the setter.
  Subscription sub = scroll_->onValueChanged.Subscribe([&](Vec2 v) { seen.push_back(v); });
  runner_.Step();
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back().y, 0.25f, 1e-4f);
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysAtTheTop) {
  // 300 units of content in a 600 view leave nothing to scroll, so the drag of 300 must leave no
  // lasting shift.
  content_->sizeDelta.y = 300;
  scroll_->inertia = false;
  runner_.Swipe({540, 800}, {540, 1100}, 4);
  runner_.RunFor(1.0f);
  EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, TheWheelScrollsByTheSensitivity) {
  scroll_->movementType = ScrollRect::MovementType::Clamped;
  // Puts the pointer over the view first, since the wheel event below is given no position of its
  // own.
  runner_.MoveTo({540, 960});
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.y = -2;  // towards the user: show what is further down
  runner_.Queue(wheel);
  runner_.Step();
  EXPECT_FLOAT_EQ(Y(), 2.0f * scroll_->scrollSensitivity);
  wheel.y = 50;
  runner_.Queue(wheel);
  runner_.Step();
  EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(ScrollTest, ItemsScrollWithTheContentAndDraggingThemDoesNotClick) {
  // Centred 150 below the content's top edge, which lies at 1260, so it starts at y 1110. Swiping
  // up by 200 takes it to 1310, where its 100 units span 1260 to 1360, just outside the view.
  GameObject& item = ui_test::Node("Item", content_->transform(), {0, -150}, {300, 100}, {0.5f, 1.0f});
  item.AddComponent<UIImage>();
  Button& b = item.AddComponent<Button>();
  int clicks = 0;
  Subscription sub = b.onClick.Subscribe([&] { ++clicks; });
  runner_.Step();
  runner_.Tap({540, 1110});
  EXPECT_EQ(clicks, 1);
  scroll_->inertia = false;
  runner_.Swipe({540, 1110}, {540, 1310}, 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(ui_test::ScreenCenter(item).y, 1310.0f, 0.5f);
  // Scrolled out of the viewport: no longer hit.
  runner_.Tap({540, 1310});
  EXPECT_EQ(clicks, 1);
}

// The field covers y 910 to 1010, so a tap at 960 lands on it and one at 200 misses. Both events
// write to one log, which lets tests check their order as well as their text.
class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() : screen_(1080, 1920) {
    canvas_ = &ui_test::MakeCanvas();
    GameObject& go = ui_test::Node("Field", canvas_->transform(), {0, 0}, {600, 100});
    go.AddComponent<UIImage>();
    field_ = &go.AddComponent<InputField>();
    GameObject& text = ui_test::Fill("Text", go.transform());
    field_->textComponent = &text.AddComponent<Text>();
    GameObject& ph = ui_test::Fill("Placeholder", go.transform());
    Text& p = ph.AddComponent<Text>();
    p.text = "Name";
    field_->placeholder = &p;
    changed_ = field_->onValueChanged.Subscribe([this](const std::string& s) { log_.push_back("changed " + s); });
    ended_ = field_->onEndEdit.Subscribe([this](const std::string& s) { log_.push_back("end " + s); });
    runner_.Step();
  }
  // Sends the whole string as one event, so it counts as one change: typing "Lin" logs a single
  // entry.
  void Type(const std::string& s) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = s;
    runner_.Queue(e);
    runner_.Step();
  }

  ui_test::ScreenSize screen_;
  HeadlessRunner runner_;
  Canvas* canvas_;
  InputField* field_;
  Subscription changed_, ended_;
  std::vector<std::string> log_;
};

TEST_F(InputFieldTest, PressingFocusesAndTypingGoesIn) {
  EXPECT_FALSE(InputField::IsTextInputWanted());
  Type("x");  // not focused: ignored
  EXPECT_EQ(field_->text.get(), "");
  runner_.Tap({540, 960});
  EXPECT_TRUE(field_->isFocused());
  EXPECT_TRUE(InputField::IsTextInputWanted());
  Type("Lin");
  Type("en");
  EXPECT_EQ(field_->text.get(), "Linen");
  EXPECT_EQ(field_->textComponent->text, "Linen");
  EXPECT_FALSE(field_->placeholder->enabled());
  EXPECT_THAT(log_, ElementsAre("changed Lin", "changed Linen"));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndReturnEndsTheEdit) {
  runner_.Tap({540, 960});
  Type("caf\xc3\xa9");
  runner_.KeyPress(KeyCode::Backspace);
  EXPECT_EQ(field_->text.get(), "caf");
  runner_.KeyPress(KeyCode::Return);
  EXPECT_FALSE(field_->isFocused());
  EXPECT_FALSE(InputField::IsTextInputWanted());
  EXPECT_EQ(log_.back(), "end caf");
  Type("more");
  EXPECT_EQ(field_->text.get(), "caf");
  // Pressing it again focuses it again.
  runner_.Tap({540, 960});
  EXPECT_TRUE(field_->isFocused());
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  runner_.Tap({540, 960});
  Type("hem");
  runner_.Tap({540, 200});
  EXPECT_FALSE(field_->isFocused());
  EXPECT_THAT(log_, ElementsAre("changed hem", "end hem"));
}

TEST_F(InputFieldTest, LimitControlCharactersAndLiteralTags) {
  // The tag takes three of the five places and the two control characters take none, which leaves
  // room for "se". Were they counted, the text would end at the tag.
  field_->characterLimit = 5;
  runner_.Tap({540, 960});
  Type("<b>\x01\tsewing");
  EXPECT_EQ(field_->text.get(), "<b>se");
  EXPECT_EQ(field_->textComponent->text, "<b>se");
  EXPECT_FALSE(field_->textComponent->supportRichText);
  field_->text = "a\nb";  // single line: the break goes
  EXPECT_EQ(field_->text.get(), "ab");
  field_->SetTextWithoutNotify("");
  EXPECT_TRUE(field_->placeholder->enabled());
}

TEST_F(InputFieldTest, ANonInteractableFieldDoesNotFocus) {
  field_->interactable = false;
  runner_.Tap({540, 960});
  EXPECT_FALSE(field_->isFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksOverTheTextWhileFocused) {
  runner_.Tap({540, 960});
  Type("ab");
  auto* caret = field_->textComponent->GetComponent<InputCaret>();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(field_->caretVisible());
  runner_.Step();
  const float caretX = caret->mesh().vertices().at(0).position.x;
  EXPECT_NEAR(caretX, field_->textComponent->layout().caret.x, 1e-3f);
  // Half a blink period, plus 0.02 seconds to get past the moment the caret switches off.
  runner_.RunFor(0.5f / field_->caretBlinkRate + 0.02f);
  EXPECT_FALSE(field_->caretVisible());
  runner_.Step();
  EXPECT_TRUE(caret->mesh().empty());
}

}  // namespace
}  // namespace engine
