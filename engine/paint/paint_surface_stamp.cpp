// The stamp itself: candidate triangles from the surface index, each rasterised in uv space
// with the brush's reach solved per texel row, so only the texels the brush covers are visited.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/geometry.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// How far (in texels) an island's border edges are widened, so bilinear filtering at the
// border mixes painted texels only.
constexpr float kBorderTexels = 1.5f;

float Cross2(const Vec2& a, const Vec2& b) {
  return a.x * b.y - a.y * b.x;
}

// Bilinear sample of an RGBA/RGB/alpha image at uv, repeating or clamped at the edges.
Color Sample(const Image& img, float u, float v, bool repeat) {
  if (img.empty()) return Color::white();
  if (repeat) {
    u -= std::floor(u);
    v -= std::floor(v);
  }
  const float fx = u * float(img.width) - 0.5f;
  const float fy = v * float(img.height) - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - float(x0), ty = fy - float(y0);
  auto at = [&](int x, int y) {
    if (repeat) {
      x = ((x % img.width) + img.width) % img.width;
      y = ((y % img.height) + img.height) % img.height;
    } else {
      x = std::clamp(x, 0, img.width - 1);
      y = std::clamp(y, 0, img.height - 1);
    }
    const std::uint8_t* p = img.At(x, y);
    switch (img.channels) {
      case 1:
        return Color(1, 1, 1, p[0] / 255.0f);
      case 3:
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
      default:
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    }
  };
  return Color::Lerp(Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx),
                     Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

Color SampleRepeat(const Image& img, float u, float v) {
  return Sample(img, u, v, true);
}

// Decals: clamped at the picture's border, and nothing outside it.
Color SampleClamp(const Image& img, float u, float v) {
  if (u < 0.0f || v < 0.0f || u > 1.0f || v > 1.0f) return Color::clear();
  return Sample(img, u, v, false);
}

// Narrows [lo, hi] to where a*x + b stays within [-h, h].
void NarrowLinear(float a, float b, float h, float& lo, float& hi) {
  if (std::fabs(a) < 1e-20f) {
    if (std::fabs(b) > h) hi = lo - 1.0f;
    return;
  }
  float x0 = (-h - b) / a, x1 = (h - b) / a;
  if (x0 > x1) std::swap(x0, x1);
  lo = std::max(lo, x0);
  hi = std::min(hi, x1);
}

std::uint8_t ToByte(float v) {
  return std::uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

int PaintSurface::Stamp(PaintLayer& layer, const PaintStamp& s) {
  if (layer.surface() != this) return 0;
  const Mesh* mesh = CurrentMesh();
  if (!mesh || mesh->uv().size() != size_t(mesh->vertexCount()) || mesh->vertexCount() == 0) {
    if (!warnedNoUvs_) {
      warnedNoUvs_ = true;
      Log("PaintSurface on " + name() + ": " + (mesh ? "the mesh has no uvs" : "no mesh") +
          "; nothing is painted");
    }
    return 0;
  }
  // The index follows the drawn mesh: rebuilt when the morph (or the mesh) changed.
  if (mesh != indexedMesh_ || mesh->id() != indexedMeshId_ || mesh->version() != indexedVersion_) {
    if (mesh == indexedMesh_ && mesh->id() == indexedMeshId_ &&
        mesh->topologyVersion() == indexedTopology_)
      index_.Rebuild(mesh->vertices(), mesh->triangles());
    else
      index_.Build(mesh->vertices(), mesh->triangles());
    indexedMesh_ = mesh;
    indexedMeshId_ = mesh->id();
    indexedVersion_ = mesh->version();
    indexedTopology_ = mesh->topologyVersion();
    ++indexBuilds_;
  }
  if (index_.empty()) return 0;

  const Mat4 toWorld = transform().localToWorldMatrix();
  Mat4 toLocal;
  if (!geom::InvertAffine(toWorld, toLocal)) return 0;
  const float reach = s.shape == PaintStamp::Shape::Sphere
                          ? s.radius
                          : glm::length(Vec3(s.halfSize.x, s.halfSize.y, s.halfDepth));
  if (!(reach > 0.0f) || !geom::IsFinite(s.center)) return 0;
  // World reach to local: the longest axis of the inverse transform bounds the stretch.
  float scale = 0.0f;
  for (int a = 0; a < 3; ++a) scale = std::max(scale, glm::length(Vec3(toLocal[a])));
  candidates_.clear();
  index_.Query(Vec3(toLocal * Vec4(s.center, 1.0f)), reach * scale * 1.0001f, candidates_);
  if (candidates_.empty()) return 0;

  Image& img = layer.PixelsForPainting();
  glm::ivec4 dirty(img.width, img.height, -1, -1);  // x0, y0, x1, y1 inclusive
  int changed = 0;
  for (std::uint32_t t : candidates_) RasterizeTriangle(t, toWorld, s, img, dirty, changed);
  if (changed > 0) {
    layer.MarkChanged({dirty.x, dirty.y, dirty.z - dirty.x + 1, dirty.w - dirty.y + 1});
    SyncMaterial();
  }
  return changed;
}

void PaintSurface::RasterizeTriangle(std::uint32_t tri, const Mat4& toWorld, const PaintStamp& s,
                                     Image& img, glm::ivec4& dirty, int& changed) const {
  const Mesh& mesh = *indexedMesh_;
  const auto& idx = mesh.triangles();
  const std::uint32_t i[3] = {idx[size_t(tri) * 3], idx[size_t(tri) * 3 + 1],
                              idx[size_t(tri) * 3 + 2]};
  const auto& pos = mesh.vertices();
  const auto& uv = mesh.uv();
  const Vec3 L[3] = {pos[i[0]], pos[i[1]], pos[i[2]]};
  const Vec3 P[3] = {Vec3(toWorld * Vec4(L[0], 1)), Vec3(toWorld * Vec4(L[1], 1)),
                     Vec3(toWorld * Vec4(L[2], 1))};
  const bool box = s.shape == PaintStamp::Shape::Box;
  if (box && s.frontOnly && mesh.normals().size() == pos.size()) {
    const auto& n = mesh.normals();
    const Vec3 nWorld = glm::mat3(toWorld) * (n[i[0]] + n[i[1]] + n[i[2]]);
    if (glm::dot(nWorld, s.forward) > 0.0f) return;
  }

  // Texel (x, y) has its centre at pixel-space point (x, y).
  const float W = float(img.width), H = float(img.height);
  Vec2 q[3];
  for (int k = 0; k < 3; ++k) q[k] = Vec2(uv[i[k]].x * W - 0.5f, uv[i[k]].y * H - 0.5f);
  const Vec2 e1 = q[1] - q[0], e2 = q[2] - q[0];
  const float area2 = Cross2(e1, e2);
  if (std::fabs(area2) < 1e-8f) return;
  // Barycentric weights as affine functions w_k = A_k x + B_k y + C_k.
  float A[3], B[3], C[3];
  A[1] = e2.y / area2;
  B[1] = -e2.x / area2;
  C[1] = (-q[0].x * e2.y + q[0].y * e2.x) / area2;
  A[2] = -e1.y / area2;
  B[2] = e1.x / area2;
  C[2] = (-e1.x * q[0].y + e1.y * q[0].x) / area2;
  A[0] = -A[1] - A[2];
  B[0] = -B[1] - B[2];
  C[0] = 1.0f - C[1] - C[2];
  // Island borders are widened by kBorderTexels; shared edges are not, so no texel is painted
  // twice by one stamp inside an island.
  const std::uint8_t border = index_.borderEdges(tri);
  float margin[3];
  for (int k = 0; k < 3; ++k)
    margin[k] = (border & (1u << k)) ? kBorderTexels * std::sqrt(A[k] * A[k] + B[k] * B[k]) : 0.0f;
  const float grow = border ? kBorderTexels : 0.0f;

  // Surface positions (world and local) as affine functions of the texel position.
  const Vec3 Px = P[0] * A[0] + P[1] * A[1] + P[2] * A[2];
  const Vec3 Py = P[0] * B[0] + P[1] * B[1] + P[2] * B[2];
  const Vec3 Pc = P[0] * C[0] + P[1] * C[1] + P[2] * C[2];
  const Vec3 Lx = L[0] * A[0] + L[1] * A[1] + L[2] * A[2];
  const Vec3 Ly = L[0] * B[0] + L[1] * B[1] + L[2] * B[2];
  const Vec3 Lc = L[0] * C[0] + L[1] * C[1] + L[2] * C[2];

  float minX = std::min(q[0].x, std::min(q[1].x, q[2].x)) - grow;
  float maxX = std::max(q[0].x, std::max(q[1].x, q[2].x)) + grow;
  float minY = std::min(q[0].y, std::min(q[1].y, q[2].y)) - grow;
  float maxY = std::max(q[0].y, std::max(q[1].y, q[2].y)) + grow;
  if (!box) {
    // On the triangle's plane the sphere is an ellipse in texel space: keep to its box, and
    // drop the triangle when its plane passes farther than the radius.
    const Vec3 d0 = Pc - s.center;
    const float g00 = glm::dot(Px, Px), g01 = glm::dot(Px, Py), g11 = glm::dot(Py, Py);
    const float det = g00 * g11 - g01 * g01;
    if (det > 1e-30f) {
      const float bx = glm::dot(Px, d0), by = glm::dot(Py, d0);
      const float cx = -(g11 * bx - g01 * by) / det, cy = -(g00 * by - g01 * bx) / det;
      const Vec3 foot = Px * cx + Py * cy + d0;
      const float left = s.radius * s.radius - glm::dot(foot, foot);
      if (left < 0.0f) return;
      const float hx = std::sqrt(left * g11 / det) + 1.0f, hy = std::sqrt(left * g00 / det) + 1.0f;
      minX = std::max(minX, cx - hx);
      maxX = std::min(maxX, cx + hx);
      minY = std::max(minY, cy - hy);
      maxY = std::min(maxY, cy + hy);
      if (minX > maxX || minY > maxY) return;
    }
  }
  const int y0 = std::max(int(std::ceil(minY)), 0);
  const int y1 = std::min(int(std::floor(maxY)), img.height - 1);
  float invA[3];
  for (int k = 0; k < 3; ++k) invA[k] = std::fabs(A[k]) < 1e-20f ? 0.0f : 1.0f / A[k];

  const float r2 = s.radius * s.radius;
  const float hardness = Mathf::Clamp01(s.hardness);
  const float opacity = Mathf::Clamp01(s.opacity);
  const Image* tile = s.tileTexture ? &s.tileTexture->image() : nullptr;
  const Image* blendTex = s.blendTexture ? &s.blendTexture->image() : nullptr;
  const Image* decal = s.decal ? &s.decal->image() : nullptr;
  Vec3 be1(1, 0, 0), be2(0, 1, 0);
  if (blendTex) {
    const Vec3 axis =
        glm::length(s.blendAxis) > 1e-6f ? glm::normalize(s.blendAxis) : Vec3(0, 0, 1);
    be1 =
        glm::normalize(glm::cross(std::fabs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), axis));
    be2 = glm::cross(axis, be1);
  }
  const float blendInv = 1.0f / std::max(s.blendSize, 1e-6f);
  // The common hard, opaque, plain-coloured stamp writes one fixed texel value.
  const bool solid = !box && !tile && !blendTex && hardness >= 1.0f && s.blend == PaintBlend::Paint &&
                     s.color.a * opacity >= 1.0f;
  const std::uint8_t solidTexel[4] = {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), 255};

  for (int y = y0; y <= y1; ++y) {
    const float fy = float(y);
    float lo = minX, hi = maxX;
    for (int k = 0; k < 3 && lo <= hi; ++k) {
      // A_k x + B_k y + C_k >= -margin_k
      const float rest = B[k] * fy + C[k] + margin[k];
      if (invA[k] == 0.0f) {
        if (rest < 0.0f) hi = lo - 1.0f;
      } else if (A[k] > 0.0f) {
        lo = std::max(lo, -rest * invA[k]);
      } else {
        hi = std::min(hi, -rest * invA[k]);
      }
    }
    if (lo > hi) continue;
    const Vec3 D = Py * fy + Pc - s.center;  // world position at x = 0, relative to the centre
    if (!box) {
      // |Px x + D|^2 <= r^2: a quadratic in x, solved for the span inside the sphere.
      const float a = glm::dot(Px, Px), b = 2.0f * glm::dot(Px, D), c = glm::dot(D, D) - r2;
      if (a < 1e-20f) {
        if (c > 0.0f) continue;
      } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f) continue;
        const float sq = std::sqrt(disc);
        lo = std::max(lo, (-b - sq) / (2.0f * a));
        hi = std::min(hi, (-b + sq) / (2.0f * a));
      }
    } else {
      NarrowLinear(glm::dot(Px, s.right), glm::dot(D, s.right), s.halfSize.x, lo, hi);
      NarrowLinear(glm::dot(Px, s.up), glm::dot(D, s.up), s.halfSize.y, lo, hi);
      NarrowLinear(glm::dot(Px, s.forward), glm::dot(D, s.forward), s.halfDepth, lo, hi);
    }
    const int x0 = std::max(int(std::ceil(lo)), 0);
    const int x1 = std::min(int(std::floor(hi)), img.width - 1);
    if (x0 > x1) continue;
    const Vec3 LD = Ly * fy + Lc;
    for (int x = x0; x <= x1; ++x) {
      const float fx = float(x);
      const Vec3 rel = Px * fx + D;
      if (solid) {
        if (glm::dot(rel, rel) > r2) continue;
        std::uint8_t* px = img.At(x, y);
        if (std::memcmp(px, solidTexel, 4) == 0) continue;
        std::memcpy(px, solidTexel, 4);
        ++changed;
        dirty.x = std::min(dirty.x, x);
        dirty.y = std::min(dirty.y, y);
        dirty.z = std::max(dirty.z, x);
        dirty.w = std::max(dirty.w, y);
        continue;
      }
      Color c = s.color;
      float strength = opacity;
      if (!box) {
        const float d2 = glm::dot(rel, rel);
        if (d2 > r2) continue;  // rounding at the span's ends
        if (hardness < 1.0f) {
          const float t = std::sqrt(d2) / s.radius;
          if (t > hardness)
            strength *= 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (t - hardness) / (1.0f - hardness));
        }
      } else if (decal) {
        const Color d = SampleClamp(*decal, glm::dot(rel, s.right) / (2.0f * s.halfSize.x) + 0.5f,
                                    glm::dot(rel, s.up) / (2.0f * s.halfSize.y) + 0.5f);
        c = Color(c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a);
      }
      if (tile) {
        const Color t = SampleRepeat(*tile, (fx + 0.5f) / W * s.tileScale.x + s.tileOffset.x,
                                     (fy + 0.5f) / H * s.tileScale.y + s.tileOffset.y);
        c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
      }
      if (blendTex) {
        const Vec3 lp = Lx * fx + LD;
        const Color t =
            SampleRepeat(*blendTex, glm::dot(lp, be1) * blendInv, glm::dot(lp, be2) * blendInv);
        c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
      }
      const float sa = Mathf::Clamp01(c.a * strength);
      if (sa <= 0.0f) continue;
      std::uint8_t* px = img.At(x, y);
      if (s.blend == PaintBlend::Wipe) {
        const std::uint8_t na = ToByte(float(px[3]) * (1.0f / 255.0f) * (1.0f - sa));
        if (na == px[3]) continue;
        px[3] = na;
        if (na == 0) px[0] = px[1] = px[2] = 0;
      } else {
        // Straight alpha "over": out = (c * sa + dst * da * (1 - sa)) / oa.
        const float da = float(px[3]) * (1.0f / 255.0f);
        const float oa = sa + da * (1.0f - sa);
        const float k = sa / oa, keep = (1.0f - k) * (1.0f / 255.0f);
        const std::uint8_t n0 = ToByte(c.r * k + float(px[0]) * keep);
        const std::uint8_t n1 = ToByte(c.g * k + float(px[1]) * keep);
        const std::uint8_t n2 = ToByte(c.b * k + float(px[2]) * keep);
        const std::uint8_t n3 = ToByte(oa);
        if (n0 == px[0] && n1 == px[1] && n2 == px[2] && n3 == px[3]) continue;
        px[0] = n0;
        px[1] = n1;
        px[2] = n2;
        px[3] = n3;
      }
      ++changed;
      dirty.x = std::min(dirty.x, x);
      dirty.y = std::min(dirty.y, y);
      dirty.z = std::max(dirty.z, x);
      dirty.w = std::max(dirty.w, y);
    }
  }
}

}  // namespace engine
