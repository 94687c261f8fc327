/*
 * Selects one camera or child among many by giving it the higher priority or the only active
 * state.
 */
#include "game/flow/utility.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/virtual_camera.h"

namespace game {

using namespace engine;

void Utility::SetVirtualCameraSolo(VirtualCamera& camera) {
  for (VirtualCamera* vc : FindObjectsOfType<VirtualCamera>(true)) vc->priority = 10;
  // Must follow the loop, which lowers this camera to 10 as well.
  camera.priority = 11;
}

void Utility::ChangeVirtualCamera(GameObject& parent, int index) {
  Transform& t = parent.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    auto* vc = t.GetChild(i).GetComponent<VirtualCamera>();
    if (!vc) {
      Log(t.GetChild(i).gameObject().name + " has no virtual camera");
      continue;
    }
    // An index matching no child leaves all these cameras level at 10.
    vc->priority = i == index ? 11 : 10;
  }
}

void Utility::DeactivateChildrenExceptIndex(Transform& parent, int index) {
  // An index out of range hides every child.
  for (int i = 0; i < parent.childCount(); ++i) parent.GetChild(i).gameObject().SetActive(i == index);
}

}  // namespace game
