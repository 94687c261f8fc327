#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gpu_resource.h"

namespace engine {

// A range of the index buffer drawn with one material (material i draws sub-mesh i).
struct SubMesh {
  int indexStart = 0;
  int indexCount = 0;
};

// A coarser set of triangles over the same vertices, drawn instead of the full set while the
// mesh covers less than `screenHeight` of the view's height (see GenerateLods). Sharing the
// vertices keeps blend shapes, uvs and in-place vertex edits valid for every level.
struct MeshLod {
  float screenHeight = 0.0f;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;  // ranges of `indices`, one per sub-mesh of the mesh
};

// One blend shape: per-vertex offsets reached at full weight (100). Normal and tangent deltas may
// be empty (then the base normals are kept while morphing).
struct BlendShape {
  std::string name;
  std::vector<Vec3> deltaVertices;
  std::vector<Vec3> deltaNormals;
  std::vector<Vec3> deltaTangents;
};

// Triangle geometry with optional blend shapes, all on the CPU. Meshes are shared through
// shared_ptr (a MeshFilter's sharedMesh); the render backend uploads them lazily and re-uploads
// whenever `version` has changed. Every mutating call bumps `version`; code that edits the arrays
// in place through the mutable accessors calls MarkModified() afterwards.
//
// Winding: front faces are clockwise seen from the front (left-handed world), so a quad facing
// -Z (towards a camera at -Z looking along +Z) is {0,1,2, 0,2,3} for the corners
// bottom-left, top-left, top-right, bottom-right.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  // A copy has its own identity and version and uploads afresh.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;

  // --- vertices (all per-vertex arrays are either empty or vertexCount() long) ---
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  // xyz tangent, w = bitangent sign.
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }

  // Setting vertices with a different count clears the per-vertex arrays that no longer match.
  void SetVertices(std::vector<Vec3> v);
  void SetNormals(std::vector<Vec3> n);
  void SetTangents(std::vector<Vec4> t);
  void SetUVs(std::vector<Vec2> uv);
  void SetColors(std::vector<Color> c);

  // In-place editing; call MarkModified() when done (bounds are not recomputed).
  std::vector<Vec3>& mutableVertices() { return vertices_; }
  std::vector<Vec3>& mutableNormals() { return normals_; }

  // --- indices (triangle lists) ---
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  const SubMesh& GetSubMesh(int index) const;
  // All indices, sub-meshes one after another.
  const std::vector<std::uint32_t>& triangles() const { return indices_; }
  // Indices of one sub-mesh (a copy); out of range gives an empty list.
  std::vector<std::uint32_t> GetTriangles(int subMesh) const;
  // One sub-mesh holding all the triangles. Indices out of range are dropped with a log line.
  void SetTriangles(std::vector<std::uint32_t> indices);
  // Replaces (or appends, when subMesh == subMeshCount()) one sub-mesh's triangles.
  void SetTriangles(std::span<const std::uint32_t> indices, int subMesh);
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  // --- levels of detail (for drawing only; triangles() stays the full set) ---
  // Ordered by falling screenHeight. Changing the indices or the vertex count drops them.
  const std::vector<MeshLod>& lods() const { return lods_; }
  // Replaces the levels. A level with the wrong sub-mesh count, ranges outside its indices,
  // indices out of range or a screenHeight out of order is refused (log line) with the rest.
  void SetLods(std::vector<MeshLod> lods);
  // The level to draw at that share of the view's height: 0 for the full mesh, k for lods()[k-1].
  int LodFor(float screenHeight) const;
  // A sub-mesh's range in the level's indices (level 0: the mesh's own sub-mesh).
  const SubMesh& GetLodSubMesh(int lod, int subMesh) const;
  // Where a level's indices start when the full set and all levels are laid end to end.
  int LodIndexOffset(int lod) const;

  // --- blend shapes ---
  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // -1 when there is no blend shape of that name.
  int GetBlendShapeIndex(std::string_view shapeName) const;
  // Empty for an index out of range.
  std::string GetBlendShapeName(int index) const;
  const BlendShape* GetBlendShape(int index) const;
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  // Adds a shape; deltas must be vertexCount() long (normal/tangent deltas may be empty;
  // all-zero ones are stored empty).
  // A mismatch is refused with a log line and returns -1; otherwise the new index.
  int AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices,
                    std::vector<Vec3> deltaNormals = {}, std::vector<Vec3> deltaTangents = {});
  void ClearBlendShapes();

  // --- derived data ---
  // Local-space box around the vertices; kept current by SetVertices and RecalculateBounds.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  // Tangents from the uvs (needs normals and uvs; otherwise (1,0,0,1)).
  void RecalculateTangents();
  void Clear();

  // Bumps on every change of any kind.
  std::uint64_t version() const { return version_; }
  // Bumps only when the layout changes (vertex count, indices, uvs, tangents, colours), so a
  // backend can re-upload just positions and normals for a morph.
  std::uint64_t topologyVersion() const { return topologyVersion_; }
  // After in-place edits: bumps version (topology too when asked).
  void MarkModified(bool topologyChanged = false);

  // Unique for the life of the process.
  std::uint64_t id() const { return id_; }

  // Backend cache; not for game code.
  GpuSlot& gpu() const { return gpu_; }

 private:
  void BumpTopology();

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> tangents_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  std::vector<BlendShape> blendShapes_;
  std::vector<MeshLod> lods_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  std::uint64_t topologyVersion_ = 1;
  std::uint64_t id_ = NextId();
  mutable GpuSlot gpu_;

  static std::uint64_t NextId();
};

// Morphs `base` by blend-shape weights (0..100, clamped): out = base + sum(w/100 * delta).
// Positions and normals only (tangents keep the base); weights beyond the shape count are
// ignored. Normals are renormalised; a mesh without normals leaves outNormals empty.
void ApplyBlendShapes(const Mesh& base, std::span<const float> weights, std::vector<Vec3>& outVertices,
                      std::vector<Vec3>& outNormals);

}  // namespace engine
