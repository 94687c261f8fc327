#pragma once

// Texture painting on meshes.
//
//   PaintSurface  the component on a painted object (next to its SkinnedMeshRenderer or
//                 MeshFilter + MeshRenderer): its ordered paint layers and the index of its
//                 triangles by surface position. The garment shaders draw the enabled layers
//                 over the base texture ("_BaseMap"/"_Texture") and the normal map ("_BumpMap").
//   PaintLayer    one paintable texture: SetEnabled, Clear, Fill, ReadBack.
//   SpherePainter a brush that paints every surface point within a world-space sphere.
//   DecalPainter  a brush that projects a picture along a direction onto the surface.
//   PaintEmitter  while enabled, paints with its brush where the line between its two points
//                 meets a collider (once per frame, or every `spacing` of movement).
//
// A garment's layers, by index: 0 print, 1 steam (a normal layer: paint a flat normal to
// smooth the creases), 2 colour. A tool step typically does
//
//   auto* surface = garment.GetComponent<PaintSurface>();
//   surface->layer(kColorLayer)->SetEnabled(true);
//   spray.SetTargetTexture(surface->layer(kColorLayer));   // a SpherePainter
//   spray.SetColor(Color::FromBytes(230, 60, 90));
//   emitter.brush = spray; emitter.SetEnabled(true);        // paints while the finger is down
//
// Painting is on the main thread. A stamp costs in proportion to the surface it covers: only the
// triangles near it are rasterised in uv space, and only the texels whose surface point is
// inside the brush are touched; the GPU gets just the changed rectangle at the next draw.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/paint/paint_layer.h"
#include "engine/paint/paint_stamp.h"
#include "engine/paint/surface_index.h"

namespace engine {

class Mesh;
class Material;
class Renderer;
struct RaycastHit;

inline constexpr int kPrintLayer = 0;
inline constexpr int kSteamLayer = 1;
inline constexpr int kColorLayer = 2;
// The shaders composite at most this many layers.
inline constexpr int kMaxPaintLayers = 4;
// Largest layer side (a 4096 RGBA layer is 64 MB on the CPU and twice that on the GPU).
inline constexpr int kMaxPaintLayerSize = 4096;

class PaintSurface : public Component {
 public:
  // The three garment layers (print, steam, colour) at `resolution` texels square; pixels are
  // made only when a layer is first painted. Replaces any layers there were.
  void CreateGarmentLayers(int resolution = 1024);
  // Appends a layer (up to kMaxPaintLayers; beyond that null and a log line). Sizes outside
  // 1..kMaxPaintLayerSize are clamped, with a log line.
  PaintLayer* AddLayer(PaintLayerKind kind, int width, int height);

  int layerCount() const { return int(layers_.size()); }
  // Null for an index out of range (with a log line).
  PaintLayer* layer(int index) const;
  // Shares the layer (brushes keep it as their target without owning the surface).
  std::shared_ptr<PaintLayer> sharedLayer(int index) const;

  // Applies one stamp to a layer of this surface. Returns how many texels changed.
  int Stamp(PaintLayer& layer, const PaintStamp& stamp);
  // Where a ray hit of this object's collider lies on the surface as drawn now: the hit's
  // triangle and barycentric coordinate on the current (morphed) mesh, or the hit point when
  // the hit does not name a triangle of this mesh.
  Vec3 SurfacePoint(const RaycastHit& hit);

  // Writes the layers into the renderer's first material (its own instance, made when a layer
  // first shows) when something changed, also after the material was replaced. Runs every
  // LateUpdate; painting and layer switches call it too, so a change shows in the same frame.
  void SyncMaterial();

  // How often the triangle index was built (tests check that it follows morphs only).
  int indexBuilds() const { return indexBuilds_; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  const Mesh* CurrentMesh();
  void RasterizeTriangle(std::uint32_t tri, const Mat4& toWorld, const PaintStamp& s, Image& img,
                         glm::ivec4& dirty, int& changed) const;

  std::vector<std::shared_ptr<PaintLayer>> layers_;
  SurfaceIndex index_;
  const Mesh* indexedMesh_ = nullptr;  // compared only
  std::uint64_t indexedMeshId_ = 0, indexedVersion_ = 0, indexedTopology_ = 0;
  int indexBuilds_ = 0;
  bool warnedNoUvs_ = false;
  std::vector<std::uint32_t> candidates_;

  // What SyncMaterial last wrote, to skip unchanged frames.
  const Material* syncedMaterial_ = nullptr;
  std::array<const Texture*, kMaxPaintLayers> syncedTextures_{};
  Vec4 syncedModes_{0.0f};
  bool synced_ = false;
};

}  // namespace engine
