#pragma once

// The one body every character part and garment is shaped around.
//
// Model space: feet on y = 0, +Y up, the model faces -Z (a camera at -Z looking along +Z sees
// the front), so +X is the model's own left hand, shown on the right of the screen.
// Horizontal directions around a vertical axis are given as an angle `a`: a = 0 points to the
// back (+Z), a = pi to the front (-Z), and growing `a` turns towards +X across the front
// (AroundDir). A seam at a = 0 therefore sits at the centre back.

#include <array>
#include <vector>

#include "engine/math/math.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

// +1 is the model's left (+X), -1 its right.
enum class Side : int { Left = 1, Right = -1 };
inline float Sign(Side s) {
  return float(static_cast<int>(s));
}

// One level of the torso: half-width and the front and back depths from the centre line.
struct TorsoKey {
  float y = 0.0f;
  float rx = 0.0f;
  float rzFront = 0.0f;
  float rzBack = 0.0f;
};

struct RadiusKey {
  float at = 0.0f;  // a height (legs) or a distance along the arm (arms)
  float r = 0.0f;
};

struct BodyProportions {
  float height = 1.70f;

  // Levels garments are cut to.
  float crotchY = 0.77f;
  float hipY = 0.88f;
  float highHipY = 0.95f;
  float waistY = 1.04f;
  float underbustY = 1.15f;
  float bustY = 1.22f;
  float armpitY = 1.27f;
  float shoulderY = 1.365f;
  float neckBaseY = 1.41f;
  float kneeY = 0.46f;
  float ankleY = 0.075f;

  // Torso from the crotch to the base of the neck (y ascending). The last key closes the
  // shoulders onto the neck.
  std::array<TorsoKey, 13> torso{{
      {0.77f, 0.160f, 0.080f, 0.100f},
      {0.83f, 0.168f, 0.090f, 0.122f},
      {0.88f, 0.170f, 0.094f, 0.126f},
      {0.95f, 0.150f, 0.086f, 0.106f},
      {1.04f, 0.112f, 0.074f, 0.080f},
      {1.11f, 0.120f, 0.080f, 0.078f},
      {1.15f, 0.126f, 0.094f, 0.078f},
      {1.22f, 0.136f, 0.126f, 0.082f},
      {1.27f, 0.140f, 0.108f, 0.084f},
      {1.32f, 0.158f, 0.084f, 0.080f},
      {1.36f, 0.172f, 0.070f, 0.070f},
      {1.392f, 0.150f, 0.056f, 0.056f},
      {1.41f, 0.066f, 0.045f, 0.047f},
  }};

  float neckRadius = 0.040f;
  float neckTopY = 1.50f;  // hidden inside the head

  Vec3 headCenter{0.0f, 1.565f, -0.005f};
  Vec3 headRadii{0.102f, 0.125f, 0.112f};

  // Legs: the centre of each leg is at x = +-(legGap + legSpread * (crotchY - y)), z = 0.
  float legGap = 0.083f;
  float legSpread = 0.045f;
  std::array<RadiusKey, 9> leg{{
      {0.075f, 0.030f},
      {0.15f, 0.036f},
      {0.30f, 0.052f},
      {0.38f, 0.050f},
      {0.46f, 0.046f},
      {0.56f, 0.062f},
      {0.66f, 0.073f},
      {0.74f, 0.080f},
      {0.77f, 0.081f},
  }};

  // Feet: a rounded wedge from the heel to the toes along -Z.
  float footHeelZ = 0.045f;
  float footToeZ = -0.175f;
  float footHalfWidth = 0.040f;
  float footHeight = 0.085f;

  // Arms hang out and down from the shoulder joints (the left one; the right mirrors it).
  Vec3 shoulderJoint{0.152f, 1.338f, 0.005f};
  float armDropDegrees = 55.0f;  // below the horizontal
  float upperArmLength = 0.27f;
  float forearmLength = 0.24f;
  float handLength = 0.155f;
  // Along the arm from the joint: radius of the (round) arm; the hand is flattened separately.
  std::array<RadiusKey, 6> arm{{
      {0.00f, 0.054f},
      {0.08f, 0.047f},
      {0.27f, 0.037f},
      {0.36f, 0.035f},
      {0.49f, 0.026f},
      {0.51f, 0.026f},
  }};

  float armLength() const { return upperArmLength + forearmLength; }
};

// The proportions every shipped part is built for.
const BodyProportions& DefaultBody();

// Horizontal unit direction for an angle around a vertical axis (see the file comment).
inline Vec3 AroundDir(float a) {
  return {-std::sin(a), 0.0f, std::cos(a)};
}

// Smooth (C1) interpolation through keys; clamps outside them.
float InterpolateKeys(const RadiusKey* keys, int count, float at);

struct TorsoSection {
  float rx = 0.0f;
  float rzFront = 0.0f;
  float rzBack = 0.0f;
};
// The torso ellipse halves at a height (clamped to the torso's range).
TorsoSection TorsoAt(const BodyProportions& b, float y);
// Distance from the centre line to the torso surface in direction `a`, grown by `offset`.
float TorsoRadius(const BodyProportions& b, float y, float a, float offset = 0.0f);
// The torso point at a height and angle, `offset` outside the skin.
Vec3 TorsoPoint(const BodyProportions& b, float y, float a, float offset = 0.0f);
// True when p is inside the torso (between the crotch and the neck base).
bool InsideTorso(const BodyProportions& b, const Vec3& p, float offset = 0.0f);

// Centre line of a leg at a height (x, z).
Vec2 LegCenter(const BodyProportions& b, Side side, float y);
float LegRadius(const BodyProportions& b, float y);
// How far the leg section has turned from the half torso (0, at the hip) to its own round
// section (1, at the crotch).
float LegSplit(const BodyProportions& b, float y);
// Directions (angles around the leg centre, as AroundDir) of a leg ring's columns, in order
// from the inner seam, passing the front and the outside and back to the seam (columns run to
// the right seen from outside). The outer columns aim at the torso's own ring vertices of the
// hip (`arcSegments` = half the torso's columns), so leg and torso rings meet vertex to vertex.
std::vector<float> LegRingDirections(const BodyProportions& b, Side side, int arcSegments,
                                     int chordSegments);
// The leg's surface point at height y in a direction from the leg centre, `offset` outside the
// skin; `widen` grows the round part (garment legs). Above the hip a leg ring is the half torso
// closed along the centre plane, so two legs together make the hips; from the hip to the
// crotch it rounds off into the leg.
Vec3 LegPoint(const BodyProportions& b, Side side, float y, float direction, float offset = 0.0f,
              float widen = 0.0f);

// Distance from the body's centre line (x = z = 0) to the outermost skin in direction `a` at a
// height: the torso above the hip, the two legs below it. 0 where the ray misses the body.
float BodyRadius(const BodyProportions& b, float y, float a);

// A frame along an arm: `s` is the distance from the shoulder joint (0..armLength + hand).
struct ArmFrame {
  Vec3 center;
  Vec3 axis;     // along the arm, out of the shoulder
  Vec3 outward;  // perpendicular to the axis in the x-y plane, up and away from the body
  Vec3 forward;  // -Z, the front of the arm
};
ArmFrame ArmAt(const BodyProportions& b, Side side, float s);
float ArmRadius(const BodyProportions& b, float s);

}  // namespace content
