/*
 * Holds triangle geometry on the CPU and keeps its per-vertex arrays, index ranges, levels of
 * detail and blend shapes consistent as they are replaced. Vertices go in first, because the later
 * setters check array lengths and index values against the current vertex count. Index data is
 * filtered into one shared buffer that sub-meshes address by range, and replacing it drops the
 * levels built on the old triangles. Two counters record changes: one for any content, one for
 * layout. The morph function reads a mesh without touching it and writes blended positions and
 * normals into the caller's arrays.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

std::uint64_t Mesh::NextId() {
  // The atomic post-increment hands concurrent constructors different ids. Counting starts at 1,
  // so 0 is not handed out.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// The id, both version counters and the GPU slot are left out of the list on purpose: they take
// their member initialisers, so the copy gets a fresh id, versions of 1 and an empty slot.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      colors_(other.colors_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      blendShapes_(other.blendShapes_),
      lods_(other.lods_),
      bounds_(other.bounds_) {}

// Unlike the copy constructor, assignment keeps this mesh's own id and GPU slot. The version bump
// is what tells a backend that the cached upload is stale.
Mesh& Mesh::operator=(const Mesh& other) {
  // Self-assignment returns before the bump, so it forces no upload.
  if (this == &other) return *this;
  name = other.name;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  tangents_ = other.tangents_;
  uv_ = other.uv_;
  colors_ = other.colors_;
  indices_ = other.indices_;
  subMeshes_ = other.subMeshes_;
  blendShapes_ = other.blendShapes_;
  lods_ = other.lods_;
  bounds_ = other.bounds_;
  BumpTopology();
  return *this;
}

// A layout change counts as a content change too, so code that watches only the general version
// still notices it.
void Mesh::BumpTopology() {
  ++version_;
  ++topologyVersion_;
}

void Mesh::MarkModified(bool topologyChanged) {
  if (topologyChanged) {
    // In-place edits may have changed what the levels index.
    lods_.clear();
    BumpTopology();
  } else
    ++version_;
}

void Mesh::SetVertices(std::vector<Vec3> v) {
  // Taken before the move below, which overwrites the old length.
  const bool countChanged = v.size() != vertices_.size();
  vertices_ = std::move(v);
  if (countChanged) {
    // Arrays of the old length no longer describe these vertices.
    const size_t n = vertices_.size();
    if (normals_.size() != n) normals_.clear();
    if (tangents_.size() != n) tangents_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    // Morphing reads one delta per vertex without a bounds check, so a shape of another length
    // must not survive here.
    std::erase_if(blendShapes_, [n](const BlendShape& s) { return s.deltaVertices.size() != n; });
    lods_.clear();
    BumpTopology();
  } else {
    // With the count unchanged, indices, uvs and levels still fit, and only positions need
    // uploading again.
    ++version_;
  }
  RecalculateBounds();
}

namespace {
template <class T>
bool CheckLength(const std::vector<T>& a, int n, const char* what, const std::string& mesh) {
  // An empty array passes, which is how a caller removes an optional attribute. On a mismatch the
  // setters return early and the previous array stays.
  if (a.empty() || static_cast<int>(a.size()) == n) return true;
  Log(std::string("Mesh '") + mesh + "': " + what + " has " + std::to_string(a.size()) +
      " entries for " + std::to_string(n) + " vertices; ignored");
  return false;
}
}  // namespace

void Mesh::SetNormals(std::vector<Vec3> n) {
  if (!CheckLength(n, vertexCount(), "normals", name)) return;
  normals_ = std::move(n);
  // Leaves the layout counter alone, since normals are re-uploaded with positions during a morph.
  ++version_;
}

void Mesh::SetTangents(std::vector<Vec4> t) {
  if (!CheckLength(t, vertexCount(), "tangents", name)) return;
  tangents_ = std::move(t);
  BumpTopology();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
  if (!CheckLength(uv, vertexCount(), "uvs", name)) return;
  uv_ = std::move(uv);
  BumpTopology();
}

void Mesh::SetColors(std::vector<Color> c) {
  if (!CheckLength(c, vertexCount(), "colours", name)) return;
  colors_ = std::move(c);
  BumpTopology();
}

const SubMesh& Mesh::GetSubMesh(int index) const {
  // A shared zero-length range lets callers draw an invalid index as nothing. References to real
  // entries last only until the sub-mesh list is rebuilt.
  static const SubMesh empty;
  if (index < 0 || index >= subMeshCount()) return empty;
  return subMeshes_[size_t(index)];
}

std::vector<std::uint32_t> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const SubMesh& s = subMeshes_[size_t(subMesh)];
  return {indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount};
}

namespace {
// Keeps whole triangles whose corners all exist; logs what it dropped.
std::vector<std::uint32_t> ValidTriangles(std::span<const std::uint32_t> in, int vertexCount,
                                          const std::string& mesh) {
  // Filtering whole triangles rather than single indices keeps the remaining corners grouped in
  // threes. A mesh without vertices loses every triangle, so vertices must be set before
  // triangles.
  std::vector<std::uint32_t> out;
  out.reserve(in.size());
  size_t dropped = 0;
  // Integer division rounds down to a multiple of 3: 7 indices give 6, and the seventh is reported
  // as a partial triangle.
  const size_t whole = in.size() / 3 * 3;
  for (size_t i = 0; i < whole; i += 3) {
    if (in[i] < std::uint32_t(vertexCount) && in[i + 1] < std::uint32_t(vertexCount) &&
        in[i + 2] < std::uint32_t(vertexCount)) {
      out.insert(out.end(), in.begin() + long(i), in.begin() + long(i) + 3);
    } else {
      ++dropped;
    }
  }
  if (dropped > 0 || whole != in.size())
    Log("Mesh '" + mesh + "': dropped " + std::to_string(dropped) +
        " triangles with indices out of range" +
        (whole != in.size() ? " and a trailing partial triangle" : ""));
  return out;
}
}  // namespace

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
  indices_ = ValidTriangles(indices, vertexCount(), name);
  subMeshes_.assign(1, SubMesh{0, int(indices_.size())});
  lods_.clear();
  BumpTopology();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh) {
  // An index equal to the count is allowed and appends; anything beyond would leave a gap.
  if (subMesh < 0 || subMesh > subMeshCount()) {
    Log("Mesh '" + name + "': no sub-mesh " + std::to_string(subMesh) + "; triangles ignored");
    return;
  }
  // This filtered copy is made before the index buffer is replaced, so the input span may view
  // this mesh's own triangles.
  std::vector<std::uint32_t> valid = ValidTriangles(indices, vertexCount(), name);
  // Rebuild the index buffer with this sub-mesh replaced; the others keep their order.
  std::vector<std::uint32_t> merged;
  std::vector<SubMesh> ranges;
  // When appending, this is one more than the current count, and the extra pass takes the
  // replacement branch, so the old list is never read past its end.
  const int count = std::max(subMeshCount(), subMesh + 1);
  for (int i = 0; i < count; ++i) {
    // Starts are recomputed from the merged size because later ranges shift. With ranges {0,6} and
    // {6,3}, replacing the first by 3 indices gives {0,3} and {3,3}.
    SubMesh r{int(merged.size()), 0};
    if (i == subMesh) {
      merged.insert(merged.end(), valid.begin(), valid.end());
    } else {
      const SubMesh& s = subMeshes_[size_t(i)];
      merged.insert(merged.end(), indices_.begin() + s.indexStart,
                    indices_.begin() + s.indexStart + s.indexCount);
    }
    r.indexCount = int(merged.size()) - r.indexStart;
    ranges.push_back(r);
  }
  indices_ = std::move(merged);
  subMeshes_ = std::move(ranges);
  lods_.clear();
  BumpTopology();
}

void Mesh::SetLods(std::vector<MeshLod> lods) {
  // All levels are checked before anything is stored, so one bad level leaves the previous set in
  // place. The negated height comparisons also reject NaN. Heights 0.5, 0.2 pass; 0.5, 0.5 do not,
  // as they must fall strictly.
  for (size_t k = 0; k < lods.size(); ++k) {
    const MeshLod& l = lods[k];
    std::string problem;
    if (l.subMeshes.size() != subMeshes_.size())
      problem = "has " + std::to_string(l.subMeshes.size()) + " sub-meshes for " + std::to_string(subMeshes_.size());
    else if (!(l.screenHeight > 0.0f) || (k > 0 && !(l.screenHeight < lods[k - 1].screenHeight)))
      problem = "has a screen height out of order";
    else if (std::any_of(l.indices.begin(), l.indices.end(), [n = vertices_.size()](std::uint32_t i) { return i >= n; }))
      problem = "has indices out of range";
    else if (std::any_of(l.subMeshes.begin(), l.subMeshes.end(), [&](const SubMesh& r) {
               // The sign tests come first so the casts to size_t can't wrap, and adding as size_t
               // avoids int overflow.
               return r.indexStart < 0 || r.indexCount < 0 || r.indexCount % 3 != 0 ||
                      size_t(r.indexStart) + size_t(r.indexCount) > l.indices.size();
             }))
      problem = "has a sub-mesh outside its indices";
    if (!problem.empty()) {
      Log("Mesh '" + name + "': level of detail " + std::to_string(k + 1) + " " + problem + "; levels refused");
      return;
    }
  }
  lods_ = std::move(lods);
  BumpTopology();
}

int Mesh::LodFor(float screenHeight) const {
  // Heights fall from level to level, so the last match is the coarsest that applies. With heights
  // 0.5 and 0.2, a share of 0.3 gives 1, 0.1 gives 2, and exactly 0.5 stays at 0.
  int lod = 0;
  for (size_t k = 0; k < lods_.size(); ++k)
    if (screenHeight < lods_[k].screenHeight) lod = int(k + 1);
  return lod;
}

const SubMesh& Mesh::GetLodSubMesh(int lod, int subMesh) const {
  // A level outside the list falls back to the full mesh's range.
  if (lod <= 0 || lod > int(lods_.size())) return GetSubMesh(subMesh);
  static const SubMesh empty;
  const auto& ranges = lods_[size_t(lod - 1)].subMeshes;
  if (subMesh < 0 || subMesh >= int(ranges.size())) return empty;
  return ranges[size_t(subMesh)];
}

int Mesh::LodIndexOffset(int lod) const {
  // With 300 full indices and levels of 120 and 60, level 0 starts at 0, level 1 at 300 and level
  // 2 at 420.
  size_t offset = 0;
  if (lod > 0) offset += indices_.size();
  for (int k = 1; k < lod && k <= int(lods_.size()); ++k) offset += lods_[size_t(k - 1)].indices.size();
  return int(offset);
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == shapeName) return int(i);
  return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
  if (index < 0 || index >= blendShapeCount()) return {};
  return blendShapes_[size_t(index)].name;
}

const BlendShape* Mesh::GetBlendShape(int index) const {
  if (index < 0 || index >= blendShapeCount()) return nullptr;
  // The pointer refers into the shape list, so adding or clearing shapes can invalidate it.
  return &blendShapes_[size_t(index)];
}

int Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices,
                        std::vector<Vec3> deltaNormals, std::vector<Vec3> deltaTangents) {
  const size_t n = vertices_.size();
  if (deltaVertices.size() != n || (!deltaNormals.empty() && deltaNormals.size() != n) ||
      (!deltaTangents.empty() && deltaTangents.size() != n)) {
    Log("Mesh '" + name + "': blend shape '" + shapeName + "' does not match the " +
        std::to_string(n) + " vertices; refused");
    return -1;
  }
  // Names stay unique because lookup by name returns the first match.
  if (GetBlendShapeIndex(shapeName) >= 0) {
    Log("Mesh '" + name + "': blend shape '" + shapeName + "' already exists; refused");
    return -1;
  }
  // All-zero deltas are dropped: a shape that leaves normals alone then costs nothing to morph.
  auto allZero = [](const std::vector<Vec3>& d) {
    return std::all_of(d.begin(), d.end(), [](const Vec3& x) { return x == Vec3(0.0f); });
  };
  if (allZero(deltaNormals)) deltaNormals.clear();
  if (allZero(deltaTangents)) deltaTangents.clear();
  blendShapes_.push_back(
      {std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
  ++version_;
  return blendShapeCount() - 1;
}

void Mesh::ClearBlendShapes() {
  blendShapes_.clear();
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Passes the centre and the full extent: x from -1 to 3 gives centre 1 and size 4.
  bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const auto a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // Clockwise front faces in a left-handed world: (b-a) x (c-a) points out of the front.
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n) {
    const float len = glm::length(v);
    // Vertices used by no triangle, or whose faces cancel out, get straight up instead of a
    // division by zero.
    v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
  }
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateTangents() {
  const size_t count = vertices_.size();
  if (normals_.size() != count || uv_.size() != count) {
    tangents_.assign(count, Vec4(1, 0, 0, 1));
    BumpTopology();
    return;
  }
  std::vector<Vec3> tan(count, Vec3(0.0f)), bit(count, Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const auto a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    const Vec3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
    const Vec2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
    // Twice the signed uv area of the triangle. Near zero, the uvs span no area and the solve
    // below would blow up, so the triangle contributes nothing.
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(det) < 1e-12f) continue;
    const float r = 1.0f / det;
    // Solves for the directions in which u and v grow. Positions (0,0,0), (0,1,0), (1,1,0) with
    // uvs equal to their xy give det -1, tangent (1,0,0) and bitangent (0,1,0).
    const Vec3 t = (e1 * d2.y - e2 * d1.y) * r;
    const Vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
    for (auto k : {a, b, c}) {
      tan[k] += t;
      bit[k] += bt;
    }
  }
  tangents_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Vec3& nn = normals_[i];
    Vec3 t = tan[i] - nn * glm::dot(nn, tan[i]);  // Gram-Schmidt
    const float len = glm::length(t);
    // The fallback crosses with X unless the normal lies close to X, then with Y, so the product
    // is never near zero for a unit normal.
    if (len < 1e-12f) {
      // Any vector perpendicular to the normal will do for a degenerate uv mapping.
      t = std::fabs(nn.x) < 0.9f ? glm::normalize(glm::cross(nn, Vec3(1, 0, 0)))
                                 : glm::normalize(glm::cross(nn, Vec3(0, 1, 0)));
    } else {
      t /= len;
    }
    // Records whether the bitangent is opposite to cross(normal, tangent). With normal (0,0,-1)
    // and tangent (1,0,0) the cross is (0,-1,0); against a bitangent of (0,1,0) that gives -1.
    const float w = glm::dot(glm::cross(nn, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    tangents_[i] = Vec4(t, w);
  }
  BumpTopology();
}

// The name, id and GPU slot stay, so this remains the same mesh to its holders.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  colors_.clear();
  indices_.clear();
  subMeshes_.clear();
  blendShapes_.clear();
  lods_.clear();
  bounds_ = Bounds();
  BumpTopology();
}

void ApplyBlendShapes(const Mesh& base, std::span<const float> weights,
                      std::vector<Vec3>& outVertices, std::vector<Vec3>& outNormals) {
  const auto& v0 = base.vertices();
  const auto& n0 = base.normals();
  outVertices.assign(v0.begin(), v0.end());
  outNormals.assign(n0.begin(), n0.end());
  const size_t n = v0.size();
  const bool hasNormals = n0.size() == n;
  bool normalsMoved = false;
  const size_t shapes = std::min(weights.size(), size_t(base.blendShapeCount()));
  for (size_t s = 0; s < shapes; ++s) {
    // Weight 25 becomes 0.25 and 150 becomes 1; negative weights become 0 and are skipped.
    const float w = Mathf::Clamp(weights[s], 0.0f, 100.0f) * 0.01f;
    if (w == 0.0f) continue;
    const BlendShape& shape = base.blendShapes()[s];
    const Vec3* dv = shape.deltaVertices.data();
    Vec3* out = outVertices.data();
    for (size_t i = 0; i < n; ++i) out[i] += dv[i] * w;
    if (hasNormals && shape.deltaNormals.size() == n) {
      const Vec3* dn = shape.deltaNormals.data();
      Vec3* on = outNormals.data();
      for (size_t i = 0; i < n; ++i) on[i] += dn[i] * w;
      normalsMoved = true;
    }
  }
  // Normals no shape has moved stay exact copies of the base, and the square-root pass is saved.
  if (normalsMoved)
    for (Vec3& nn : outNormals) {
      const float len2 = glm::dot(nn, nn);
      // A normal that the deltas cancel to almost nothing is left as it is, avoiding a division by
      // zero.
      if (len2 > 1e-24f) nn *= 1.0f / std::sqrt(len2);
    }
}

}  // namespace engine
