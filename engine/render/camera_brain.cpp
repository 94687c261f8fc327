#include "engine/render/camera_brain.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

float CameraBrain::blendProgress() const {
  if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
  return Mathf::Clamp01(blendTime_ / blendDuration_);
}

void CameraBrain::LateUpdate() { UpdateBrain(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void CameraBrain::UpdateBrain(float dt) {
  Camera* cam = GetComponent<Camera>();
  Transform& t = transform();
  VirtualCamera* next = VirtualCamera::HighestPriority();
  VirtualCamera* previous = live_.get();

  if (next != previous) {
    // A blend starts from wherever the camera is now, so a change mid-blend stays smooth.
    const bool cut = !hadLive_ || blendStyle == CameraBlendStyle::Cut || defaultBlend <= 0.0f ||
                     next == nullptr;
    fromPosition_ = t.position();
    fromRotation_ = t.rotation();
    fromFov_ = cam ? cam->fieldOfView : (previous ? previous->fieldOfView : 60.0f);
    blending_ = !cut;
    blendTime_ = 0.0f;
    blendDuration_ = defaultBlend;
    live_ = next;
    if (next) hadLive_ = true;
    cameraActivated.Invoke(next, previous);
    // The camera activation handlers may have changed things; read the live one again.
    next = live_.get();
  } else if (blending_) {
    blendTime_ += dt;
  }

  if (!next) {
    blending_ = false;
    return;
  }
  const Vec3 toPos = next->position();
  const Quat toRot = next->rotation();
  const float toFov = next->fieldOfView;
  // Frame times summed in floats fall a hair short of the duration; that counts as done.
  if (blending_ && blendTime_ >= blendDuration_ - 1e-4f) blending_ = false;
  if (!blending_) {
    t.SetPositionAndRotation(toPos, toRot);
    if (cam) cam->fieldOfView = toFov;
    return;
  }
  float k = Mathf::Clamp01(blendTime_ / blendDuration_);
  if (blendStyle == CameraBlendStyle::EaseInOut) k = Mathf::SmoothStep(0.0f, 1.0f, k);
  t.SetPositionAndRotation(LerpUnclamped(fromPosition_, toPos, k), Slerp(fromRotation_, toRot, k));
  if (cam) cam->fieldOfView = Mathf::LerpUnclamped(fromFov_, toFov, k);
}

std::unique_ptr<Component> CameraBrain::Clone() const {
  auto c = std::make_unique<CameraBrain>();
  c->defaultBlend = defaultBlend;
  c->blendStyle = blendStyle;
  c->ignoreTimeScale = ignoreTimeScale;
  return c;
}

}  // namespace engine
