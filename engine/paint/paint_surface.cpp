/*
 * Keeps the ordered paint layers of an object, maps ray hits onto its mesh as drawn, and passes
 * the visible layers to the renderer's material. A layer's position in the list is also its index
 * and its shader slot, so the order of AddLayer calls matters. SyncMaterial compares the layers
 * and the material with what it last wrote and returns early when nothing differs, which makes it
 * cheap to call after each change and in every LateUpdate.
 */
#include "engine/paint/paint_surface.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {
// Shader inputs: "_PaintLayer0".."_PaintLayer3" and, per layer, 0 off, 1 colour, 2 normal.
constexpr const char* kLayerProperty[kMaxPaintLayers] = {"_PaintLayer0", "_PaintLayer1",
                                                         "_PaintLayer2", "_PaintLayer3"};
constexpr const char* kModesProperty = "_PaintLayerModes";
}  // namespace

void PaintSurface::CreateGarmentLayers(int resolution) {
  // Emptying the list first makes the new indices start at 0, as kPrintLayer, kSteamLayer and
  // kColorLayer expect.
  layers_.clear();
  AddLayer(PaintLayerKind::Albedo, resolution, resolution);  // print
  AddLayer(PaintLayerKind::Normal, resolution, resolution);  // steam
  AddLayer(PaintLayerKind::Albedo, resolution, resolution);  // colour
}

PaintLayer* PaintSurface::AddLayer(PaintLayerKind kind, int width, int height) {
  if (int(layers_.size()) >= kMaxPaintLayers) {
    Log("PaintSurface on " + name() + ": at most " + std::to_string(kMaxPaintLayers) + " layers");
    return nullptr;
  }
  if (width < 1 || height < 1 || width > kMaxPaintLayerSize || height > kMaxPaintLayerSize) {
    Log("PaintSurface on " + name() + ": layer size " + std::to_string(width) + "x" +
        std::to_string(height) + " out of range, using " +
        std::to_string(std::clamp(width, 1, kMaxPaintLayerSize)) + "x" +
        std::to_string(std::clamp(height, 1, kMaxPaintLayerSize)));
    // A bad size still yields a layer, unlike a full list: 5000x0 becomes 4096x1.
    width = std::clamp(width, 1, kMaxPaintLayerSize);
    height = std::clamp(height, 1, kMaxPaintLayerSize);
  }
  layers_.push_back(std::make_shared<PaintLayer>(*this, int(layers_.size()), kind, width, height));
  return layers_.back().get();
}

PaintLayer* PaintSurface::layer(int index) const {
  if (index < 0 || index >= int(layers_.size())) {
    Log("PaintSurface on " + name() + ": no layer " + std::to_string(index));
    return nullptr;
  }
  return layers_[size_t(index)].get();
}

std::shared_ptr<PaintLayer> PaintSurface::sharedLayer(int index) const {
  // layer() does the range check and the logging, so the direct indexing is reached only with a
  // valid index.
  return layer(index) ? layers_[size_t(index)] : nullptr;
}

const Mesh* PaintSurface::CurrentMesh() {
  if (auto* skin = GetComponent<SkinnedMeshRenderer>(); skin && skin->sharedMesh())
    return skin->bakedMesh();
  if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh)
    return filter->sharedMesh.get();
  return nullptr;
}

Vec3 PaintSurface::SurfacePoint(const RaycastHit& hit) {
  const Mesh* mesh = CurrentMesh();
  // The triangle index means this mesh only when the hit collider is our own mesh collider
  // built from the drawn mesh (not from a separate collision mesh).
  auto* collider = dynamic_cast<MeshCollider*>(hit.collider);
  // Each condition guards the lookup below: a child's collider, another collider type or an index
  // past the last triangle would pick the wrong vertices or read out of bounds.
  if (!mesh || !collider || &collider->gameObject() != &gameObject() || hit.triangleIndex < 0 ||
      hit.triangleIndex >= mesh->triangleCount())
    return hit.point;
  // A collider without a mesh of its own is taken to follow the drawn one. With a mesh set, it
  // must be the one this object renders, and a skinned renderer takes precedence over a filter, as
  // in CurrentMesh.
  if (collider->sharedMesh) {
    auto* skin = GetComponent<SkinnedMeshRenderer>();
    auto* filter = GetComponent<MeshFilter>();
    const bool same = (skin && skin->sharedMesh() == collider->sharedMesh) ||
                      (!skin && filter && filter->sharedMesh == collider->sharedMesh);
    if (!same) return hit.point;
  }
  const auto& tris = mesh->triangles();
  const auto& v = mesh->vertices();
  const size_t base = size_t(hit.triangleIndex) * 3;
  const Vec3& b = hit.barycentricCoordinate;
  // The weights apply to the triangle's corners in index order, so triangle 4 reads entries 12, 13
  // and 14. The result is in object space until the matrix moves it to the world.
  const Vec3 local = v[tris[base]] * b.x + v[tris[base + 1]] * b.y + v[tris[base + 2]] * b.z;
  return Vec3(transform().localToWorldMatrix() * Vec4(local, 1.0f));
}

void PaintSurface::LateUpdate() {
  SyncMaterial();
}

void PaintSurface::OnDestroy() {
  // A layer that a brush still shares lives on after this, but its surface() becomes null and the
  // brush then paints nothing.
  layers_.clear();
}

void PaintSurface::SyncMaterial() {
  auto* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  Vec4 modes(0.0f);
  std::array<const Texture*, kMaxPaintLayers> textures{};
  for (size_t i = 0; i < layers_.size(); ++i) {
    const PaintLayer& l = *layers_[i];
    if (!l.enabled() || !l.hasPaint()) continue;
    // With print and colour showing and steam switched off, modes is (1, 0, 1, 0).
    modes[int(i)] = l.kind() == PaintLayerKind::Albedo ? 1.0f : 2.0f;
    textures[i] = l.texture().get();
  }
  // Until something shows, the renderer keeps drawing its shared material untouched.
  if (!synced_ && modes == Vec4(0.0f)) return;
  const Material* current = renderer->sharedMaterial().get();
  // Comparing the material pointer catches a replaced material, which would lack the layers. New
  // paint in the same texture changes none of these values, so it needs no rewrite here.
  if (synced_ && current == syncedMaterial_ && modes == syncedModes_ && textures == syncedTextures_)
    return;
  std::shared_ptr<Material> m = renderer->material();
  // Goes over all the slots, not just the existing layers, so one that was disabled, cleared or
  // removed lets go of its old texture.
  for (size_t i = 0; i < size_t(kMaxPaintLayers); ++i)
    m->SetTexture(kLayerProperty[i],
                  i < layers_.size() && textures[i] ? layers_[i]->texture() : nullptr);
  m->SetVector(kModesProperty, modes);
  // Remembers the instance just written, so the next call finds it as the current material and can
  // skip.
  syncedMaterial_ = m.get();
  syncedModes_ = modes;
  syncedTextures_ = textures;
  synced_ = true;
}

}  // namespace engine
