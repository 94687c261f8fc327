#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// Turns SDL events into the engine's flat input events. Positions become drawable pixels with
// the origin at the bottom-left and y up (mouse events arrive in window points, touches in
// 0..1 of the window). A touch that SDL also reports as a mouse event (or a mouse that it also
// reports as a touch) counts once: the synthesized copy is dropped.
class SdlEventTranslator {
 public:
  // Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Appends the events `e` stands for (none for events the engine does not use).
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  // The engine's key for an SDL key, None when it has none.
  static KeyCode MapKey(SDL_Keycode key);

  // Fingers currently down (SDL finger ids are mapped to small ids, lowest free first).
  int activeFingers() const { return static_cast<int>(fingers_.size()); }

 private:
  float MouseX(int x) const;
  float MouseY(int y) const;
  int FingerId(SDL_FingerID finger, bool allocate);

  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
