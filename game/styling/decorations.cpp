/*
 * Switches a room's decoration objects off and on, level by level, and plays the newest level as a
 * timed camera sequence. UpdateDecorations replays the list from level 0, so a later level can
 * hide what an earlier one showed, and hands the level to be showcased to the Showcase coroutine.
 * Showcase looks through the level's camera, waits, reveals the objects and returns to originCam.
 */
#include "game/styling/decorations.h"

#include <glm/geometric.hpp>

#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/utility.h"

namespace game {

using namespace engine;

namespace {
void SetActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* g = object.get()) g->SetActive(on);
}
}  // namespace

void Decorations::UpdateDecorations(int index, bool showSparkle) {
  // With 5 levels, index 2 applies levels 0 to 2. Index 7 applies 0 to 4, and as i never equals 7,
  // no showcase starts.
  for (int i = 0; i <= index && i < DecorationsCount(); ++i) {
    const Decoration& d = decorationList[size_t(i)];
    // Hiding comes first, so an object in both lists ends up shown. For a showcased level the old
    // objects go at once, while the new ones wait for the coroutine.
    for (const auto& object : d.objectsToHide) SetActive(object, false);
    for (const auto& object : d.objectsToShow) {
      if (i == index && showSparkle) {
        // Restarted per object, so exactly one showcase is left running.
        StopAllCoroutines();
        StartCoroutine(Showcase(index));
      } else {
        SetActive(object, true);
        if (orbitEnable) orbitEnable(true);
      }
    }
  }
}

bool Decorations::CamAnglesDiffer(const VirtualCamera& cam) const {
  const VirtualCamera* origin = originCam.get();
  if (!origin) return true;
  const Vec3 d = cam.transform().eulerAngles() - origin->transform().eulerAngles();
  // Compares squared lengths, so 1e-10 stands for a difference of 1e-5 in the angles. Position
  // plays no part.
  return glm::dot(d, d) >= 1e-10f;
}

void Decorations::SetButtonsBlocked(bool blocked) {
  if (CanvasGroup* group = buyButtons.get()) group->interactable = !blocked;
  SetActive(backButton, !blocked);
}

Routine Decorations::Showcase(int index) {
  if (index >= DecorationsCount()) co_return;
  // A copy: the list may be edited while the routine waits.
  const Decoration d = decorationList[size_t(index)];
  VirtualCamera* cam = d.cam.get();
  // Worked out once, before the cameras switch, because it decides both waits. When it is false
  // the routine runs to its end without pausing.
  const bool moves = cam && CamAnglesDiffer(*cam);
  if (cam) {
    if (orbitEnable) orbitEnable(false);
    Utility::SetVirtualCameraSolo(*cam);
    if (moves) {
      SetButtonsBlocked(true);
      co_await WaitForSeconds{1.0f};  // the camera blend
    }
  } else if (orbitSetup) {
    orbitSetup();
  }

  for (const auto& ref : d.objectsToShow) {
    GameObject* object = ref.get();
    if (!object) continue;
    object->SetActive(true);
    if (objectShownEffects) {
      GameObject& fx = Instantiate(objectShownEffects, &transform());
      fx.transform().SetPosition(object->transform().position());
      // The effect lives for two seconds, so it plays on past the one-second hold below.
      Destroy(fx, 2.0f);
    }
  }

  if (!d.cam) {
    if (orbitSetup) orbitSetup();
    SetButtonsBlocked(false);
    co_return;
  }
  // Holds the view on the new objects before the camera goes back.
  if (moves) co_await WaitForSeconds{1.0f};
  if (orbitReset) orbitReset();
  if (VirtualCamera* origin = originCam.get()) Utility::SetVirtualCameraSolo(*origin);
  SetButtonsBlocked(false);
}

}  // namespace game
