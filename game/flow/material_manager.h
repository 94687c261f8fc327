#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// Switches a look by index: either one child of each parent is shown, or the renderers share
// one material of the list.
class MaterialManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
  std::vector<std::shared_ptr<engine::Material>> _materials;
  std::vector<engine::Ref<engine::Transform>> _parents;

  // Bound to UI buttons. With parents, shows child `index` alone in each; otherwise gives every
  // renderer material `index`. An index out of range changes nothing and is logged.
  void SetMaterial(int index);
};

}  // namespace game
