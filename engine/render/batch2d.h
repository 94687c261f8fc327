#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"

namespace engine {

class Texture;

// One corner of a 2D triangle: pixel position (origin bottom-left, y up), uv, colour.
struct Vertex2D {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Color color = Color::white();
};

// Immediate 2D drawing in pixel coordinates, recorded on the CPU and drawn by the backend after
// the 3D scene (see RenderSystem::AddOverlayPass). Triangles are drawn in the order they were
// added; consecutive ones with the same texture, scissor and blend form one command.
// A null texture samples white (plain coloured shapes). One-channel textures (glyph atlases)
// sample white with the texel as alpha, so text is tinted by the vertex colour.
// Texture pointers must stay alive until the frame has been drawn (hold them in a component).
class Batch2D {
 public:
  struct Command {
    const Texture* texture = nullptr;
    std::optional<Rect> scissor;  // pixels; none: the whole target
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  // Starts a new recording for a target of that size in pixels.
  void Begin(int targetWidth, int targetHeight);
  int width() const { return width_; }
  int height() const { return height_; }

  // Clip to a rectangle (intersected with the enclosing one); pops restore the previous clip.
  void PushScissor(const Rect& pixels);
  void PopScissor();
  std::optional<Rect> currentScissor() const;
  void SetBlendMode(BlendMode blend) { blend_ = blend; }
  BlendMode blendMode() const { return blend_; }

  // An axis-aligned quad; uv rect in texture space (0..1, origin bottom-left).
  void DrawQuad(const Rect& pixels, const Color& color, const Texture* texture = nullptr,
                const Rect& uv = Rect{0, 0, 1, 1});
  // A free quad, corners in order bottom-left, top-left, top-right, bottom-right (rotated or
  // skewed sprites); uvs in the same order.
  void DrawQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                const Color& color, const Texture* texture = nullptr);
  // Arbitrary triangles; indices refer to `vertices`. Out-of-range indices drop the call with a
  // log line.
  void DrawTriangles(std::span<const Vertex2D> vertices, std::span<const std::uint32_t> indices,
                     const Texture* texture = nullptr);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Command>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

 private:
  Command& CommandFor(const Texture* texture);

  int width_ = 0;
  int height_ = 0;
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<Rect> scissors_;
  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Command> commands_;
};

}  // namespace engine
