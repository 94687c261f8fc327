#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class VirtualCamera;
}

namespace game {

// Camera-solo and child-activation helpers shared by the sequencers.
class Utility : public engine::Component {
 public:
  static inline engine::Ref<Utility> instance;

  // Every virtual camera in the scene gets priority 10, the given one 11, so it becomes live.
  static void SetVirtualCameraSolo(engine::VirtualCamera& camera);
  // Among the children of `parent`, the one at `index` gets priority 11, the others 10; a child
  // without a virtual camera is logged.
  static void ChangeVirtualCamera(engine::GameObject& parent, int index);
  // Shows child `index` and hides every other child.
  static void DeactivateChildrenExceptIndex(engine::Transform& parent, int index);

 protected:
  void Awake() override { instance = this; }
};

}  // namespace game
