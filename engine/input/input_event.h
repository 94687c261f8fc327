#pragma once

#include <string>

namespace engine {

// Keys, numbered like printable ASCII where there is a character (letters are lower case).
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 0x1000, DownArrow, LeftArrow, RightArrow,
  F1 = 0x1100, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 0x1200, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};

// One flat event from the platform (or a test script). Positions are pixels with the origin at
// the bottom-left of the window and y up.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    FocusLost,
    FocusGained,
    Resize,
    Quit,
  };
  Type type = Type::PointerMove;
  float x = 0.0f;
  float y = 0.0f;
  int button = 0;    // pointer events: 0 primary, 1 secondary, 2 middle
  int fingerId = 0;  // touch events
  KeyCode key = KeyCode::None;
  std::string text;  // Text events
  int width = 0;     // Resize events
  int height = 0;
};

}  // namespace engine
