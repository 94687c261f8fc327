/*
 * Turns a mesh into numbers and texts that the art tests can assert on: whether its arrays agree,
 * how much of its area faces away from the body, how many points lie under the skin, and how its
 * uv pieces share the texture. The body and uv checks first split the mesh into connected pieces.
 * Positions can be passed apart from the mesh, so the same triangles can be judged with a blend
 * shape applied; such a list needs one entry per vertex. Nothing here writes to the mesh.
 */
#include "tests/content/art/mesh_checks.h"

#include <cmath>
#include <map>
#include <sstream>

namespace content::test {

using engine::Vec3;

namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The body's bones: the centre line of torso and neck, the legs, the arms, and the head's
// centre for what sits round the head.
enum class Bone { Torso, LegLeft, LegRight, ArmLeft, ArmRight, Head };

// Gives the point of a bone that p is measured from. For torso and legs this is the centre at p's
// own height, clamped to the bone's ends, not the truly nearest point.
Vec3 OnBone(const BodyProportions& b, Bone bone, const Vec3& p) {
  switch (bone) {
    case Bone::Torso:
      return {0.0f, std::clamp(p.y, b.hipY - 0.05f, b.headCenter.y), 0.0f};
    case Bone::Head:
      return b.headCenter;
    case Bone::LegLeft:
    case Bone::LegRight: {
      const float y = std::clamp(p.y, 0.05f, b.hipY);
      const Vec2 c = LegCenter(b, bone == Bone::LegLeft ? Side::Left : Side::Right, y);
      // The leg's centre is a point in the floor plane, so its y is the world's z.
      return {c.x, y, c.y};
    }
    case Bone::ArmLeft:
    case Bone::ArmRight: {
      const Side side = bone == Bone::ArmLeft ? Side::Left : Side::Right;
      const ArmFrame f0 = ArmAt(b, side, 0.0f);
      // Projects p onto the arm's axis, measured from the shoulder; points beyond the fingertips
      // use the fingertips.
      const float s =
          std::clamp(glm::dot(p - f0.center, f0.axis), 0.0f, b.armLength() + b.handLength);
      return ArmAt(b, side, s).center;
    }
  }
  return {};
}

Bone NearestBone(const BodyProportions& b, const Vec3& p) {
  // Height alone decides for the head, before any distance is compared, so a wide collar or hat is
  // not given to an arm.
  if (p.y > b.neckTopY - 0.02f) return Bone::Head;
  Bone best = Bone::Torso;
  float bestD = 1e9f;
  for (Bone bone : {Bone::Torso, Bone::LegLeft, Bone::LegRight, Bone::ArmLeft, Bone::ArmRight}) {
    const float d = glm::length(p - OnBone(b, bone, p));
    if (d < bestD) bestD = d, best = bone;
  }
  return best;
}

// Connected pieces of a mesh (by shared vertices), as a piece number per vertex.
std::vector<int> Pieces(const engine::Mesh& m) {
  // A union-find over vertex indices. Vertices join only through a triangle that uses both, so
  // duplicates at the same position do not connect two pieces by themselves.
  std::vector<int> parent(size_t(m.vertexCount()));
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = int(i);
  auto find = [&](int x) {
    while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
    return x;
  };
  const auto& t = m.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const int a = find(int(t[i]));
    // a is a root and stays one, so hanging the other two roots under it joins all three corners.
    parent[size_t(find(int(t[i + 1])))] = a;
    parent[size_t(find(int(t[i + 2])))] = a;
  }
  std::vector<int> out(parent.size());
  // Resolves each vertex to its root. A piece number is therefore itself a vertex index, which
  // lets callers keep sums per piece in arrays of vertex count.
  for (size_t i = 0; i < parent.size(); ++i) out[i] = find(int(i));
  return out;
}

bool NearArm(const BodyProportions& b, const Vec3& p, float margin = 0.07f) {
  for (Side side : {Side::Left, Side::Right}) {
    const ArmFrame f0 = ArmAt(b, side, 0.0f);
    const float s = glm::dot(p - f0.center, f0.axis);
    // Sleeves start with a dome round the shoulder joint, inside the torso.
    if (s < -0.11f || s > b.armLength() + b.handLength) continue;
    // Behind the shoulder s is negative and is held at 0, so the distance is taken from the joint
    // itself: s = -0.05 is tested against a ball round the shoulder, while s = -0.12 was already
    // skipped.
    const Vec3 c = ArmAt(b, side, std::max(s, 0.0f)).center;
    if (glm::length(p - c) < ArmRadius(b, std::max(s, 0.0f)) + margin) return true;
  }
  return false;
}

}  // namespace

// Returns an empty string for a well formed mesh, otherwise a list of problems. It carries on
// after a wrong array size, so the loop checks each optional index before reading.
std::string MeshProblems(const engine::Mesh& m) {
  std::ostringstream out;
  const size_t n = size_t(m.vertexCount());
  if (n == 0) out << "no vertices; ";
  if (m.normals().size() != n)
    out << "normals " << m.normals().size() << " for " << n << " vertices; ";
  if (m.tangents().size() != n) out << "tangents " << m.tangents().size() << "; ";
  if (m.uv().size() != n) out << "uvs " << m.uv().size() << "; ";
  if (!m.colors().empty() && m.colors().size() != n) out << "colours " << m.colors().size() << "; ";
  int badPos = 0, badNormal = 0, badUv = 0, badTangent = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!Finite(m.vertices()[i])) ++badPos;
    if (i < m.normals().size() &&
        (!Finite(m.normals()[i]) || std::fabs(glm::length(m.normals()[i]) - 1.0f) > 1e-3f))
      ++badNormal;
    if (i < m.tangents().size() && !Finite(Vec3(m.tangents()[i]))) ++badTangent;
    if (i < m.uv().size()) {
      const auto uv = m.uv()[i];
      if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || uv.x < -1e-4f || uv.x > 1.0001f ||
          uv.y < -1e-4f || uv.y > 1.0001f)
        ++badUv;
    }
  }
  if (badPos) out << badPos << " positions not finite; ";
  if (badNormal) out << badNormal << " normals not unit; ";
  if (badTangent) out << badTangent << " tangents not finite; ";
  if (badUv) out << badUv << " uvs outside the unit square; ";
  if (m.triangles().empty() || m.triangles().size() % 3)
    out << "index count " << m.triangles().size() << "; ";
  for (auto i : m.triangles())
    if (i >= n) {
      out << "index " << i << " out of range; ";
      // One bad index is enough for the message; the delta loops below stop in the same way.
      break;
    }
  for (const auto& s : m.blendShapes()) {
    if (s.deltaVertices.size() != n) out << s.name << ": " << s.deltaVertices.size() << " deltas; ";
    if (!s.deltaNormals.empty() && s.deltaNormals.size() != n) out << s.name << ": normal deltas; ";
    for (const Vec3& d : s.deltaVertices)
      if (!Finite(d)) {
        out << s.name << ": delta not finite; ";
        break;
      }
    for (const Vec3& d : s.deltaNormals)
      if (!Finite(d)) {
        out << s.name << ": normal delta not finite; ";
        break;
      }
  }
  return out.str();
}

float OutwardShare(const engine::Mesh& m, const std::vector<Vec3>& p) {
  const BodyProportions& b = DefaultBody();
  // Each piece is judged against the one bone it wraps, chosen by the piece's centre, so a
  // shell near the armpit is not mistaken for a sleeve.
  const std::vector<int> piece = Pieces(m);
  std::vector<Vec3> sum(p.size(), Vec3(0.0f));
  std::vector<int> count(p.size(), 0);
  for (size_t i = 0; i < p.size(); ++i) sum[size_t(piece[i])] += p[i], ++count[size_t(piece[i])];
  const auto& t = m.triangles();
  double out = 0.0, total = 0.0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = p[t[i]], bb = p[t[i + 1]], c = p[t[i + 2]];
    const Vec3 face = glm::cross(bb - a, c - a);
    const double area = glm::length(face);
    // Slivers have no reliable direction, so they count neither for nor against.
    if (area < 1e-12) continue;
    const int k = piece[t[i]];
    // The bone comes from the average of the piece's vertices, but the point on it is taken afresh
    // for each triangle, so a long sleeve is judged along the whole arm.
    const Bone bone = NearestBone(b, sum[size_t(k)] / float(count[size_t(k)]));
    const Vec3 centre = (a + bb + c) / 3.0f;
    total += area;
    if (glm::dot(face, centre - OnBone(b, bone, centre)) > 0.0f) out += area;
  }
  // A mesh without area gets 0, which fails the tests' lower limits instead of passing.
  return total > 0.0 ? float(out / total) : 0.0f;
}

int PointsInsideSkin(const engine::Mesh& mesh, const std::vector<Vec3>& positions, float tolerance,
                     float aboveY) {
  const BodyProportions& b = DefaultBody();
  const std::vector<int> piece = Pieces(mesh);
  std::vector<float> sumX(positions.size(), 0.0f);
  std::vector<int> count(positions.size(), 0);
  for (size_t i = 0; i < positions.size(); ++i)
    sumX[size_t(piece[i])] += positions[i].x, ++count[size_t(piece[i])];
  int inside = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vec3& p = positions[i];
    // Cloth near the arms is left out, as only torso and legs are compared here. Points above the
    // last torso ring or below the ankle match neither branch and are not judged.
    if (p.y <= aboveY || NearArm(b, p)) continue;
    if (p.y >= b.hipY && p.y <= b.torso.back().y) {
      if (std::fabs(p.x) < 0.012f) continue;  // where two trouser legs meet
      if (InsideTorso(b, p, -tolerance)) ++inside;
    } else if (p.y < b.hipY && p.y > b.ankleY) {
      const float pieceX = sumX[size_t(piece[i])] / float(count[size_t(piece[i])]);
      for (Side side : {Side::Left, Side::Right}) {
        // A piece whose mean x is more than 3 cm off centre belongs to one leg: at 0.09 only the
        // left is tested. A skirt, centred near 0, is tested against both.
        if (std::fabs(pieceX) > 0.03f && (pieceX > 0.0f) != (side == Side::Left)) continue;
        const Vec2 c = LegCenter(b, side, p.y);
        const Vec2 d(p.x - c.x, p.z - c.y);
        const float r = glm::length(d);
        // A point on the centre line has no direction to look for skin in, and it is certainly
        // inside.
        if (r < 1e-6f) {
          ++inside;
          continue;
        }
        // The angle is 0 towards +Z and grows towards -X. LegPoint must measure it the same way,
        // or the skin point would lie on another ray than p.
        const float dir = std::atan2(-d.x, d.y);
        const Vec3 skin = LegPoint(b, side, p.y, dir);
        // With skin at 0.080 from the centre and a tolerance of 0.002, a point counts once it is
        // closer than 0.078.
        if (r < glm::length(Vec2(skin.x - c.x, skin.z - c.y)) - tolerance) ++inside;
      }
    }
  }
  return inside;
}

UvLayout MeasureUvLayout(const engine::Mesh& m) {
  const std::vector<int> piece = Pieces(m);
  struct Island {
    // The box starts inside out, so the first uv sets both corners.
    engine::Vec2 lo{1e9f}, hi{-1e9f};
    double uvArea = 0.0, worldArea = 0.0;
  };
  std::map<int, Island> islands;
  const auto& t = m.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Island& is = islands[piece[t[i]]];
    const auto a = m.uv()[t[i]], b = m.uv()[t[i + 1]], c = m.uv()[t[i + 2]];
    for (auto uv : {a, b, c}) is.lo = glm::min(is.lo, uv), is.hi = glm::max(is.hi, uv);
    is.uvArea += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    const Vec3 pa = m.vertices()[t[i]], pb = m.vertices()[t[i + 1]], pc = m.vertices()[t[i + 2]];
    is.worldArea += 0.5 * glm::length(glm::cross(pb - pa, pc - pa));
  }
  UvLayout out;
  out.pieces = int(islands.size());
  double lo = 1e30, hi = 0.0;
  std::vector<const Island*> list;
  for (const auto& [k, is] : islands) {
    list.push_back(&is);
    // Pieces below 10 square centimetres are left out of the density spread, but still take part
    // in the overlap check.
    if (is.worldArea > 1e-3) {
      const double d = is.uvArea / is.worldArea;
      lo = std::min(lo, d), hi = std::max(hi, d);
    }
  }
  if (hi > 0.0) out.densitySpread = float(hi / lo);
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const auto& a = *list[i];
      const auto& b = *list[j];
      // Compares bounding boxes, not triangles, so interlocking shapes count as overlapping. A
      // shared patch of 0.05 by 0.2 against a smaller box of 0.1 by 0.2 gives 0.01 / 0.02 = 0.5.
      const float w = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
      const float h = std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y);
      if (w <= 0.0f || h <= 0.0f) continue;
      const float smaller =
          std::min((a.hi.x - a.lo.x) * (a.hi.y - a.lo.y), (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y));
      if (smaller > 0.0f) out.worstOverlap = std::max(out.worstOverlap, w * h / smaller);
    }
  return out;
}

bool HugsAnArm(const Vec3& p, float margin) {
  return NearArm(DefaultBody(), p, margin);
}

// Works on a copy at full weight, leaving the shared mesh alone. A shape index that yields null
// returns the rest positions unchanged.
std::vector<Vec3> Morphed(const engine::Mesh& m, int shape) {
  std::vector<Vec3> p = m.vertices();
  if (const engine::BlendShape* s = m.GetBlendShape(shape))
    for (size_t i = 0; i < p.size(); ++i) p[i] += s->deltaVertices[i];
  return p;
}

}  // namespace content::test
