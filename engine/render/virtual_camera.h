#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {

// A camera pose the CameraBrain can make live. The live one is the enabled, active virtual
// camera of highest priority; among equals, the one activated (enabled) most recently.
// Without follow/lookAt the pose is this object's own transform.
class VirtualCamera : public Component {
 public:
  VirtualCamera();
  ~VirtualCamera() override;

  int priority = 10;
  // Optional targets: follow places the camera at follow's position + followOffset (world
  // space); lookAt turns it towards lookAt's position.
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset{0.0f};
  // Vertical field of view in degrees given to the camera while live.
  float fieldOfView = 60.0f;

  // The pose this camera asks for now.
  Vec3 position() const;
  Quat rotation() const;

  // Makes this one the most recent among cameras of equal priority.
  void MoveToTopOfPrioritySubqueue();
  std::uint64_t activationStamp() const { return stamp_; }

  // Enabled, active virtual cameras, in no particular order.
  static std::vector<VirtualCamera*> active();
  // The one that should be live now, or null.
  static VirtualCamera* HighestPriority();

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;

 private:
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
