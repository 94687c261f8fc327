/*
 * A non-empty _parents list selects child switching and the materials are then ignored; otherwise
 * one material from the list goes to each live renderer.
 */
#include "game/flow/material_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/services/utils.h"

namespace game {

using namespace engine;

void MaterialManager::SetMaterial(int index) {
  if (!_parents.empty()) {
    for (const Ref<Transform>& parentRef : _parents) {
      Transform* parent = parentRef.get();
      if (!parent) continue;
      // The index is checked against each parent separately: index 2 works under a parent with
      // three children, while one with two is logged and skipped.
      if (index < 0 || index >= parent->childCount()) {
        Log("MaterialManager " + name() + ": no child " + std::to_string(index) + " under " +
            parent->gameObject().name);
        continue;
      }
      Utils::SetChildVisible(parent->GetChild(index), true);
    }
    return;
  }
  // An empty material slot is refused like an index out of range.
  if (index < 0 || index >= int(_materials.size()) || !_materials[size_t(index)]) {
    Log("MaterialManager " + name() + ": no material " + std::to_string(index));
    return;
  }
  for (const Ref<MeshRenderer>& r : _meshRenderers)
    if (MeshRenderer* renderer = r.get()) renderer->SetSharedMaterial(_materials[size_t(index)]);
}

}  // namespace game
