#include "game/flow/take_camera.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

using namespace engine;

namespace {
engine::Camera* FindCanvasCamera() {
  GameObject* holder = GameObject::Find("CanvasCamera");
  return holder ? holder->GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

void TakeCamera::Start() {
  Camera = FindCanvasCamera();
  if (!Camera) Log("TakeCamera: no camera on an object named CanvasCamera");
}

void TakeCamera::ChangeCanvasMode() {
  engine::Canvas* c = canvas.get();
  if (!c) {
    Log("TakeCamera: no canvas to switch");
    return;
  }
  // The effect camera may have been shown only after this started.
  if (!Camera) Camera = FindCanvasCamera();
  // Without the effect camera the canvas would only lose its overlay; keep it as it is.
  if (!Camera) {
    Log("TakeCamera: no canvas camera, the canvas stays on the overlay");
    return;
  }
  c->renderMode = RenderMode::ScreenSpaceCamera;
  c->worldCamera = Camera;
  // A second effect within the window keeps the camera for its own full time.
  CancelInvoke("ChangeBackToOverlap");
  Invoke("ChangeBackToOverlap", kCameraSeconds, [this] { ChangeBackToOverlap(); });
}

void TakeCamera::ChangeBackToOverlap() {
  CancelInvoke("ChangeBackToOverlap");
  if (engine::Canvas* c = canvas.get()) c->renderMode = RenderMode::ScreenSpaceOverlay;
}

}  // namespace game
