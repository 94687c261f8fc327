#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/batch2d.h"

namespace engine {

class Texture;

// Triangles of one graphic in its rect's space, in sections that each sample one texture
// (null samples white). Graphics fill it in OnPopulateMesh.
class UIMesh {
 public:
  struct Section {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  void Clear();
  // Later triangles sample this texture; a change starts a new section.
  void SetTexture(const Texture* texture);
  // Axis-aligned quad; uv rect in texture space.
  void AddQuad(const Rect& r, const Rect& uv, const Color& c);
  // Corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, const Color& c);
  std::uint32_t AddVertex(Vec2 position, Vec2 uv, const Color& c);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Section>& sections() const { return sections_; }
  bool empty() const { return indices_.empty(); }

 private:
  Section& Current();

  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Section> sections_;
  const Texture* texture_ = nullptr;
};

// A canvas's triangles in screen pixels, ready to draw: commands in draw order, each one texture
// and one clip rectangle; indices of a command count from its first vertex.
struct UIBatch {
  struct Command {
    const Texture* texture = nullptr;
    std::optional<Rect> clip;  // screen pixels
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Command> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Records the commands into a 2D batch (the renderer's overlay pass).
  void RecordInto(Batch2D& out) const;
};

}  // namespace engine
