// The canvas's vertex lists: graphics rebuild their own meshes when their state changed, and the
// batch is put together again only when a mesh, a placement, a clip or a tint changed.

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

void Canvas::UpdateBatch() {
  const MeshContext context{std::max(scaleFactor, 1e-4f), referencePixelsPerUnit};
  std::vector<BatchKey> keys;
  keys.reserve(items_.size());
  for (const Item& item : items_) {
    Graphic* g = item.graphic.get();
    if (!g) continue;
    if (g->UpdateMesh(item.rect, context)) ++stats_.meshRebuilds;
    BatchKey k;
    k.graphic = g->GetInstanceID();
    k.meshVersion = g->meshVersion();
    k.matrix = item.matrix;
    k.clip = item.clip;
    k.multiply = g->tint();
    k.multiply.a *= item.alpha;
    k.visible = item.visible;
    keys.push_back(k);
  }
  if (keys == keys_) return;
  keys_ = std::move(keys);
  RebuildBatch();
}

void Canvas::RebuildBatch() {
  ++stats_.batchRebuilds;
  batch_.Clear();
  size_t k = 0;
  for (const Item& item : items_) {
    Graphic* g = item.graphic.get();
    if (!g) continue;
    const BatchKey& key = keys_[k++];
    const UIMesh& mesh = g->mesh();
    if (!key.visible || key.multiply.a <= 0.0f || mesh.empty()) continue;

    const auto& verts = mesh.vertices();
    if (item.clip) {
      // Whole graphics outside their clip are left out (long scroll lists).
      Vec2 lo(1e30f), hi(-1e30f);
      for (const Vertex2D& v : verts) {
        const Vec4 p = item.matrix * Vec4(v.position, 0.0f, 1.0f);
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
      }
      if (!Overlaps({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, *item.clip)) continue;
    }
    Vec2 snap(0.0f);
    if (g->snapToPixels()) {
      // Glyphs sit on whole pixels relative to the rect's top-left; put that corner on one too.
      const Vec4 p = item.matrix * Vec4(item.rect.xMin(), item.rect.yMax(), 0.0f, 1.0f);
      snap = Vec2(std::round(p.x) - p.x, std::round(p.y) - p.y);
    }
    const Color mul = key.multiply;
    const auto base = std::uint32_t(batch_.vertices.size());
    for (const Vertex2D& v : verts) {
      const Vec4 p = item.matrix * Vec4(v.position, 0.0f, 1.0f);
      batch_.vertices.push_back(Vertex2D{
          Vec2(p.x, p.y) + snap, v.uv,
          Color(v.color.r * mul.r, v.color.g * mul.g, v.color.b * mul.b, v.color.a * mul.a)});
    }
    const auto& idx = mesh.indices();
    for (const UIMesh::Section& s : mesh.sections()) {
      UIBatch::Command* cmd = batch_.commands.empty() ? nullptr : &batch_.commands.back();
      if (!cmd || cmd->texture != s.texture || cmd->clip != item.clip) {
        UIBatch::Command c;
        c.texture = s.texture;
        c.clip = item.clip;
        c.firstVertex = base;
        c.firstIndex = std::uint32_t(batch_.indices.size());
        batch_.commands.push_back(c);
        cmd = &batch_.commands.back();
      }
      const std::uint32_t offset = base - cmd->firstVertex;
      for (std::uint32_t i = 0; i < s.indexCount; ++i)
        batch_.indices.push_back(idx[s.firstIndex + i] + offset);
      cmd->indexCount += s.indexCount;
      cmd->vertexCount = std::uint32_t(batch_.vertices.size()) - cmd->firstVertex;
    }
  }
}

}  // namespace engine
