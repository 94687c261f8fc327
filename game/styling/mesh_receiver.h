#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class MeshDeformer;
}

namespace game {

// Passes a deforming force on to the mesh deformer of its object (or the one it is given): the
// force is the deformer's reach in world units, `springForce` the share of the way to the
// target each push moves.
class MeshReceiver : public engine::Component {
 public:
  engine::Ref<engine::MeshDeformer> meshDeformer;
  float springForce = 0.2f;

  void AddDeformingForce(float x, float y, float z, float force);

 protected:
  void Awake() override;
};

}  // namespace game
