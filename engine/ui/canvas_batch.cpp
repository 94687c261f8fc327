// The canvas's vertex lists: graphics rebuild their own meshes when their state changed, and the
// batch is put together again only when a mesh, a placement, a clip or a tint changed.
//
// Drawing in hierarchy order would switch textures at almost every graphic (a button's sprite,
// then its label's glyph atlas, then the next button's sprite...). Pieces that do not overlap
// can be drawn in any order, so each piece gets a depth: one more than the deepest earlier piece
// it overlaps that needs another texture or clip, and at least as deep as an overlapping earlier
// piece that shares them. Drawing by depth, then by texture, keeps what is visible unchanged and
// turns a screen of buttons into a couple of draw calls.

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The 2D part of a UI matrix (rect space has z = 0 and no projection).
struct Affine {
  float a, b, c, d, tx, ty;  // x' = a x + c y + tx, y' = b x + d y + ty
  explicit Affine(const Mat4& m)
      : a(m[0][0]), b(m[0][1]), c(m[1][0]), d(m[1][1]), tx(m[3][0]), ty(m[3][1]) {}
  Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

struct Piece {
  std::uint32_t item;
  std::uint32_t section;
  std::uint32_t key;  // texture and clip
  int depth;
  Rect box;  // screen pixels
};

// Earlier pieces near a box, through a coarse grid over the screen.
class PieceGrid {
 public:
  PieceGrid(const Rect& area, int columns, int rows)
      : area_(area), columns_(columns), rows_(rows), cells_(size_t(columns * rows)) {}

  template <class Fn>
  void ForEachNear(const Rect& box, std::vector<std::uint32_t>& stamp, std::uint32_t mark, Fn&& fn) const {
    int x0, y0, x1, y1;
    Cells(box, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (std::uint32_t p : cells_[size_t(y * columns_ + x)]) {
          if (stamp[p] == mark) continue;
          stamp[p] = mark;
          fn(p);
        }
  }
  void Insert(const Rect& box, std::uint32_t piece) {
    int x0, y0, x1, y1;
    Cells(box, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cells_[size_t(y * columns_ + x)].push_back(piece);
  }

 private:
  void Cells(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
    auto cx = [&](float v) {
      return std::clamp(int((v - area_.x) / area_.width * float(columns_)), 0, columns_ - 1);
    };
    auto cy = [&](float v) {
      return std::clamp(int((v - area_.y) / area_.height * float(rows_)), 0, rows_ - 1);
    };
    x0 = cx(r.xMin());
    x1 = cx(r.xMax());
    y0 = cy(r.yMin());
    y1 = cy(r.yMax());
  }
  Rect area_;
  int columns_, rows_;
  std::vector<std::vector<std::uint32_t>> cells_;
};

}  // namespace

void Canvas::UpdateBatch() {
  const MeshContext context{std::max(scaleFactor, 1e-4f), referencePixelsPerUnit};
  std::vector<BatchKey> keys;
  keys.reserve(items_.size());
  for (const Item& item : items_) {
    Graphic* g = item.graphic.get();
    if (!g) continue;
    if (g->UpdateMesh(item.rect, context)) ++stats_.meshRebuilds;
    BatchKey k;
    k.graphic = g->GetInstanceID();
    k.meshVersion = g->meshVersion();
    k.matrix = item.matrix;
    k.clip = item.clip;
    k.multiply = g->tint();
    k.multiply.a *= item.alpha;
    k.visible = item.visible;
    keys.push_back(k);
  }
  if (keys == keys_) return;
  keys_ = std::move(keys);
  RebuildBatch();
}

void Canvas::RebuildBatch() {
  ++stats_.batchRebuilds;
  batch_.Clear();

  // What is drawn, where, and with which texture and clip.
  struct Drawn {
    const Item* item;
    Graphic* graphic;
    Affine affine;
    Vec2 snap;
    Color multiply;
  };
  std::vector<Drawn> drawn;
  std::vector<Piece> pieces;
  struct KeyOf {
    const Texture* texture;
    std::optional<Rect> clip;
  };
  std::vector<KeyOf> pieceKeys;
  auto keyIndex = [&](const Texture* t, const std::optional<Rect>& clip) {
    for (size_t i = 0; i < pieceKeys.size(); ++i)
      if (pieceKeys[i].texture == t && pieceKeys[i].clip == clip) return std::uint32_t(i);
    pieceKeys.push_back({t, clip});
    return std::uint32_t(pieceKeys.size() - 1);
  };
  Rect area{0, 0, 0, 0};
  bool anyArea = false;
  size_t k = 0;
  for (const Item& item : items_) {
    Graphic* g = item.graphic.get();
    if (!g) continue;
    const BatchKey& key = keys_[k++];
    const UIMesh& mesh = g->mesh();
    if (!key.visible || key.multiply.a <= 0.0f || mesh.empty()) continue;
    const Affine affine(item.matrix);
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vertex2D& v : mesh.vertices()) {
      const Vec2 p = affine(v.position);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (item.clip) {
      // Whole graphics outside their clip are left out (long scroll lists).
      if (!Overlaps(box, *item.clip)) continue;
      box = Intersect(box, *item.clip);
    }
    Vec2 snap(0.0f);
    if (g->snapToPixels()) {
      // Glyphs sit on whole pixels relative to the rect's top-left; put that corner on one too.
      const Vec2 p = affine(Vec2(item.rect.xMin(), item.rect.yMax()));
      snap = Vec2(std::round(p.x) - p.x, std::round(p.y) - p.y);
    }
    const auto index = std::uint32_t(drawn.size());
    drawn.push_back({&item, g, affine, snap, key.multiply});
    for (size_t s = 0; s < mesh.sections().size(); ++s)
      pieces.push_back({index, std::uint32_t(s), keyIndex(mesh.sections()[s].texture, item.clip), 0, box});
    area = anyArea ? Rect{std::min(area.x, box.x), std::min(area.y, box.y),
                          std::max(area.xMax(), box.xMax()) - std::min(area.x, box.x),
                          std::max(area.yMax(), box.yMax()) - std::min(area.y, box.y)}
                   : box;
    anyArea = true;
  }
  if (pieces.empty()) return;

  // Depths (see the top of the file).
  PieceGrid grid({area.x, area.y, std::max(area.width, 1.0f), std::max(area.height, 1.0f)}, 8, 16);
  std::vector<std::uint32_t> stamp(pieces.size(), 0);
  for (std::uint32_t i = 0; i < pieces.size(); ++i) {
    Piece& p = pieces[i];
    int depth = 0;
    grid.ForEachNear(p.box, stamp, i + 1, [&](std::uint32_t j) {
      const Piece& q = pieces[j];
      // Pieces of one graphic keep their order.
      const bool sameGraphic = q.item == p.item;
      if (!sameGraphic && !Overlaps(q.box, p.box)) return;
      depth = std::max(depth, q.depth + (q.key == p.key ? 0 : 1));
    });
    p.depth = depth;
    grid.Insert(p.box, i);
  }
  std::vector<std::uint32_t> order(pieces.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (pieces[a].depth != pieces[b].depth) return pieces[a].depth < pieces[b].depth;
    return pieces[a].key < pieces[b].key;
  });

  batch_.vertices.reserve(keys_.size() * 8);
  std::uint32_t lastItem = ~0u;
  std::uint32_t itemBase = 0;
  for (std::uint32_t pi : order) {
    const Piece& p = pieces[pi];
    const Drawn& d = drawn[p.item];
    const UIMesh& mesh = d.graphic->mesh();
    const KeyOf& key = pieceKeys[p.key];
    UIBatch::Command* cmd = batch_.commands.empty() ? nullptr : &batch_.commands.back();
    const bool newCommand = !cmd || cmd->texture != key.texture || cmd->clip != key.clip;
    // A graphic's vertices go in once per command that uses them.
    if (p.item != lastItem || newCommand) {
      itemBase = std::uint32_t(batch_.vertices.size());
      const Color m = d.multiply;
      for (const Vertex2D& v : mesh.vertices())
        batch_.vertices.push_back(Vertex2D{d.affine(v.position) + d.snap, v.uv,
                                           Color(v.color.r * m.r, v.color.g * m.g, v.color.b * m.b,
                                                 v.color.a * m.a)});
      lastItem = p.item;
    }
    if (newCommand) {
      UIBatch::Command c;
      c.texture = key.texture;
      c.clip = key.clip;
      c.firstVertex = itemBase;
      c.firstIndex = std::uint32_t(batch_.indices.size());
      batch_.commands.push_back(c);
      cmd = &batch_.commands.back();
    }
    const UIMesh::Section& s = mesh.sections()[p.section];
    const std::uint32_t offset = itemBase - cmd->firstVertex;
    const auto& idx = mesh.indices();
    for (std::uint32_t i = 0; i < s.indexCount; ++i) batch_.indices.push_back(idx[s.firstIndex + i] + offset);
    cmd->indexCount += s.indexCount;
    cmd->vertexCount = std::uint32_t(batch_.vertices.size()) - cmd->firstVertex;
  }
}

}  // namespace engine
