/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the engine events that come out.
 * Positions must arrive in drawable pixels measured from the bottom-left, whether they began as
 * window points (mouse) or as fractions of the window (fingers). The translator keeps state
 * between calls, namely the sizes given to SetSizes and the fingers now down, so the order of
 * events within a test matters. Input that SDL reports twice, as touch and as mouse, must come out
 * once.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl_event_translator.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

// A 270x480 point window drawn at 540x960 pixels (a 2x high-DPI screen).
class Translator : public ::testing::Test {
 protected:
  void SetUp() override { tr.SetSizes(270, 480, 540, 960); }

  // Each call starts with an empty list, so the result holds just what this one event produced,
  // while finger state in the translator carries over to the next call.
  std::vector<InputEvent> Feed(const SDL_Event& e) {
    std::vector<InputEvent> out;
    tr.Translate(e, out);
    return out;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    // SDL_Event is a union, so it is zeroed first and then only the member that belongs to the
    // event type is filled.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.which = which;
      e.button.button = button;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y,
                          SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    // The touch device matters as much as the finger: SDL_MOUSE_TOUCHID here marks a touch that
    // SDL made up from a mouse.
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  SdlEventTranslator tr;
};

TEST_F(Translator, MouseBecomesDrawablePixelsFromTheBottomLeft) {
  // The flip happens in points, before scaling: (480 - 1 - 479) * 2 = 0.
  auto down = Feed(Mouse(SDL_MOUSEBUTTONDOWN, 0, 479));  // bottom-left point
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, T::PointerDown);
  EXPECT_FLOAT_EQ(down[0].x, 0.0f);
  EXPECT_FLOAT_EQ(down[0].y, 0.0f);
  auto move = Feed(Mouse(SDL_MOUSEMOTION, 135, 0));  // top middle
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].type, T::PointerMove);
  EXPECT_FLOAT_EQ(move[0].x, 270.0f);
  // The top row gives (480 - 1 - 0) * 2 = 958, not 960, because a mouse position names a row of
  // points. The x is 135 * 2 = 270.
  EXPECT_FLOAT_EQ(move[0].y, 958.0f);
  auto right = Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT));
  ASSERT_EQ(right.size(), 1u);
  // SDL numbers the right button 3, while the engine uses 1 for it.
  EXPECT_EQ(right[0].button, 1);
  // Extra side buttons have no engine number here, so they yield no event at all.
  EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_X1)).empty());
}

TEST_F(Translator, ATouchCountsOnceEvenWhenSdlAlsoReportsItAsAMouse) {
  // What SDL sends for one tap when both reports are on: the finger and a synthesized mouse.
  const SDL_Event tap[] = {
      Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
      Mouse(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID),
      Mouse(SDL_MOUSEMOTION, 140, 120, SDL_TOUCH_MOUSEID),
      Finger(SDL_FINGERUP, 77, 0.5f, 0.25f),
      Mouse(SDL_MOUSEBUTTONUP, 135, 120, SDL_TOUCH_MOUSEID),
  };
  std::vector<InputEvent> all;
  for (const SDL_Event& e : tap)
    for (const InputEvent& ev : Feed(e)) all.push_back(ev);
  // Five events go in and two come out: the three that carry SDL_TOUCH_MOUSEID are dropped, even
  // the motion whose position differs from the finger's.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type, T::TouchDown);
  EXPECT_EQ(all[1].type, T::TouchUp);
  EXPECT_FLOAT_EQ(all[0].x, 270.0f);
  // Finger positions are fractions of the window, so there is no one-row correction as with the
  // mouse: (1 - 0.25) * 960 = 720.
  EXPECT_FLOAT_EQ(all[0].y, 720.0f) << "a quarter down the window is three quarters up";

  // And a mouse that SDL also reports as a touch counts once as a mouse.
  auto synthTouch = Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(synthTouch.empty());
  EXPECT_EQ(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)).size(), 1u);
}

// SDL's finger ids can be any number, so the translator gives each finger a small slot from touch
// down to lift. Here 1001 takes 0 and 5005 takes 1; after 1001 lifts, 9009 gets the freed 0 while
// 5005 keeps 1.
TEST_F(Translator, FingersGetSmallIdsThatAreReusedAfterLift) {
  EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f))[0].fingerId, 0);
  EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 5005, 0.2f, 0.2f))[0].fingerId, 1);
  EXPECT_EQ(Feed(Finger(SDL_FINGERMOTION, 5005, 0.3f, 0.2f))[0].type, T::TouchMove);
  Feed(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
  EXPECT_EQ(tr.activeFingers(), 1);
  EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 9009, 0.5f, 0.5f))[0].fingerId, 0) << "lowest free id";
  // Motion or lift of a finger never seen going down is dropped.
  EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERUP, 4242, 0.5f, 0.5f)).empty());
  // Positions slightly outside the window (SDL allows it while dragging) are clamped.
  auto edge = Feed(Finger(SDL_FINGERMOTION, 9009, 1.2f, -0.1f));
  // x is clamped from 1.2 to 1, giving 540. y is clamped from -0.1 to 0, the top of the window,
  // which the flip turns into 960.
  EXPECT_FLOAT_EQ(edge[0].x, 540.0f);
  EXPECT_FLOAT_EQ(edge[0].y, 960.0f);
}

TEST_F(Translator, KeysMapToKeyCodesAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Several SDL keys may share one engine code: the back key of a device acts as Escape and the
  // keypad's Enter as Return. A key without a counterpart maps to None, which Feed below must turn
  // into no event.
  const Case cases[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
                        {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
                        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
                        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_SPACE, KeyCode::Space},
                        {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_CAPSLOCK, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(SdlEventTranslator::MapKey(c.sdl), c.key) << c.sdl;

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_d;
  auto down = Feed(e);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].key, KeyCode::D);
  // Holding a key makes SDL send further key-down events with this flag set; passing them on would
  // look like new presses.
  e.key.repeat = 1;
  EXPECT_TRUE(Feed(e).empty());
  e.key.keysym.sym = SDLK_CAPSLOCK;
  e.key.repeat = 0;
  EXPECT_TRUE(Feed(e).empty()) << "keys the engine has no code for";
}

TEST_F(Translator, TextWheelWindowAndQuitEvents) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "é!");
  auto t = Feed(text);
  ASSERT_EQ(t.size(), 1u);
  // The whole UTF-8 string travels in one event and is not split into characters.
  EXPECT_EQ(t[0].text, "é!");

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  // The flipped direction means SDL has reversed the sign, so the translator turns it back: 1.5
  // becomes -1.5.
  EXPECT_FLOAT_EQ(Feed(wheel)[0].y, -1.5f);

  struct Case {
    Uint8 window;
    T type;
  };
  for (Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, T::FocusLost}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, T::FocusGained},
                 Case{SDL_WINDOWEVENT_CLOSE, T::Quit}, Case{SDL_WINDOWEVENT_SIZE_CHANGED, T::Resize}}) {
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = c.window;
    auto out = Feed(w);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, c.type);
    if (c.type == T::Resize) {
      // The window event carries no size of its own here, its data fields being zero, so these
      // numbers come from the sizes SetUp gave the translator.
      EXPECT_EQ(out[0].width, 540);
      EXPECT_EQ(out[0].height, 960);
    }
  }
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  // Going to the background is reported as a loss of focus, so the engine handles both through the
  // same event type.
  EXPECT_EQ(Feed(bg)[0].type, T::FocusLost);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Feed(quit)[0].type, T::Quit);
}

}  // namespace
