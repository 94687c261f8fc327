/*
 * Builds the parametric clothes: each recipe turns a set of body proportions into a Shape, a list
 * of mesh parts plus one FlySpec saying which panel swings out. A recipe usually fills a
 * ShellStyle, SleeveStyle or LegStyle, builds a Shell or legs from it, then appends collars,
 * bands, pockets and straps that are measured against that same shell. Styles have to be complete
 * before the shell is made, since the extra parts ask the shell for its edges. Heights are y
 * values that fall from neck to hem, and angles around the body have the front at pi and the back
 * at 0. Three constant tables at the end pair names with recipes, and FindRecipe searches them in
 * turn.
 */
#include "content/art/garment_catalogue.h"

#include <array>
#include <cmath>
#include <memory>

namespace content::garment {
namespace {

constexpr float kPi = engine::Mathf::PI;

// The shell is shared because recipes hold it just as a local: once a recipe returns, it lives on
// only if one of the finished parts keeps a reference.
std::shared_ptr<Shell> MakeShell(const BodyProportions& b, const ShellStyle& s) {
  return std::make_shared<Shell>(b, s);
}

// The Neckline braces are positional: height of the edge, how far it drops at the front, the width
// of the opening, and whether it is cut to a point. Reordering those fields would silently change
// every neckline here, as the first three are all floats.
Neckline Crew(float top = 1.405f, float dip = 0.035f) {
  return {top, dip, 0.9f, false};
}
// The drop is measured down from top, so the cardigan's VNeck(0.2, 0.55, 1.41) has its point at
// 1.41 - 0.2 = 1.21.
Neckline VNeck(float drop, float width = 0.55f, float top = 1.405f) {
  return {top, drop, width, true};
}
Neckline Scoop(float drop, float width = 1.0f, float top = 1.40f) {
  return {top, drop, width, false};
}
// Straight across the bust, a small dip between the cups, lower at the back.
Neckline Sweetheart(float top = 1.262f) {
  Neckline n{top, 0.035f, 0.32f, true};
  n.backDrop = 0.045f;
  n.backWidth = 1.3f;
  return n;
}
// Takes a finished neckline by value and cuts armholes into it, so it wraps any of the helpers
// above. The front stays as given, while the back is lowered to at least 0.05 and a deeper back
// drop is kept; backWidth is replaced outright.
Neckline Sleeveless(Neckline n, float armhole = 0.14f) {
  n.sideDrop = armhole;
  n.sideWidth = 0.95f;
  n.backDrop = std::max(n.backDrop, 0.05f);
  n.backWidth = 0.9f;
  return n;
}

// The panel hangs from hingeY and reaches its full swing at fullY, so hingeY is the higher of the
// two. The centre defaults to pi, the middle of the front; callers shift it to swing one side, as
// the jacket does with pi + 0.5.
FlySpec FrontPanel(float hingeY, float fullY, float halfWidth = 0.6f, float center = kPi) {
  FlySpec f;
  f.hingeY = hingeY;
  f.fullY = fullY;
  f.halfWidth = halfWidth;
  f.centerAngle = center;
  return f;
}

// The lower front of the left leg (as the model sees it) flips out from the knee.
FlySpec ShinPanel(const BodyProportions& b, float hemY) {
  // Both heights sit 0.02 above their landmark: with a hem at 0.03 the swing is complete at 0.05,
  // just before the cloth ends.
  FlySpec f;
  f.aroundLeg = true;
  f.leg = Side::Left;
  f.hingeY = b.kneeY + 0.02f;
  f.fullY = hemY + 0.02f;
  f.halfWidth = 1.1f;
  return f;
}

// Both sleeves share one style and differ only in side and part name. They are appended, so parts
// already in the shape keep their positions.
void AddSleeves(Shape& s, const BodyProportions& b, const SleeveStyle& style) {
  s.parts.push_back(MakeSleeve(b, Side::Left, style, "SleeveLeft"));
  s.parts.push_back(MakeSleeve(b, Side::Right, style, "SleeveRight"));
}

// Thin straps from the shell's front edge over the shoulders to its back edge.
void AddStraps(Shape& s, const BodyProportions& b, const Shell& shell, float x, float width,
               float ease, float backY = -1.0f) {
  for (Side side : {Side::Left, Side::Right}) {
    const float r = 0.12f;
    // Treats the chest as a circle of radius 0.12 to turn the sideways distance x into an angle: x
    // = 0.078 gives asin(0.65), about 0.71 radians. The cap at 0.95 keeps asin inside its domain,
    // since a ratio above 1 would return NaN and spoil every strap height.
    const float k = std::asin(std::min(x / r, 0.95f));
    const float sx = Sign(side);
    // Front and back angles mirror each other across the body, pi + k against -k, so that a strap
    // stays on its own side as it goes over the shoulder.
    const float front = kPi + sx * k, back = -sx * k;
    // The strap ends 0.012 below the shell's edge, so it overlaps the cloth instead of just
    // touching it and leaving a gap.
    const float fy = shell.TopY(front) - 0.012f;
    // A backY of zero or less means "use the shell's own back edge". The overalls pass a height
    // because their bib has no back, and the straps must reach the trousers instead.
    const float by = backY > 0.0f ? backY : shell.TopY(back) - 0.012f;
    s.parts.push_back(MakeStrap(b, side, x, width, fy, by, ease,
                                side == Side::Left ? "StrapLeft" : "StrapRight"));
  }
}

void AddLegs(Shape& s, const BodyProportions& b, const LegStyle& style) {
  s.parts.push_back(MakeLeg(b, Side::Left, style, "LegLeft"));
  s.parts.push_back(MakeLeg(b, Side::Right, style, "LegRight"));
}

// A band of the trouser legs lying on them: v0..v1 of the leg, a little above the cloth.
void AddLegBands(Shape& s, const BodyProportions& b, const LegStyle& style, float v0, float v1,
                 const char* name) {
  // Rebuilds the same leg over a short stretch, so the band follows ease, width and flare without
  // settings of its own. It has to be given the same LegStyle as the legs beneath, or it would
  // sink into them or float off.
  for (Side side : {Side::Left, Side::Right})
    s.parts.push_back(MakeLeg(b, side, style,
                              std::string(name) + (side == Side::Left ? "Left" : "Right"), v0, v1,
                              0.004f, 2));
}

float WaistbandV(const LegStyle& l, float depth = 0.04f) {
  return depth / LegLength(l);
}

// ---- tops --------------------------------------------------------------------------------

Shape TopTee(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Crew();
  st.hemY = b.hipY + 0.02f;
  st.ease = 0.02f;
  st.drape = 0.6f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.06f, st.hemY)};
  // PatchY takes its vertical range as heights, upper one first, whereas Patch takes fractions of
  // the shell from top edge (0) to hem (1). The first pair is the stretch around the body in both;
  // 0 to 1 goes all the way round.
  s.parts.push_back(shell->PatchY("Neckband", 0.0f, 1.0f, 1.42f, 1.39f, 0.003f, 48, 2));
  SleeveStyle sl;
  sl.length = 0.17f;
  sl.ease = 0.02f;
  sl.flare = 0.012f;
  AddSleeves(s, b, sl);
  return s;
}

Shape TopCrop(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Scoop(0.06f, 0.9f, 1.405f);
  st.hemY = b.underbustY - 0.04f;
  st.ease = 0.016f;
  st.drape = 0.55f;
  st.rows = 16;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.bustY - 0.01f, st.hemY)};
  SleeveStyle sl;
  sl.length = 0.11f;
  sl.ease = 0.016f;
  sl.flare = 0.006f;
  sl.rows = 8;
  AddSleeves(s, b, sl);
  return s;
}

Shape TopTank(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sleeveless(Scoop(0.11f, 1.0f, 1.40f), 0.14f);
  st.hemY = b.hipY + 0.03f;
  st.ease = 0.016f;
  st.drape = 0.45f;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.05f, st.hemY)};
}

Shape TopCorset(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sweetheart();
  st.hemY = b.highHipY + 0.02f;
  st.ease = 0.007f;
  st.drape = 0.1f;
  st.flare = 0.018f;  // a little peplum over the hips
  st.flareFromY = b.waistY;
  st.pleats = 14;  // boning
  st.pleatDepth = 0.004f;
  // Four columns for each of the 14 pleats, 14 x 4 = 56. The pleated skirts and the sailor dress
  // keep the same ratio, so change pleats and columns together or the ridges will be sampled
  // unevenly.
  st.columns = 56;
  st.rows = 22;
  st.cutFrom = 0.25f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.underbustY, st.hemY, 0.5f)};
  s.parts.push_back(
      shell->PatchY("Lacing", 0.47f, 0.53f, b.bustY - 0.01f, st.hemY + 0.01f, 0.004f, 2, 10));
  return s;
}

Shape TopBlouse(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.08f, 0.5f);
  st.hemY = b.hipY + 0.01f;
  st.ease = 0.024f;
  st.drape = 0.9f;
  st.folds = 6;
  st.foldDepth = 0.006f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.05f, st.hemY)};
  // The collar is built from the shell as well as the body, so it follows the neckline set above;
  // a changed VNeck carries the collar with it.
  s.parts.push_back(MakeCollar(b, *shell, CollarKind::Folded, "Collar"));
  SleeveStyle sl;
  sl.length = 0.49f;
  sl.ease = 0.022f;
  sl.puff = 0.018f;
  sl.flare = 0.012f;
  sl.cuffBand = 0.14f;
  sl.rows = 16;
  AddSleeves(s, b, sl);
  return s;
}

Shape TopOffShoulder(const BodyProportions& b) {
  ShellStyle st;
  // A straight edge below the shoulders. With armWrap widening the shell there is no call to
  // AddSleeves, and the ruffle starts at fraction 0, the top edge. The organza gown uses the same
  // neckline and armWrap, so the two are best kept in step.
  st.neck = {1.305f, 0.0f, 0.9f, false};
  st.hemY = b.highHipY;
  st.ease = 0.018f;
  st.drape = 0.7f;
  st.armWrap = 0.085f;
  st.rows = 20;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.underbustY, st.hemY)};
  s.parts.push_back(MakeRuffle(*shell, 0.0f, 0.075f, 0.03f, 14, "Ruffle"));
  return s;
}

Shape TopSailor(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.13f, 0.6f);
  st.hemY = b.hipY + 0.03f;
  st.ease = 0.02f;
  st.drape = 0.7f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.05f, st.hemY)};
  s.parts.push_back(MakeCollar(b, *shell, CollarKind::Sailor, "Collar"));
  SleeveStyle sl;
  sl.length = 0.18f;
  sl.ease = 0.02f;
  sl.flare = 0.008f;
  AddSleeves(s, b, sl);
  return s;
}

// One recipe for both hoodies: the flag picks the hem, ease, row count and hinge. The hinge has to
// move with the hem, since the long version's waistY + 0.02 would lie above the cropped hem by a
// mere 0.01 and leave almost no cloth to swing.
Shape Hoodie(const BodyProportions& b, bool cropped) {
  ShellStyle st;
  st.neck = Crew(1.41f, 0.03f);
  st.hemY = cropped ? b.waistY + 0.01f : b.hipY - 0.04f;
  st.ease = cropped ? 0.032f : 0.045f;
  st.drape = 1.0f;
  st.rows = cropped ? 20 : 28;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")},
          FrontPanel(cropped ? b.bustY - 0.03f : b.waistY + 0.02f, st.hemY)};
  s.parts.push_back(MakeHood(b, *shell, "Hood"));
  // Given as a fraction, the band takes the lowest 7% of either length, so the cropped version
  // gets a proportionally narrower one.
  s.parts.push_back(shell->Patch("HemBand", 0.0f, 1.0f, 0.93f, 1.0f, 0.003f, 48, 2));
  // The pocket is centred on 0.5, the middle of the front on a closed shell, and stops at 0.87,
  // clear of the hem band that starts at 0.93.
  if (!cropped) s.parts.push_back(shell->Patch("Pocket", 0.4f, 0.6f, 0.62f, 0.87f, 0.005f, 8, 4));
  SleeveStyle sl;
  sl.length = 0.50f;
  sl.ease = cropped ? 0.03f : 0.036f;
  sl.puff = 0.01f;
  sl.cuffBand = 0.12f;
  sl.rows = 16;
  AddSleeves(s, b, sl);
  return s;
}
Shape HoodieOversized(const BodyProportions& b) {
  return Hoodie(b, false);
}
Shape HoodieCropped(const BodyProportions& b) {
  return Hoodie(b, true);
}

Shape SweaterKnit(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Crew(1.41f, 0.03f);
  st.hemY = b.hipY - 0.01f;
  st.ease = 0.03f;
  st.drape = 0.95f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.03f, st.hemY)};
  s.parts.push_back(MakeCollar(b, *shell, CollarKind::Stand, "Collar"));
  s.parts.push_back(shell->Patch("HemBand", 0.0f, 1.0f, 0.92f, 1.0f, 0.003f, 48, 2));
  SleeveStyle sl;
  sl.length = 0.50f;
  sl.ease = 0.03f;
  sl.puff = 0.008f;
  sl.cuffBand = 0.15f;
  sl.rows = 16;
  AddSleeves(s, b, sl);
  return s;
}

Shape CardiganKnit(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.2f, 0.55f, 1.41f);
  st.hemY = b.hipY - 0.02f;
  st.ease = 0.036f;
  st.drape = 0.95f;
  st.openFront = 0.05f;
  auto shell = MakeShell(b, st);
  // The wearer's left front panel swings open.
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.bustY - 0.04f, st.hemY, 0.5f, kPi + 0.5f)};
  s.parts.push_back(shell->Patch("HemBand", 0.0f, 1.0f, 0.92f, 1.0f, 0.003f, 48, 2));
  // The pockets mirror each other about 0.5: 0.06 to 0.16 on one side, 1 - 0.16 to 1 - 0.06 on the
  // other. Move both when moving either.
  s.parts.push_back(shell->Patch("PocketLeft", 0.06f, 0.16f, 0.66f, 0.84f, 0.005f, 4, 4));
  s.parts.push_back(shell->Patch("PocketRight", 0.84f, 0.94f, 0.66f, 0.84f, 0.005f, 4, 4));
  SleeveStyle sl;
  sl.length = 0.50f;
  sl.ease = 0.034f;
  sl.cuffBand = 0.15f;
  sl.rows = 16;
  AddSleeves(s, b, sl);
  return s;
}

// Shared body of the three jackets. Collar, neck drop, hem, ease, pockets, puff and cuff vary; the
// open front, hem band and sleeve length are common to all.
Shape Jacket(const BodyProportions& b, CollarKind collar, float vDrop, float hemY, float ease,
             bool chestPockets, float puff, float cuff) {
  ShellStyle st;
  st.neck = VNeck(vDrop, 0.6f, 1.415f);
  st.hemY = hemY;
  st.ease = ease;
  st.drape = 1.0f;
  st.openFront = 0.07f;
  auto shell = MakeShell(b, st);
  // Centre pi + 0.5 with half width 0.5 puts the panel's near edge at pi, on the front opening, so
  // one side swings while the other stays closed.
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.bustY, st.hemY, 0.5f, kPi + 0.5f)};
  s.parts.push_back(MakeCollar(b, *shell, collar, "Collar"));
  s.parts.push_back(shell->Patch("HemBand", 0.0f, 1.0f, 0.9f, 1.0f, 0.003f, 48, 2));
  if (chestPockets) {
    s.parts.push_back(
        shell->PatchY("PocketLeft", 0.07f, 0.17f, b.bustY + 0.03f, b.bustY - 0.04f, 0.005f, 4, 3));
    s.parts.push_back(
        shell->PatchY("PocketRight", 0.83f, 0.93f, b.bustY + 0.03f, b.bustY - 0.04f, 0.005f, 4, 3));
  }
  SleeveStyle sl;
  sl.length = 0.50f;
  // Sleeves sit slightly closer than the body: the denim jacket's 0.046 gives 0.040. An ease under
  // 0.006 would make this negative.
  sl.ease = ease - 0.006f;
  sl.puff = puff;
  sl.cuffBand = cuff;
  sl.rows = 16;
  AddSleeves(s, b, sl);
  return s;
}
Shape JacketDenim(const BodyProportions& b) {
  return Jacket(b, CollarKind::Folded, 0.07f, b.hipY + 0.05f, 0.046f, true, 0.0f, 0.1f);
}
Shape JacketLeather(const BodyProportions& b) {
  return Jacket(b, CollarKind::Folded, 0.15f, b.hipY + 0.06f, 0.044f, false, 0.0f, 0.08f);
}
Shape JacketBomber(const BodyProportions& b) {
  return Jacket(b, CollarKind::Stand, 0.03f, b.highHipY + 0.02f, 0.05f, false, 0.02f, 0.18f);
}

// ---- bottoms -----------------------------------------------------------------------------

Shape Trousers(const BodyProportions& b, const LegStyle& l, bool turnUps) {
  // The shape starts with no parts, so the legs come first and the bands follow. The fly is the
  // knee-hinged shin panel; callers for which that doesn't suit replace it afterwards.
  Shape s{{}, ShinPanel(b, l.hemY)};
  AddLegs(s, b, l);
  AddLegBands(s, b, l, 0.0f, WaistbandV(l), "Waistband");
  // Measured back from the hem: on a leg 0.8 long the turn-up runs from 1 - 0.0625 = 0.9375 to 1,
  // which is 0.05 in height.
  if (turnUps) AddLegBands(s, b, l, 1.0f - 0.05f / LegLength(l), 1.0f, "TurnUp");
  return s;
}

Shape JeansSkinny(const BodyProportions& b) {
  LegStyle l;
  l.topY = 1.0f;
  l.hemY = b.ankleY - 0.005f;
  l.waistEase = 0.012f;
  l.legEase = 0.011f;
  return Trousers(b, l, false);
}

Shape JeansFlared(const BodyProportions& b) {
  LegStyle l;
  l.topY = 1.0f;
  l.hemY = 0.03f;
  l.legEase = 0.01f;
  l.flare = 0.075f;
  // The flare begins at the same height as ShinPanel's hinge, kneeY + 0.02, so the part that
  // widens is also the part that swings.
  l.flareFromY = b.kneeY + 0.02f;
  return Trousers(b, l, false);
}

Shape JeansBoyfriend(const BodyProportions& b) {
  LegStyle l;
  l.topY = 0.99f;
  l.hemY = 0.11f;
  l.waistEase = 0.016f;
  l.legEase = 0.026f;
  l.wide = 0.078f;
  return Trousers(b, l, true);
}

Shape TrousersWide(const BodyProportions& b) {
  LegStyle l;
  l.topY = 1.06f;
  l.hemY = 0.02f;
  l.waistEase = 0.012f;
  l.legEase = 0.02f;
  l.wide = 0.112f;
  l.flare = 0.02f;
  l.flareFromY = 0.6f;
  return Trousers(b, l, false);
}

Shape ShortsDenim(const BodyProportions& b) {
  LegStyle l;
  l.topY = 1.0f;
  l.hemY = 0.66f;
  l.legEase = 0.022f;
  l.cutFrom = 0.45f;
  l.rows = 12;
  Shape s = Trousers(b, l, true);
  // Shorts have no shin to swing, so the panel from Trousers is replaced by one hinged near the
  // hip. The assignment overwrites the whole FlySpec, which is why aroundLeg has to be set after
  // it.
  s.fly = FrontPanel(b.hipY - 0.02f, l.hemY, 0.55f, kPi);
  s.fly.aroundLeg = true;
  return s;
}

// Takes the style by value because it overrides part of it: of the caller's neck only top
// survives, as the waist height, and drape and cutFrom are replaced whatever they were.
Shape Skirt(const BodyProportions& b, ShellStyle st, float bandDepth) {
  st.neck = {st.neck.top, 0.0f, 0.9f, false};
  st.drape = 1.0f;
  st.cutFrom = 0.25f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.hipY - 0.01f, st.hemY, 0.62f)};
  // The band reuses the body's column count so both rings bend at the same places. For the sailor
  // skirt it runs from 1.03 down to 1.03 - 0.06 = 0.97.
  s.parts.push_back(shell->PatchY("Waistband", 0.0f, 1.0f, st.neck.top, st.neck.top - bandDepth,
                                  0.003f, st.columns, 2));
  return s;
}

Shape SkirtMini(const BodyProportions& b) {
  ShellStyle st;
  st.neck.top = 1.02f;
  st.hemY = 0.64f;
  st.ease = 0.012f;
  st.flare = 0.035f;
  st.flareFromY = b.hipY;
  st.flarePower = 1.2f;
  st.rows = 14;
  return Skirt(b, st, 0.035f);
}

Shape SkirtMidi(const BodyProportions& b) {
  ShellStyle st;
  st.neck.top = 1.04f;
  st.hemY = 0.34f;
  st.ease = 0.012f;
  st.flare = 0.12f;
  st.flareFromY = b.hipY - 0.02f;
  st.flarePower = 1.3f;
  st.folds = 7;
  st.foldDepth = 0.012f;
  st.columns = 56;
  // Rows follow length: 0.70 of skirt over 28 rows is 0.025 each, close to the mini's 0.38 over
  // 14. A longer hem needs more rows to bend as smoothly.
  st.rows = 28;
  return Skirt(b, st, 0.035f);
}

Shape SkirtPleated(const BodyProportions& b) {
  ShellStyle st;
  st.neck.top = 1.03f;
  st.hemY = 0.58f;
  st.ease = 0.014f;
  st.flare = 0.06f;
  st.flareFromY = b.highHipY;
  st.flarePower = 1.0f;
  st.pleats = 18;
  st.pleatDepth = 0.02f;
  st.columns = 72;
  st.rows = 18;
  return Skirt(b, st, 0.035f);
}

Shape SkirtSailor(const BodyProportions& b) {
  ShellStyle st;
  st.neck.top = 1.03f;
  st.hemY = 0.62f;
  st.ease = 0.014f;
  st.flare = 0.05f;
  st.flareFromY = b.highHipY;
  st.flarePower = 1.0f;
  st.pleats = 14;
  st.pleatDepth = 0.018f;
  st.columns = 56;
  st.rows = 16;
  return Skirt(b, st, 0.06f);
}

// ---- dresses and one-pieces ----------------------------------------------------------------

Shape DressSlip(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.05f, 0.5f, 1.255f);
  st.neck.backDrop = 0.04f;
  st.hemY = 0.48f;
  st.ease = 0.012f;
  st.drape = 0.5f;
  st.flare = 0.07f;
  st.flareFromY = b.hipY + 0.02f;
  st.folds = 5;
  st.foldDepth = 0.01f;
  st.rows = 32;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.hipY - 0.03f, st.hemY)};
  // The strap ease equals the dress's own 0.012, so straps and bodice stand equally far off the
  // body. The overalls match theirs in the same way at 0.036.
  AddStraps(s, b, *shell, 0.078f, 0.012f, 0.012f);
  return s;
}

Shape DressWrap(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.2f, 0.6f);
  st.hemY = 0.52f;
  st.ease = 0.016f;
  st.drape = 0.6f;
  st.flare = 0.09f;
  st.flareFromY = b.hipY + 0.02f;
  st.folds = 6;
  st.foldDepth = 0.012f;
  st.rows = 32;
  auto shell = MakeShell(b, st);
  // The overlapping front of the skirt flies open from the tie.
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY - 0.04f, st.hemY, 0.6f, kPi - 0.25f)};
  // The tie ends at waistY - 0.02, above the panel's hinge at waistY - 0.04, so it stays in place
  // while the skirt opens beneath it.
  s.parts.push_back(
      shell->PatchY("Tie", 0.0f, 1.0f, b.waistY + 0.015f, b.waistY - 0.02f, 0.004f, 48, 2));
  SleeveStyle sl;
  sl.length = 0.15f;
  sl.ease = 0.02f;
  sl.flare = 0.025f;
  sl.rows = 8;
  AddSleeves(s, b, sl);
  return s;
}

Shape DressMini(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sleeveless(Scoop(0.09f), 0.12f);
  st.hemY = 0.70f;
  st.ease = 0.014f;
  st.drape = 0.55f;
  st.flare = 0.04f;
  st.flareFromY = b.hipY + 0.02f;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Body")}, FrontPanel(b.hipY - 0.02f, st.hemY)};
}

Shape DressMaxi(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sleeveless(VNeck(0.15f, 0.5f), 0.12f);
  st.hemY = 0.03f;
  st.ease = 0.016f;
  st.drape = 0.7f;
  st.flare = 0.2f;
  st.flareFromY = b.highHipY;
  st.flarePower = 1.4f;
  st.folds = 9;
  st.foldDepth = 0.02f;
  st.columns = 56;
  st.rows = 40;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Body")}, FrontPanel(b.highHipY, st.hemY)};
}

Shape DressBall(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sweetheart();
  st.hemY = 0.0f;
  st.ease = 0.008f;
  st.drape = 0.15f;
  st.flare = 0.42f;
  st.flareFromY = b.waistY - 0.02f;
  st.flarePower = 0.85f;
  st.folds = 12;
  st.foldDepth = 0.02f;
  st.pleats = 12;
  st.pleatDepth = 0.003f;
  st.columns = 64;
  st.rows = 40;
  st.cutFrom = 0.25f;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Body")}, FrontPanel(b.hipY, st.hemY, 0.55f)};
}

Shape DressSailor(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.13f, 0.6f);
  st.hemY = 0.62f;
  st.ease = 0.018f;
  st.drape = 0.5f;
  st.flare = 0.06f;
  st.flareFromY = b.waistY - 0.04f;
  st.flarePower = 1.0f;
  st.pleats = 16;
  st.pleatDepth = 0.016f;
  // Pleats start 0.01 below the waistband's lower edge at waistY - 0.02, which leaves the bodice
  // and band smooth.
  st.pleatsFromY = b.waistY - 0.03f;
  st.columns = 64;
  st.rows = 30;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.hipY, st.hemY)};
  s.parts.push_back(MakeCollar(b, *shell, CollarKind::Sailor, "Collar"));
  s.parts.push_back(
      shell->PatchY("Waistband", 0.0f, 1.0f, b.waistY + 0.02f, b.waistY - 0.02f, 0.003f, 64, 2));
  SleeveStyle sl;
  sl.length = 0.16f;
  sl.ease = 0.02f;
  sl.flare = 0.01f;
  sl.rows = 8;
  AddSleeves(s, b, sl);
  return s;
}

Shape GownOrganza(const BodyProportions& b) {
  ShellStyle st;
  st.neck = {1.305f, 0.0f, 0.9f, false};
  st.hemY = 0.0f;
  st.ease = 0.014f;
  st.drape = 0.3f;
  st.armWrap = 0.085f;
  st.flare = 0.32f;
  st.flareFromY = b.waistY - 0.02f;
  st.flarePower = 1.0f;
  // Tiers give this skirt its steps, in addition to the folds; no other recipe here sets them.
  st.tiers = 3;
  st.tierDepth = 0.05f;
  st.folds = 10;
  st.foldDepth = 0.015f;
  st.columns = 64;
  st.rows = 36;
  st.cutFrom = 0.25f;
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.hipY + 0.02f, st.hemY, 0.55f)};
  s.parts.push_back(MakeRuffle(*shell, 0.0f, 0.07f, 0.03f, 16, "Ruffle"));
  return s;
}

Shape JumpsuitSilk(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sleeveless(VNeck(0.16f, 0.55f), 0.13f);
  // The bodice runs on below the waist, where the legs begin, so the two overlap rather than meet
  // edge to edge. Its ease of 0.022 exceeds the legs' 0.014 at the waist, which keeps the bodice
  // outside, and the tie covers the join.
  st.hemY = b.hipY - 0.02f;
  st.ease = 0.022f;
  st.drape = 0.8f;
  st.rows = 20;
  st.cutFrom = 1.0f;  // a cut shortens the legs, not the bodice
  auto shell = MakeShell(b, st);
  Shape s{{shell->MakePart("Body")}, FrontPanel(b.waistY + 0.06f, st.hemY)};
  s.parts.push_back(
      shell->PatchY("Tie", 0.0f, 1.0f, b.waistY + 0.015f, b.waistY - 0.02f, 0.004f, 48, 2));
  LegStyle l;
  l.topY = b.waistY;
  l.hemY = 0.02f;
  l.waistEase = 0.014f;
  l.legEase = 0.025f;
  l.wide = 0.1f;
  l.flare = 0.03f;
  l.flareFromY = 0.6f;
  l.rows = 20;
  AddLegs(s, b, l);
  return s;
}

Shape OverallsDenim(const BodyProportions& b) {
  LegStyle l;
  l.topY = b.waistY + 0.01f;
  l.hemY = 0.08f;
  l.waistEase = 0.026f;
  l.legEase = 0.022f;
  l.wide = 0.08f;
  Shape s = Trousers(b, l, true);
  ShellStyle bib;
  bib.neck = {b.bustY + 0.035f, 0.0f, 0.9f, false};
  bib.hemY = b.waistY - 0.01f;
  bib.ease = 0.036f;
  bib.drape = 0.9f;
  bib.rows = 10;
  bib.cutFrom = 1.0f;  // a cut shortens the legs, not the bib
  auto shell = MakeShell(b, bib);
  // The shell serves as a pattern: just its front fifth, 0.4 to 0.6, becomes a part, and no full
  // body is added. The offset is 0 because the bib is the cloth itself; the pocket on top of it
  // needs 0.004.
  s.parts.push_back(shell->Patch("Bib", 0.4f, 0.6f, 0.0f, 1.0f, 0.0f, 8, 10));
  s.parts.push_back(shell->Patch("BibPocket", 0.455f, 0.545f, 0.2f, 0.55f, 0.004f, 4, 3));
  AddStraps(s, b, *shell, 0.08f, 0.03f, 0.036f, b.waistY + 0.01f);
  return s;
}

// ---- default outfit --------------------------------------------------------------------------

Shape DefaultTop(const BodyProportions& b) {
  ShellStyle st;
  st.neck = Sleeveless(Scoop(0.09f, 1.0f, 1.395f), 0.13f);
  st.hemY = b.underbustY - 0.03f;
  // The smallest shell ease of any recipe here, so the default top lies closest to the skin.
  st.ease = 0.005f;
  st.drape = 0.3f;
  st.rows = 14;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Body")}, FrontPanel(b.bustY, st.hemY)};
}

Shape DefaultShorts(const BodyProportions& b) {
  LegStyle l;
  l.topY = b.waistY - 0.06f;
  l.hemY = 0.72f;
  l.waistEase = 0.005f;
  l.legEase = 0.007f;
  l.rows = 10;
  // Built directly instead of through Trousers, which would add a waistband and a knee hinge.
  // aroundLeg is then switched on because FrontPanel leaves it at its default.
  Shape s{{}, FrontPanel(b.hipY, l.hemY, 0.5f)};
  s.fly.aroundLeg = true;
  AddLegs(s, b, l);
  return s;
}

// ---- resizer parts ----------------------------------------------------------------------------

Shape FlipSleeves(const BodyProportions& b) {
  SleeveStyle sl;
  sl.length = 0.24f;
  sl.ease = 0.024f;
  sl.flare = 0.02f;
  sl.rows = 10;
  // The left sleeve swings forward from above the elbow.
  Shape s{{}, FrontPanel(b.shoulderJoint.y - 0.04f, b.shoulderJoint.y - 0.2f, 0.9f, 1.5f * kPi)};
  AddSleeves(s, b, sl);
  return s;
}

Shape FlipHem(const BodyProportions& b) {
  ShellStyle st;
  // With no bodice, neck.top is simply the upper edge of a loose strip. Flare and hinge both start
  // there, so the whole piece swings.
  st.neck.top = b.hipY - 0.12f;
  st.hemY = 0.62f;
  st.ease = 0.03f;
  st.drape = 1.0f;
  st.flare = 0.03f;
  st.flareFromY = st.neck.top;
  st.folds = 10;
  st.foldDepth = 0.008f;
  st.rows = 4;
  auto shell = MakeShell(b, st);
  return {{shell->MakePart("Hem")}, FrontPanel(st.neck.top, st.hemY)};
}

Shape FlipCollar(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.07f, 0.6f, 1.415f);
  st.hemY = b.bustY;
  st.ease = 0.05f;
  // This shell is a guide for the collar and contributes no part, so the shape holds the collar
  // alone. The strap and ruffle pieces below use theirs in the same way.
  auto shell = MakeShell(b, st);
  return {{MakeCollar(b, *shell, CollarKind::Folded, "Collar")}, FrontPanel(1.4f, 1.3f, 0.6f)};
}

Shape FlipLegs(const BodyProportions& b) {
  LegStyle l;
  l.topY = b.kneeY;
  l.hemY = 0.06f;
  l.waistEase = 0.03f;
  l.legEase = 0.03f;
  l.rows = 12;
  Shape s{{}, ShinPanel(b, l.hemY)};
  // ShinPanel hinges at kneeY + 0.02, which is above the top of this piece, so the hinge is
  // lowered to the cloth's own edge.
  s.fly.hingeY = l.topY;
  AddLegs(s, b, l);
  return s;
}

Shape FlipStraps(const BodyProportions& b) {
  ShellStyle st;
  st.neck = VNeck(0.05f, 0.5f, 1.255f);
  st.hemY = 1.0f;
  st.ease = 0.016f;
  auto shell = MakeShell(b, st);
  Shape s{{}, FrontPanel(1.3f, 1.24f, 0.4f)};
  AddStraps(s, b, *shell, 0.078f, 0.016f, 0.018f);
  return s;
}

Shape FlipRuffle(const BodyProportions& b) {
  ShellStyle st;
  st.neck.top = b.waistY;
  st.hemY = b.hipY;
  st.ease = 0.03f;
  st.drape = 1.0f;
  auto shell = MakeShell(b, st);
  return {{MakeRuffle(*shell, 0.3f, 0.09f, 0.05f, 14, "Ruffle")},
          FrontPanel(b.highHipY, b.hipY - 0.05f)};
}

constexpr HangerParent U = HangerParent::Upper, L = HangerParent::Lower, F = HangerParent::Full;

// Grouped by hanger, then alphabetical within each group. The size must match the rows: an extra
// row fails to compile, but a missing one compiles and leaves an empty entry at the end.
constexpr std::array<Recipe, 32> kCatalogue{{
    {"Cardigan_Knit", U, CardiganKnit},
    {"Hoodie_Cropped", U, HoodieCropped},
    {"Hoodie_Oversized", U, HoodieOversized},
    {"Jacket_Bomber", U, JacketBomber},
    {"Jacket_Denim", U, JacketDenim},
    {"Jacket_Leather", U, JacketLeather},
    {"Sweater_Knit", U, SweaterKnit},
    {"Top_Blouse", U, TopBlouse},
    {"Top_Corset", U, TopCorset},
    {"Top_Crop", U, TopCrop},
    {"Top_OffShoulder", U, TopOffShoulder},
    {"Top_Sailor", U, TopSailor},
    {"Top_Tank", U, TopTank},
    {"Top_Tee", U, TopTee},
    {"Jeans_Boyfriend", L, JeansBoyfriend},
    {"Jeans_Flared", L, JeansFlared},
    {"Jeans_Skinny", L, JeansSkinny},
    {"Shorts_Denim", L, ShortsDenim},
    {"Skirt_Midi", L, SkirtMidi},
    {"Skirt_Mini", L, SkirtMini},
    {"Skirt_Pleated", L, SkirtPleated},
    {"Skirt_Sailor", L, SkirtSailor},
    {"Trousers_Wide", L, TrousersWide},
    {"Dress_Ball", F, DressBall},
    {"Dress_Maxi", F, DressMaxi},
    {"Dress_Mini", F, DressMini},
    {"Dress_Sailor", F, DressSailor},
    {"Dress_Slip", F, DressSlip},
    {"Dress_Wrap", F, DressWrap},
    {"Gown_Organza", F, GownOrganza},
    {"Jumpsuit_Silk", F, JumpsuitSilk},
    {"Overalls_Denim", F, OverallsDenim},
}};

constexpr std::array<Recipe, 6> kResizers{{
    {"Flip_Sleeves", U, FlipSleeves},
    {"Flip_Hem", L, FlipHem},
    {"Flip_Collar", U, FlipCollar},
    {"Flip_Legs", L, FlipLegs},
    {"Flip_Straps", U, FlipStraps},
    {"Flip_Ruffle", L, FlipRuffle},
}};

constexpr std::array<Recipe, 2> kOutfit{{
    {"Default_Top", U, DefaultTop},
    {"Default_Shorts", L, DefaultShorts},
}};

}  // namespace

// The returned spans view constant arrays with static storage, so they and pointers into them stay
// valid for the whole run.
std::span<const Recipe> CatalogueRecipes() {
  return kCatalogue;
}
std::span<const Recipe> ResizerRecipes() {
  return kResizers;
}
std::span<const Recipe> OutfitRecipes() {
  return kOutfit;
}

// Compares names exactly, including case, through at most 32 + 6 + 2 = 40 entries. The first match
// wins, so names should be unique across all three tables. The result points into those tables:
// callers don't own it, and must handle null for an unknown name.
const Recipe* FindRecipe(std::string_view name) {
  for (auto list : {CatalogueRecipes(), ResizerRecipes(), OutfitRecipes()})
    for (const Recipe& r : list)
      if (r.name == name) return &r;
  return nullptr;
}

}  // namespace content::garment
