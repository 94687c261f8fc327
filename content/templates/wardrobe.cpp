// Garment objects and fabrics for the templates, from the procedural art.

#include "content/art/fabrics.h"
#include "content/art/garments.h"
#include "content/templates/templates.h"
#include "engine/paint/mesh_deformer.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace content {

using namespace engine;

GameObject& MakeGarment(const std::string& name, Transform& parent, bool onHanger) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& renderer = g.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(onHanger ? HangerGarmentMesh(name) : GarmentMesh(name));
  renderer.SetSharedMaterial(FabricMaterial("Cotton_White"));
  if (!onHanger) {
    // Worn garments are what the tools work on: paint layers (print, steam, colour; their
    // pixels are made only when first painted), a collider that follows the blend shapes, for
    // the tools' ray casts, and a deformer for the smoothing iron (it copies the mesh only when
    // first pressed).
    g.AddComponent<PaintSurface>().CreateGarmentLayers(kGarmentPaintResolution);
    g.AddComponent<MeshCollider>();
    g.AddComponent<MeshDeformer>();
  }
  return g;
}

std::shared_ptr<Material> FabricByName(const std::string& name) { return FabricMaterial(name); }

}  // namespace content
