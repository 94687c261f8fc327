#pragma once

// Shapes and uv layout of the body shared by the parts that fit over it (boots, socks) or are
// painted onto it (tattoos). Not for use outside content/art.

#include "content/art/body_proportions.h"
#include "engine/math/math.h"

namespace content::body_shape {

// The foot surface: `f` 0 (heel) .. 1 (toe), `beta` round the foot from the sole, grown by
// `inflate` (boots and socks sit over it).
Vec3 FootPoint(const BodyProportions& b, Side side, float f, float beta, float inflate = 0.0f);

// The arm surface: `s` from the shoulder joint (negative: the dome inside the shoulder) to the
// fingertips, `beta` round the arm from underneath, grown by `inflate`.
Vec3 ArmPoint(const BodyProportions& b, Side side, float s, float beta, float inflate = 0.0f);

// Where a point of the skin lands in the body's uv square.
Vec2 TorsoUv(const BodyProportions& b, float y, float a);
Vec2 LegUv(const BodyProportions& b, Side side, float y, float u);  // u as the leg's columns
Vec2 ArmUv(const BodyProportions& b, Side side, float s, float beta);

}  // namespace content::body_shape
