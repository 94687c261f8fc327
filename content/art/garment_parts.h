#pragma once

// The pieces garments are made of, each a parametric surface around the shared body: a shell
// around the torso and/or hips (tops, skirts, dresses), sleeves along the arms, trouser legs,
// straps over the shoulders, and small extras (collars, hoods, bands, ruffles).
//
// Every piece is a grid: u runs across its columns (to the right, seen from outside), v along
// its rows from the top edge (0) to the hem (1). A piece is evaluated again for each blend
// shape with a Morph, so the shapes follow the garment's own construction instead of a generic
// deformation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/body_proportions.h"

namespace content::garment {

// The two parametric blend shapes: `cut` 0..1 raises the hem by 35 % of the length, `width`
// -1..1 narrows or widens by up to 25 %, most at the hem.
struct Morph {
  float cut = 0.0f;
  float width = 0.0f;
};

inline constexpr float kCutShare = 0.35f;
inline constexpr float kWidthShare = 0.25f;
// Closest a narrowed garment comes to the skin.
inline constexpr float kMinEase = 0.004f;

struct Part {
  std::string name;
  int columns = 8;
  int rows = 8;
  std::function<Vec3(float u, float v, const Morph& morph)> surface;
  // World size (across, along) for laying the uvs out at one density.
  Vec2 uvSize{0.1f, 0.1f};
  // Share (0..1) of the fly-away lift at (u, v); empty for pieces that stay.
  std::function<float(float u, float v)> fly;
};

// The fly-away piece: a front panel (around the body's centre line, or around one leg) below
// `hingeY` turns about a line parallel to X at the hinge, so its lower edge swings forward (-Z)
// and up by `reach`. It fades out towards the panel's sides and in below the hinge until
// `fullY`. Chosen by position, so pockets and bands on the panel go with it.
struct FlySpec {
  bool aroundLeg = false;
  Side leg = Side::Left;
  float centerAngle = engine::Mathf::PI;  // the front
  float halfWidth = 0.6f;                 // radians around the axis
  float hingeY = 1.0f;
  float fullY = 0.5f;
  float reach = 0.15f;
};

struct Shape {
  std::vector<Part> parts;
  FlySpec fly;
};

// ---- the torso / hip shell ----

struct Neckline {
  float top = 1.40f;        // height of the top edge at the back
  float frontDrop = 0.03f;  // how far the top edge dips at the centre front
  float frontWidth = 0.9f;  // half-width of the dip (radians around)
  bool vShape = false;
  float sideDrop = 0.0f;  // armholes of sleeveless pieces
  float sideWidth = 0.7f;
  float backDrop = 0.0f;
  float backWidth = 0.8f;
};

struct ShellStyle {
  Neckline neck;
  float hemY = 0.9f;
  float ease = 0.015f;      // fabric above the skin
  float drape = 0.8f;       // 0 follows every hollow, 1 spans them like taut cloth
  float flare = 0.0f;       // extra radius at the hem
  float flareFromY = 0.9f;  // where the flare starts
  float flarePower = 1.6f;
  int pleats = 0;
  float pleatDepth = 0.0f;
  int tiers = 0;
  float tierDepth = 0.0f;
  int folds = 0;  // soft folds at the hem
  float foldDepth = 0.0f;
  float openFront = 0.0f;     // half the gap of an open front (radians), 0 = closed
  float cutFrom = 0.3f;       // v above which a cut leaves the shell alone (1: never cut)
  float armWrap = 0.0f;       // extra radius at the sides of the top edge (bands over the arms)
  float pleatsFromY = 10.0f;  // pleats start below this height (and below the top edge)
  int columns = 48;
  int rows = 28;
};

// Made through std::make_shared: the parts it hands out keep it alive.
class Shell : public std::enable_shared_from_this<Shell> {
 public:
  Shell(const BodyProportions& body, const ShellStyle& style);

  const ShellStyle& style() const { return style_; }
  float TopY(float a) const;
  float AngleAt(float u) const;
  // Height of row v at angle a under the morph.
  float YAt(float v, float a, const Morph& m) const;
  // Radius in direction a at height y (v for the morph ramp), `extra` outside the cloth.
  float Radius(float y, float a, float v, const Morph& m, float extra = 0.0f) const;
  Vec3 Point(float u, float v, const Morph& m, float extra = 0.0f) const;
  // The body's own radius and the cloth's resting radius before morphs and details.
  float BodyAt(float y, float a) const;
  float DrapedAt(float y, float a) const;

  Part MakePart(std::string name) const;
  // A patch lying on the shell (pockets, bands, bibs, plackets): u0..u1, v0..v1 of the shell.
  Part Patch(std::string name, float u0, float u1, float v0, float v1, float lift, int columns,
             int rows) const;
  // The same between two heights (y0 above y1), for bands and ties at a fixed level whatever
  // the neckline does.
  Part PatchY(std::string name, float u0, float u1, float y0, float y1, float lift, int columns,
              int rows) const;
  // Length of the centre front, top edge to hem.
  float FrontLength() const;

 private:
  float ProfileSample(const std::vector<float>& table, float y, float a) const;

  BodyProportions body_;
  ShellStyle style_;
  float yLow_ = 0.0f, yHigh_ = 0.0f;
  int angleSamples_ = 0, heightSamples_ = 0;
  std::vector<float> bodyTable_;   // [angle][height], shared by shells on the same body
  std::vector<float> drapeTable_;  // the same with the hollows spanned
};

// ---- sleeves ----

struct SleeveStyle {
  float length = 0.0f;  // along the arm from the shoulder joint; 0 = sleeveless
  float ease = 0.015f;
  float flare = 0.0f;     // extra radius at the cuff
  float puff = 0.0f;      // extra radius in the middle
  float cuffBand = 0.0f;  // gathered cuff: the last part narrows back to the arm
  int columns = 16;
  int rows = 12;
};
Part MakeSleeve(const BodyProportions& body, Side side, const SleeveStyle& style, std::string name);

// ---- trouser legs ----

struct LegStyle {
  float topY = 1.02f;
  float hemY = 0.06f;
  float waistEase = 0.012f;
  float legEase = 0.012f;
  float wide = 0.0f;   // the leg falls straight at least this round from the crotch down
  float flare = 0.0f;  // extra radius at the hem
  float flareFromY = 0.45f;
  float cutFrom = 0.35f;
  int rows = 30;
};
// A trouser leg; v0..v1 and `lift` give a band of it lying on the leg (waistbands, turn-ups).
Part MakeLeg(const BodyProportions& body, Side side, const LegStyle& style, std::string name,
             float v0 = 0.0f, float v1 = 1.0f, float lift = 0.0f, int rows = 0);
float LegLength(const LegStyle& style);

// ---- straps, collars, bands ----

// A strap of `width` over the shoulder at x = side * x, from the front edge at `frontY` to the
// back edge at `backY`, `ease` above the skin.
Part MakeStrap(const BodyProportions& body, Side side, float x, float width, float frontY,
               float backY, float ease, std::string name);

enum class CollarKind { Stand, Folded, Sailor };
// A collar resting on a shell's shoulders (open at the front when the shell is).
Part MakeCollar(const BodyProportions& body, const Shell& shell, CollarKind kind, std::string name);
// A hood lying on the upper back.
Part MakeHood(const BodyProportions& body, const Shell& shell, std::string name);
// A ruffle hanging from row `vOnShell` of the shell: `drop` long, flaring `spread`, `waves`
// folds around. It follows the shell's cut and width.
Part MakeRuffle(const Shell& shell, float vOnShell, float drop, float spread, int waves,
                std::string name);

}  // namespace content::garment
