#pragma once

#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// A polyline drawn as a camera-facing strip. The strip's uv.x runs 0..1 along the length
// (by distance), uv.y 0..1 across, so the cut-line shader can fill it up to "_Progress".
// Vertex colours blend from startColor to endColor along the line.
class LineRenderer : public Renderer {
 public:
  LineRenderer();

  // Points in world space, or in the object's local space when useWorldSpace is false.
  void SetPositions(std::vector<Vec3> points);
  void SetPosition(int index, const Vec3& point);
  Vec3 GetPosition(int index) const;
  const std::vector<Vec3>& positions() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Grows with copies of the last point (or the origin), shrinks from the end.
  void SetPositionCount(int count);

  bool loop = false;
  bool useWorldSpace = true;
  float widthMultiplier = 1.0f;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  // Builds the strip as seen from `cameraPosition` (world space) into `out`; out is in the
  // space the model matrix of the draw item expects (world, or local without useWorldSpace).
  void BuildStrip(const Vec3& cameraPosition, Mesh& out) const;
  // The point at fraction t (0..1) of the length, in the space of the positions.
  Vec3 PointAt(float t) const;
  float length() const;

  // World-space points are their own bounds (the transform does not move them).
  Bounds bounds() const override;
  Bounds localBounds() const override;
  void CollectDrawItems(const Camera& camera, RenderItemSink& sink) override;
  std::unique_ptr<Component> Clone() const override;

 private:
  std::vector<Vec3> points_;
  Mesh strip_;
};

}  // namespace engine
