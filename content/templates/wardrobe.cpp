// Garment objects and fabrics for the templates, from the procedural art.

#include "content/art/fabrics.h"
#include "content/art/garments.h"
#include "content/templates/templates.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace content {

using namespace engine;

GameObject& MakeGarment(const std::string& name, Transform& parent, bool onHanger) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& renderer = g.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(onHanger ? HangerGarmentMesh(name) : GarmentMesh(name));
  renderer.SetSharedMaterial(FabricMaterial("Cotton_White"));
  return g;
}

std::shared_ptr<Material> FabricByName(const std::string& name) { return FabricMaterial(name); }

}  // namespace content
