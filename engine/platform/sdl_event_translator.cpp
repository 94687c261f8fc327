/*
 * Turns SDL events into the engine's input events, appending at most one for each SDL event and
 * dropping those the engine has no use for. Mouse and touch positions are both brought to drawable
 * pixels with y up, using the sizes last given to SetSizes, so these must be current before
 * Translate runs. The finger table is the state carried from one event to the next: a touch enters
 * it on going down and leaves it on lifting.
 */
#include "engine/platform/sdl_event_translator.h"

#include <algorithm>

namespace engine {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
  // At least 1, because MouseX and MouseY divide by the window size, which may be reported as 0.
  windowW_ = std::max(windowWidth, 1);
  windowH_ = std::max(windowHeight, 1);
  drawableW_ = std::max(drawableWidth, 1);
  drawableH_ = std::max(drawableHeight, 1);
}

// Mouse positions are window points from the top-left; the engine wants drawable pixels from
// the bottom-left. A point maps to the bottom-left pixel of the block it covers, so the
// bottom-left point is (0, 0) at any DPI scale.
float SdlEventTranslator::MouseX(int x) const { return float(x) * float(drawableW_) / float(windowW_); }

// The -1 puts the bottom row at 0. With 600 points over 1200 pixels, y = 599 gives 0 and y = 0
// gives 599 * 2 = 1198.
float SdlEventTranslator::MouseY(int y) const {
  return float(windowH_ - 1 - y) * float(drawableH_) / float(windowH_);
}

// Returns the finger's id, or -1 for an unknown finger when allocate is false. Ids are reused:
// with 0 and 1 down, lifting 0 means the next new finger gets 0 while the other keeps 1.
int SdlEventTranslator::FingerId(SDL_FingerID finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Lowest free small id, like a phone's finger index.
  int id = 0;
  for (;; ++id) {
    bool used = false;
    for (auto& [k, v] : fingers_) used = used || v == id;
    if (!used) break;
  }
  fingers_[finger] = id;
  return id;
}

// The three range mappings need KeyCode to list its letters, digits and F1 to F12 without gaps and
// in SDL's order. Inserting a value inside one of those runs would shift the keys after it.
KeyCode SdlEventTranslator::MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    // Translate drops keys that come back as None, so a new key needs a case here before the
    // engine sees it.
    default: return KeyCode::None;
  }
}

namespace {
// SDL counts the middle button before the right one; here right is 1 and middle is 2, so the
// numbers can't simply be shifted. Other buttons give -1 and are dropped.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch itself is reported too
      const int b = ButtonIndex(e.button.button);
      if (b < 0) return;
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
      ev.button = b;
      ev.x = MouseX(e.button.x);
      ev.y = MouseY(e.button.y);
      out.push_back(ev);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      ev.type = T::PointerMove;
      ev.x = MouseX(e.motion.x);
      ev.y = MouseY(e.motion.y);
      out.push_back(ev);
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      ev.type = T::Wheel;
      // SDL negates the wheel values when it reports a flipped direction; multiplying by -1 gives
      // both settings the same sign.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      ev.x = e.wheel.preciseX * flip;
      ev.y = e.wheel.preciseY * flip;
      out.push_back(ev);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse itself is reported too
      const bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
      // Only a touch going down may claim an id, so a stray motion or lift can't leave an entry
      // behind in fingers_.
      const int id = FingerId(e.tfinger.fingerId, down);
      if (id < 0) return;  // motion or lift of a finger we never saw go down
      ev.type = down ? T::TouchDown : (up ? T::TouchUp : T::TouchMove);
      ev.fingerId = id;
      // Touch coordinates are 0..1 of the window, y down.
      ev.x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * float(drawableW_);
      // Turned over to y up: a touch at 0.25 on a drawable 1000 pixels high gives 750.
      ev.y = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * float(drawableH_);
      // Frees the id for the next finger. The lift event already holds its own copy, so it still
      // goes out with the right id.
      if (up) fingers_.erase(e.tfinger.fingerId);
      out.push_back(ev);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys stay held; repeats are not new presses
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k == KeyCode::None) return;
      ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      ev.key = k;
      out.push_back(ev);
      return;
    }
    case SDL_TEXTINPUT:
      ev.type = T::Text;
      ev.text = e.text.text;
      out.push_back(ev);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = T::FocusGained;
          out.push_back(ev);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev.type = T::FocusLost;
          out.push_back(ev);
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ev.type = T::Resize;
          // Takes the stored sizes, not those in the SDL event, which are in window points.
          // Application::PumpEvents calls UpdateSizes before Translate so that these are already
          // the new ones.
          ev.width = drawableW_;
          ev.height = drawableH_;
          out.push_back(ev);
          return;
        case SDL_WINDOWEVENT_CLOSE:
          // Closing the window asks for the same Quit as SDL_QUIT; if both arrive, PumpEvents just
          // sets its flag twice.
          ev.type = T::Quit;
          out.push_back(ev);
          return;
        default: return;
      }
    // A phone sends the game to the background: treat it as losing focus.
    case SDL_APP_WILLENTERBACKGROUND:
      ev.type = T::FocusLost;
      out.push_back(ev);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      ev.type = T::FocusGained;
      out.push_back(ev);
      return;
    case SDL_QUIT:
      ev.type = T::Quit;
      out.push_back(ev);
      return;
    default: return;
  }
}

}  // namespace engine
