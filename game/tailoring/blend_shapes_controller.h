#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace game {

// A stand-alone swipe control: holding the finger right of where it was pressed grows one blend
// shape, left of it the other; once both are full the control switches itself off and fires
// _onFinish.
class BlendShapesController : public engine::Component {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
  float _blendSpeed = 100.0f;  // weight per second
  int _rightIndex = 0, _leftIndex = 1;
  engine::Event<> _onFinish;
  engine::Vec3 _position{0.0f};

  void SwipeRight();
  void SwipeLeft();
  // Finishes when that blend shape is full.
  void Check(int index);

 protected:
  void Update() override;

 private:
  void Grow(int grow, int other);
};

}  // namespace game
