/*
 * Records 2D triangles into one shared vertex array and one index array, plus a list of commands
 * that each cover a contiguous run of indices. Begin empties the recording; after it, each
 * accepted draw call asks CommandFor for a command, appends its geometry and raises that command's
 * index count. Texture, blend mode and the top of the scissor stack are read at the moment of the
 * draw, so changing them affects later draws only.
 */
#include "engine/render/batch2d.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

void Batch2D::Begin(int targetWidth, int targetHeight) {
  width_ = std::max(targetWidth, 0);
  height_ = std::max(targetHeight, 0);
  blend_ = BlendMode::Alpha;
  scissors_.clear();
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void Batch2D::PushScissor(const Rect& r) {
  Rect clip = r;
  if (!scissors_.empty()) {
    const Rect& outer = scissors_.back();
    const float x0 = std::max(r.xMin(), outer.xMin()), y0 = std::max(r.yMin(), outer.yMin());
    const float x1 = std::min(r.xMax(), outer.xMax()), y1 = std::min(r.yMax(), outer.yMax());
    // Rectangles that don't overlap give a zero size, not a negative one: an outer x range of
    // 0..100 with a new one of 150..200 has x0 = 150 and x1 = 100, so the width is 0.
    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  scissors_.push_back(clip);
}

void Batch2D::PopScissor() {
  if (scissors_.empty()) {
    Log("Batch2D: PopScissor without a matching PushScissor");
    return;
  }
  scissors_.pop_back();
}

std::optional<Rect> Batch2D::currentScissor() const {
  if (scissors_.empty()) return std::nullopt;
  return scissors_.back();
}

// Only the last command is a candidate for merging, since joining an earlier one would change the
// draw order: textures A, B, A make three commands. The returned reference lasts until commands_
// next grows.
Batch2D::Command& Batch2D::CommandFor(const Texture* texture) {
  const std::optional<Rect> clip = currentScissor();
  if (!commands_.empty()) {
    Command& last = commands_.back();
    if (last.texture == texture && last.blend == blend_ && last.scissor == clip) return last;
  }
  Command c;
  c.texture = texture;
  c.scissor = clip;
  c.blend = blend_;
  // The run starts at the current end of indices_, so callers must get their command before
  // appending indices.
  c.firstIndex = std::uint32_t(indices_.size());
  commands_.push_back(c);
  return commands_.back();
}

void Batch2D::DrawQuad(const Rect& p, const Color& color, const Texture* texture, const Rect& uv) {
  DrawQuad({Vec2(p.xMin(), p.yMin()), Vec2(p.xMin(), p.yMax()), Vec2(p.xMax(), p.yMax()),
            Vec2(p.xMax(), p.yMin())},
           {Vec2(uv.xMin(), uv.yMin()), Vec2(uv.xMin(), uv.yMax()), Vec2(uv.xMax(), uv.yMax()),
            Vec2(uv.xMax(), uv.yMin())},
           color, texture);
}

void Batch2D::DrawQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const Color& color, const Texture* texture) {
  if (std::optional<Rect> clip = currentScissor(); clip && (clip->width <= 0 || clip->height <= 0))
    return;  // fully clipped
  Command& cmd = CommandFor(texture);
  const auto base = std::uint32_t(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[size_t(i)], uvs[size_t(i)], color});
  // Two triangles share the diagonal from corner 0 to corner 2; with 4 vertices already recorded
  // the indices are 4, 5, 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  cmd.indexCount += 6;
}

void Batch2D::DrawTriangles(std::span<const Vertex2D> vertices, std::span<const std::uint32_t> indices,
                            const Texture* texture) {
  if (indices.size() % 3 != 0) {
    Log("Batch2D: " + std::to_string(indices.size()) + " indices is not whole triangles; dropped");
    return;
  }
  // Every index is checked before anything is appended, so a rejected call leaves the recording
  // unchanged.
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) {
      Log("Batch2D: index " + std::to_string(i) + " out of range of " +
          std::to_string(vertices.size()) + " vertices; dropped");
      return;
    }
  if (indices.empty()) return;
  Command& cmd = CommandFor(texture);
  const auto base = std::uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t i : indices) indices_.push_back(base + i);
  cmd.indexCount += std::uint32_t(indices.size());
}

}  // namespace engine
