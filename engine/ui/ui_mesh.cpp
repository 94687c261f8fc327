/*
 * Collects the vertices and indices of UI graphics and replays finished batches into a 2D batch.
 * AddQuad goes through AddVertex and AddTriangle, and AddTriangle asks Current for a section that
 * matches the texture set last. SetTexture therefore has to come before the triangles it is meant
 * for.
 */
#include "engine/ui/ui_mesh.h"

#include <span>

namespace engine {

void UIMesh::Clear() {
  vertices_.clear();
  indices_.clear();
  sections_.clear();
  texture_ = nullptr;
}

void UIMesh::SetTexture(const Texture* texture) { texture_ = texture; }

UIMesh::Section& UIMesh::Current() {
  // A section opens only when a triangle arrives, so setting a texture and drawing nothing leaves
  // no empty section.
  if (sections_.empty() || sections_.back().texture != texture_) {
    Section s;
    s.texture = texture_;
    s.firstIndex = std::uint32_t(indices_.size());
    sections_.push_back(s);
  }
  return sections_.back();
}

std::uint32_t UIMesh::AddVertex(Vec2 position, Vec2 uv, const Color& c) {
  vertices_.push_back(Vertex2D{position, uv, c});
  return std::uint32_t(vertices_.size() - 1);
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Must run before the indices are pushed, because a new section takes its firstIndex from the
  // current count.
  Section& s = Current();
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  s.indexCount += 3;
}

void UIMesh::AddQuad(const Rect& r, const Rect& uv, const Color& c) {
  AddQuad({Vec2(r.xMin(), r.yMin()), Vec2(r.xMin(), r.yMax()), Vec2(r.xMax(), r.yMax()),
           Vec2(r.xMax(), r.yMin())},
          {Vec2(uv.xMin(), uv.yMin()), Vec2(uv.xMin(), uv.yMax()), Vec2(uv.xMax(), uv.yMax()),
           Vec2(uv.xMax(), uv.yMin())},
          c);
}

void UIMesh::AddQuad(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, const Color& c) {
  const std::uint32_t base = AddVertex(p[0], uv[0], c);
  for (int i = 1; i < 4; ++i) AddVertex(p[size_t(i)], uv[size_t(i)], c);
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

void UIBatch::RecordInto(Batch2D& out) const {
  for (const Command& c : commands) {
    // Push and pop pair up within one command, so its clip does not carry over to the next.
    if (c.clip) out.PushScissor(*c.clip);
    out.DrawTriangles(std::span(vertices).subspan(c.firstVertex, c.vertexCount),
                      std::span(indices).subspan(c.firstIndex, c.indexCount), c.texture);
    if (c.clip) out.PopScissor();
  }
}

}  // namespace engine
