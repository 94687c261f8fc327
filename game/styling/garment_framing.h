#pragma once

#include <vector>

#include "engine/math/math.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

// The part of the screen a framed garment must fit in, in viewport fractions (0 at the bottom
// and the left edge, 1 at the top and the right): between `bottom` and `top`, and `side` clear
// of each side edge.
struct FramingBand {
  float bottom = 0.0f, top = 1.0f, side = 0.0f;
};

struct CameraPose {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A camera that looks level along `forward` (its upward part is ignored) from as far as it
// must, but no nearer than `nearest` to the closest of `points`, so that every point shows
// inside `band`, centred across it, with the perspective of `fovDegrees` (vertical) at
// `aspect` (width over height).
CameraPose FramePoints(const std::vector<engine::Vec3>& points, engine::Vec3 forward, float fovDegrees,
                       float aspect, const FramingBand& band, float nearest = 0.9f);

// The corners of what `garment` draws (its shown meshes, morphed as they are), in world space
// as they would be with `model` (an ancestor, or null) turned to `front`, its rotation within its
// parent: the framing then does not depend on how far the player has turned her.
std::vector<engine::Vec3> GarmentCorners(engine::Transform& garment, engine::Transform* model,
                                         const engine::Quat& front);

// Moves `camera` to frame `garment` inside `band` on a screen of the current size, looking the
// way it looks now (level).
void FrameGarment(engine::VirtualCamera& camera, engine::Transform& garment, engine::Transform* model,
                  const engine::Quat& front, const FramingBand& band);

}  // namespace game
