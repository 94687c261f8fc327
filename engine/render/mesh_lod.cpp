/*
 * Builds smaller index lists for a mesh with meshoptimizer, one level per goal, and leaves the
 * vertices untouched. Each goal starts again from the full sub-meshes, not from the level before,
 * and the kept levels reach the mesh together at the end.
 */
#include "engine/render/mesh_lod.h"

#include <meshoptimizer.h>

#include <vector>

namespace engine {

int GenerateLods(Mesh& mesh, std::span<const LodGoal> goals) {
  const auto& vertices = mesh.vertices();
  std::vector<MeshLod> lods;
  if (vertices.empty() || mesh.triangles().empty()) {
    mesh.SetLods({});
    return 0;
  }
  const float* positions = &vertices[0].x;
  std::size_t previousCount = mesh.triangles().size();
  for (const LodGoal& goal : goals) {
    MeshLod lod;
    lod.screenHeight = goal.screenHeight;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const SubMesh& full = mesh.GetSubMesh(s);
      const std::uint32_t* source = mesh.triangles().data() + full.indexStart;
      const std::size_t count = std::size_t(full.indexCount);
      // Counts whole triangles, so the target stays a multiple of 3: 99 indices at a share of 0.5
      // give 16 triangles, or 48 indices.
      const std::size_t target = std::size_t(double(count / 3) * double(goal.triangleShare)) * 3;
      std::vector<std::uint32_t> out(count);
      std::size_t kept = count;
      if (count >= 3)
        kept = meshopt_simplify(out.data(), source, count, positions, vertices.size(), sizeof(Vec3), target,
                                goal.maxError, 0, nullptr);
      // A sub-mesh the simplifier cannot shrink, or would erase, keeps its own triangles.
      if (kept == 0 || kept >= count) {
        out.assign(source, source + count);
        kept = count;
      }
      // Fewer triangles touch fewer cached vertices when reordered for the vertex cache.
      meshopt_optimizeVertexCache(out.data(), out.data(), kept, vertices.size());
      lod.subMeshes.push_back(SubMesh{int(lod.indices.size()), int(kept)});
      lod.indices.insert(lod.indices.end(), out.begin(), out.begin() + long(kept));
    }
    // After a level of 3000 indices, one of 2400 is kept and one of 2403 is skipped.
    if (lod.indices.size() * 5 > previousCount * 4) continue;
    previousCount = lod.indices.size();
    lods.push_back(std::move(lod));
  }
  mesh.SetLods(std::move(lods));
  return int(mesh.lods().size());
}

}  // namespace engine
