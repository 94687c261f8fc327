/*
 * Sorts a mesh's triangles into a binary tree of boxes and walks it to find the nearest ray hit.
 * Build filters the triangles, lets BuildRange split them recursively, then copies their corners
 * in the resulting order, so each leaf covers one run of slots. The refits rewrite those corners
 * and grow the boxes again from the leaves up, leaving the tree's shape alone. They rely on the
 * node order BuildRange makes: a parent comes before its children, and the left child directly
 * follows its parent.
 */
#include "engine/physics/triangle_bvh.h"

#include <algorithm>

#include "engine/physics/geometry.h"

namespace engine {
namespace {
constexpr std::uint32_t kLeafSize = 4;
constexpr int kMaxDepth = 64;
}  // namespace

void TriangleBvh::Clear() {
  nodes_.clear();
  corners_.clear();
  triIndex_.clear();
  cornerIndex_.clear();
  vertexCount_ = 0;
  complete_ = false;
  // RefitVertices makes these tables only when vertexSlotStart_ is empty, so they must go with the
  // tree; kept ones would point at the old tree's slots and leaves.
  vertexSlotStart_.clear();
  vertexSlots_.clear();
  slotLeaf_.clear();
  nodeDirty_.clear();
}

void TriangleBvh::Build(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
  Clear();
  vertexCount_ = vertices.size();
  const size_t triCount = indices.size() / 3;
  std::vector<Item> items;
  items.reserve(triCount);
  for (size_t t = 0; t < triCount; ++t) {
    const std::uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const Vec3 &p0 = vertices[a], &p1 = vertices[b], &p2 = vertices[c];
    if (!geom::IsFinite(p0) || !geom::IsFinite(p1) || !geom::IsFinite(p2)) continue;
    // Keeps the triangle's number in the caller's list, so hits still name the right triangle when
    // earlier ones were skipped.
    items.push_back({glm::min(p0, glm::min(p1, p2)), glm::max(p0, glm::max(p1, p2)),
                     (p0 + p1 + p2) / 3.0f, static_cast<std::uint32_t>(t)});
  }
  // False as soon as one triangle was skipped, which makes both refits refuse. One or two spare
  // indices at the end form no triangle and don't count.
  complete_ = items.size() == triCount;
  if (items.empty()) return;
  nodes_.reserve(2 * (items.size() / kLeafSize + 1));
  // This reorders items in place, and the leaves refer to positions in that new order. The copy
  // below must therefore come after it.
  BuildRange(items, 0, static_cast<std::uint32_t>(items.size()));

  // Lay the triangles out in tree order so a leaf's corners sit together in memory.
  triIndex_.reserve(items.size());
  corners_.reserve(items.size() * 3);
  cornerIndex_.reserve(items.size() * 3);
  for (const Item& it : items) {
    triIndex_.push_back(it.triangle);
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = indices[size_t(it.triangle) * 3 + size_t(k)];
      cornerIndex_.push_back(v);
      corners_.push_back(vertices[v]);
    }
  }
}

std::uint32_t TriangleBvh::BuildRange(std::vector<Item>& items, std::uint32_t begin,
                                      std::uint32_t end) {
  // Nodes are reached by index throughout, because the recursive calls append to nodes_ and may
  // move it; a reference held across them could dangle.
  const std::uint32_t nodeIndex = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back();
  Vec3 lo(geom::kInfinity), hi(-geom::kInfinity);
  Vec3 clo(geom::kInfinity), chi(-geom::kInfinity);
  for (std::uint32_t i = begin; i < end; ++i) {
    lo = glm::min(lo, items[i].min);
    hi = glm::max(hi, items[i].max);
    clo = glm::min(clo, items[i].centroid);
    chi = glm::max(chi, items[i].centroid);
  }
  nodes_[nodeIndex].min = lo;
  nodes_[nodeIndex].max = hi;

  const std::uint32_t count = end - begin;
  const Vec3 spread = chi - clo;
  int axis = 0;
  if (spread.y > spread[axis]) axis = 1;
  if (spread.z > spread[axis]) axis = 2;
  // The negated test also ends in a leaf when the spread is NaN, as after centroids overflow. A
  // leaf made for lack of spread can hold more than kLeafSize triangles.
  if (count <= kLeafSize || !(spread[axis] > 0.0f)) {
    // Few triangles, or all centroids at one point (nothing to split by).
    nodes_[nodeIndex].first = begin;
    nodes_[nodeIndex].count = count;
    return nodeIndex;
  }
  // Median split: balanced, so the depth stays near log2(n) and the query stack is bounded.
  const std::uint32_t mid = begin + count / 2;
  // A full sort isn't needed, only that no centroid before mid lies beyond one after it. Ten
  // triangles split 5 and 5, then each half 2 and 3.
  std::nth_element(
      items.begin() + begin, items.begin() + mid, items.begin() + end,
      [axis](const Item& a, const Item& b) { return a.centroid[axis] < b.centroid[axis]; });
  // The left half goes first so that its node lands at nodeIndex + 1; only the right child's index
  // has to be stored.
  BuildRange(items, begin, mid);
  const std::uint32_t right = BuildRange(items, mid, end);
  nodes_[nodeIndex].first = right;
  nodes_[nodeIndex].count = 0;
  return nodeIndex;
}

bool TriangleBvh::Refit(std::span<const Vec3> vertices) {
  // A triangle left out at build time might be whole again; only a build can take it back in.
  if (nodes_.empty() || !complete_ || vertices.size() != vertexCount_) return false;
  // All corners are checked before the first one is written, so a false return leaves the tree as
  // it was.
  for (std::uint32_t v : cornerIndex_)
    if (v >= vertices.size() || !geom::IsFinite(vertices[v])) return false;
  for (size_t i = 0; i < cornerIndex_.size(); ++i) corners_[i] = vertices[cornerIndex_[i]];
  // Children always come after their parent, so walking backwards finishes them first.
  for (size_t i = nodes_.size(); i-- > 0;) {
    Node& node = nodes_[i];
    if (node.count > 0) {
      Vec3 lo(geom::kInfinity), hi(-geom::kInfinity);
      for (size_t c = size_t(node.first) * 3; c < size_t(node.first + node.count) * 3; ++c) {
        lo = glm::min(lo, corners_[c]);
        hi = glm::max(hi, corners_[c]);
      }
      node.min = lo;
      node.max = hi;
    } else {
      const Node& left = nodes_[i + 1];
      const Node& right = nodes_[node.first];
      node.min = glm::min(left.min, right.min);
      node.max = glm::max(left.max, right.max);
    }
  }
  return true;
}

bool TriangleBvh::RefitVertices(std::span<const Vec3> vertices, std::span<const std::uint32_t> moved) {
  if (nodes_.empty() || !complete_ || vertices.size() != vertexCount_) return false;
  for (std::uint32_t v : moved)
    if (v >= vertices.size() || !geom::IsFinite(vertices[v])) return false;
  // Corner positions grouped by vertex: those of v lie in vertexSlots_ from vertexSlotStart_[v] up
  // to vertexSlotStart_[v + 1]. For cornerIndex_ {0,1,2, 2,1,3} the starts are {0,1,3,5,6} and the
  // positions {0, 1,4, 2,3, 5}, so vertex 1 is found at corners 1 and 4.
  if (vertexSlotStart_.empty()) {
    vertexSlotStart_.assign(vertexCount_ + 1, 0);
    for (std::uint32_t v : cornerIndex_) ++vertexSlotStart_[v + 1];
    for (size_t v = 0; v < vertexCount_; ++v) vertexSlotStart_[v + 1] += vertexSlotStart_[v];
    vertexSlots_.resize(cornerIndex_.size());
    // A second copy of the starts serves as write cursors, since the originals must survive as
    // range limits.
    std::vector<std::uint32_t> fill(vertexSlotStart_.begin(), vertexSlotStart_.end() - 1);
    for (size_t c = 0; c < cornerIndex_.size(); ++c) vertexSlots_[fill[cornerIndex_[c]]++] = std::uint32_t(c);
    slotLeaf_.resize(triIndex_.size());
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].count > 0)
        for (std::uint32_t s = nodes_[i].first; s < nodes_[i].first + nodes_[i].count; ++s)
          slotLeaf_[s] = std::uint32_t(i);
    nodeDirty_.assign(nodes_.size(), 0);
  }
  bool any = false;
  for (std::uint32_t v : moved)
    for (std::uint32_t k = vertexSlotStart_[v]; k < vertexSlotStart_[v + 1]; ++k) {
      const std::uint32_t corner = vertexSlots_[k];
      corners_[corner] = vertices[v];
      // Three corners make a slot, so corner / 3 is the slot whose leaf needs a new box. A vertex
      // listed twice in moved just repeats the same writes.
      nodeDirty_[slotLeaf_[corner / 3]] = 1;
      any = true;
    }
  if (!any) return true;
  // Children come after their parent: walking backwards settles them first.
  for (size_t i = nodes_.size(); i-- > 0;) {
    Node& node = nodes_[i];
    if (node.count > 0) {
      if (!nodeDirty_[i]) continue;
      Vec3 lo(geom::kInfinity), hi(-geom::kInfinity);
      for (size_t c = size_t(node.first) * 3; c < size_t(node.first + node.count) * 3; ++c) {
        lo = glm::min(lo, corners_[c]);
        hi = glm::max(hi, corners_[c]);
      }
      node.min = lo;
      node.max = hi;
    } else {
      if (!nodeDirty_[i + 1] && !nodeDirty_[node.first]) continue;
      // Passing the mark on lets the parent, visited later, see the change, and so on up to the
      // root.
      nodeDirty_[i] = 1;
      node.min = glm::min(nodes_[i + 1].min, nodes_[node.first].min);
      node.max = glm::max(nodes_[i + 1].max, nodes_[node.first].max);
    }
  }
  // The marks must be clear again for the next call, or it would redo boxes that haven't changed.
  std::fill(nodeDirty_.begin(), nodeDirty_.end(), 0);
  return true;
}

bool TriangleBvh::Raycast(const Vec3& origin, const Vec3& dir, float maxT, bool hitBackfaces,
                          Hit& hit) const {
  if (nodes_.empty()) return false;
  // Starts at the range limit and shrinks with each accepted hit, so boxes and triangles farther
  // off drop out. The caller's hit is written only when a triangle is accepted.
  float best = maxT;
  bool found = false;
  // An inner node takes one entry off and puts two back, so the stack grows by at most one per
  // level.
  std::uint32_t stack[kMaxDepth];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const std::uint32_t index = stack[--top];
    const Node& node = nodes_[index];
    if (!geom::RayHitsBox(origin, dir, node.min, node.max, best)) continue;
    if (node.count > 0) {
      for (std::uint32_t s = node.first; s < node.first + node.count; ++s) {
        const Vec3& p0 = corners_[size_t(s) * 3];
        const Vec3& p1 = corners_[size_t(s) * 3 + 1];
        const Vec3& p2 = corners_[size_t(s) * 3 + 2];
        geom::TriangleHit th;
        if (!geom::RayTriangle(origin, dir, p0, p1, p2, best, th)) continue;
        if (!th.frontFacing && !hitBackfaces) continue;
        // Equal distances keep the lower triangle index, so results don't depend on the layout.
        if (found && th.t == best && triIndex_[s] > std::uint32_t(hit.triangle)) continue;
        best = th.t;
        found = true;
        hit = {th.t,           static_cast<int>(triIndex_[s]), th.u, th.v,
               th.frontFacing, glm::cross(p1 - p0, p2 - p0)};
      }
      continue;
    }
    if (top + 2 > kMaxDepth) continue;  // cannot happen with median splits; never overrun
    const std::uint32_t left = index + 1;
    const std::uint32_t right = node.first;
    // Visit the nearer child first so `best` shrinks early.
    const Vec3 lc = (nodes_[left].min + nodes_[left].max) * 0.5f;
    const Vec3 rc = (nodes_[right].min + nodes_[right].max) * 0.5f;
    // The child pushed last is popped first. This choice sets only the order of visits; the other
    // child stays on the stack and is tested against the smaller best.
    if (glm::dot(lc - origin, dir) < glm::dot(rc - origin, dir)) {
      stack[top++] = right;
      stack[top++] = left;
    } else {
      stack[top++] = left;
      stack[top++] = right;
    }
  }
  return found;
}

}  // namespace engine
