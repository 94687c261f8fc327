#pragma once

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace publisher {

// A thin advertisement strip along the bottom of the screen on its own canvas, kept across scene
// loads. Only the strip takes the pointer; the rest of the screen stays the game's.
class Banner {
 public:
  static constexpr float kHeight = 110.0f;  // canvas units

  // Builds the objects in the current engine.
  Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  bool alive() const { return bool(root_); }
  engine::GameObject* root() const { return root_.get(); }
  engine::GameObject* strip() const { return strip_.get(); }
  // Destroys the objects (end of frame) if they still exist; the caller makes sure their engine
  // is the current one.
  void Dispose();

 private:
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> strip_;
};

}  // namespace publisher
