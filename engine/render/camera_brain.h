#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/virtual_camera.h"

namespace engine {

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

// Drives the Camera on its object from the virtual cameras: every LateUpdate it poses the camera
// as the live virtual camera asks (see VirtualCamera). When the live camera changes, the pose
// and field of view blend from where the camera was to the new one over defaultBlend seconds
// (ease in-out); a change during a blend starts from the pose reached so far. The first live
// camera, and the Cut style, take over at once.
class CameraBrain : public Component {
 public:
  float defaultBlend = 1.0f;
  CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
  // Blends run on unscaled time when set, so a paused game still finishes them.
  bool ignoreTimeScale = false;

  bool isBlending() const { return blending_; }
  // The live virtual camera (null when none).
  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  // 0..1 through the running blend (1 when not blending).
  float blendProgress() const;

  // Raised when the live camera changes: (new, previous); either may be null.
  Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  // Evaluates now (the engine calls it every LateUpdate); dt in seconds.
  void UpdateBrain(float dt);

  std::unique_ptr<Component> Clone() const override;

 protected:
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float blendTime_ = 0.0f;
  float blendDuration_ = 0.0f;
  Vec3 fromPosition_{0.0f};
  Quat fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60.0f;
  bool hadLive_ = false;
};

}  // namespace engine
