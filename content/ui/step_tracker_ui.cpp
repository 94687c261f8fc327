#include "content/ui/step_tracker_ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/canvas.h"
#include "content/templates/templates.h"
#include "content/ui/ui_builder.h"
#include "engine/render/texture.h"
#include "engine/ui/sprites.h"
#include "engine/ui/ui_image.h"
#include "game/flow/step.h"
#include "game/flow/step_types.h"
#include "game/flow/step_ui_components.h"
#include "game/flow/steps_tracker.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr int kIconSize = 128;
// The row keeps the tracker's own measures (entries 150 apart, badges 100 across) and is drawn
// at kHeaderScale in the menu bar's line, between the settings button and the balance, on a plate
// of its own: it reads as the screen's header, and the step cameras keep the model's head below
// it (kTrackerBandFromTop).
constexpr float kBadge = 100.0f;     // badge diameter at rest
constexpr float kSpacing = 150.0f;   // between entry centres
constexpr float kHeaderScale = 0.72f;
constexpr float kRowTop = -110.0f;   // the entries' centre line, in canvas units: the menu buttons' centre
constexpr float kPlateHeight = 136.0f;
// Canvas units between the settings button (its edge at 260) and the balance pill (from 710,
// wide enough for six digits), with 10 of air on each side; the row is centred in that gap.
constexpr float kPlateMaxWidth = 430.0f;
constexpr float kRowCentre = -55.0f;  // from the screen's centre line
// The plate reaches past the outer badges by the enlarged badge's half and a little air.
constexpr float kPlatePadding = kBadge * 1.25f + 30.0f;

// Icon colours beyond the palette's.
constexpr Color kInk = palette::ink;
constexpr Color kSteel{0.62f, 0.66f, 0.74f, 1.0f};

// Transparent white, so filtered edges fade toward the badge's white instead of darkening.
content::Canvas Blank() { return content::Canvas(kIconSize, kIconSize, Color(1, 1, 1, 0)); }

// A shirt inside four corner brackets.
std::shared_ptr<Sprite> DrawResize() {
  content::Canvas c = Blank();
  const std::array<Vec2, 13> shirt{{{46, 32}, {82, 32}, {82, 68}, {94, 62}, {102, 78}, {82, 94}, {73, 94},
                                    {64, 87}, {55, 94}, {46, 94}, {26, 78}, {34, 62}, {46, 68}}};
  c.FillPolygon(shirt, palette::iconPink);
  c.Line({55, 94}, {64, 87}, 3, kInk);
  c.Line({64, 87}, {73, 94}, 3, kInk);
  const float lo = 12, hi = 116, arm = 24, w = 8;
  for (Vec2 corner : {Vec2(lo, lo), Vec2(hi, lo), Vec2(lo, hi), Vec2(hi, hi)}) {
    // Each arm points toward the middle: for the corner (116, 12) dx is -24 and dy is 24, which
    // gives the bracket (92, 12), (116, 12), (116, 36).
    const float dx = corner.x < 64 ? arm : -arm, dy = corner.y < 64 ? arm : -arm;
    const std::array<Vec2, 3> bracket{{{corner.x + dx, corner.y}, corner, {corner.x, corner.y + dy}}};
    c.Polyline(bracket, w, kInk);
  }
  return c.ToSprite("tracker/resize");
}

// A spray can with a puff of colour.
std::shared_ptr<Sprite> DrawColoring() {
  content::Canvas c = Blank();
  c.FillRoundedRect({30, 10}, {76, 82}, 8, palette::iconLilac);
  c.FillRect({30, 40}, {76, 52}, Color(1, 1, 1, 0.55f));
  c.FillRect({40, 82}, {66, 92}, kInk);
  c.FillRect({46, 92}, {60, 102}, kSteel);
  c.FillRect({60, 95}, {68, 100}, kSteel);
  const std::array<std::pair<Vec2, Color>, 6> puff{{{{84, 98}, palette::iconPink},
                                                    {{98, 106}, palette::iconSun},
                                                    {{96, 88}, palette::iconMint},
                                                    {{110, 96}, palette::iconPink},
                                                    {{112, 112}, palette::iconMint},
                                                    {{110, 80}, palette::iconSun}}};
  for (const auto& [at, colour] : puff) c.FillCircle(at, 6.5f, colour);
  return c.ToSprite("tracker/coloring");
}

// A stamp above the dots it printed.
std::shared_ptr<Sprite> DrawPrinting() {
  content::Canvas c = Blank();
  c.FillCircle({64, 104}, 14, palette::iconPink);
  c.FillRect({57, 72}, {71, 96}, kInk);
  c.FillRoundedRect({26, 48}, {102, 76}, 6, palette::iconMint);
  c.FillRect({22, 40}, {106, 50}, kInk);
  for (float x : {34.0f, 64.0f, 94.0f}) c.FillCircle({x, 20}, 8, palette::iconPink);
  return c.ToSprite("tracker/printing");
}

// An iron with a wisp of steam.
std::shared_ptr<Sprite> DrawIroning() {
  content::Canvas c = Blank();
  const std::array<Vec2, 6> body{{{12, 30}, {114, 30}, {114, 58}, {104, 72}, {52, 72}, {30, 52}}};
  c.FillPolygon(body, palette::iconMint);
  c.Line({12, 30}, {114, 30}, 7, kInk);
  const std::array<Vec2, 4> handle{{{58, 72}, {64, 96}, {104, 96}, {104, 72}}};
  c.Polyline(handle, 9, kInk);
  c.FillCircle({84, 52}, 6, Color(1, 1, 1, 0.8f));
  c.Curve({22, 62}, {12, 78}, {24, 92}, 5, kSteel);
  c.Curve({36, 76}, {26, 92}, {38, 108}, 5, kSteel);
  return c.ToSprite("tracker/ironing");
}

// Open scissors.
std::shared_ptr<Sprite> DrawCutting() {
  content::Canvas c = Blank();
  c.Line({50, 44}, {96, 116}, 11, kSteel);
  c.Line({78, 44}, {32, 116}, 11, kSteel);
  c.Line({50, 44}, {96, 116}, 3, Color(1, 1, 1, 0.7f));
  c.Ring({42, 30}, 15, 8, palette::iconPink);
  c.Ring({86, 30}, 15, 8, palette::iconPink);
  // The rivet sits where the blades cross: the first reaches x 64 after 14/46 of its run, at y 44
  // + 72 * 14/46, about 66.
  c.FillCircle({64, 66}, 6, kInk);
  return c.ToSprite("tracker/cutting");
}

// An iron gliding over a rippled line that comes out straight behind it.
std::shared_ptr<Sprite> DrawSmoothing() {
  content::Canvas c = Blank();
  std::vector<Vec2> wave;
  for (int i = 0; i <= 12; ++i) wave.push_back({8.0f + 4.0f * i, 30.0f + 6.0f * std::sin(i * 1.6f)});
  c.Polyline(wave, 5, kSteel);
  c.Line({60, 30}, {120, 30}, 5, kSteel);
  const std::array<Vec2, 5> body{{{40, 40}, {104, 40}, {104, 62}, {70, 74}, {52, 62}}};
  c.FillPolygon(body, palette::iconLilac);
  c.Line({40, 40}, {104, 40}, 6, kInk);
  const std::array<Vec2, 4> handle{{{62, 70}, {66, 94}, {100, 94}, {100, 64}}};
  c.Polyline(handle, 8, kInk);
  return c.ToSprite("tracker/smoothing");
}

// A bow.
std::shared_ptr<Sprite> DrawDecorate() {
  content::Canvas c = Blank();
  const std::array<Vec2, 3> left{{{64, 68}, {16, 98}, {16, 38}}}, right{{{64, 68}, {112, 98}, {112, 38}}};
  c.FillPolygon(left, palette::iconPink);
  c.FillPolygon(right, palette::iconPink);
  c.Line({58, 60}, {40, 16}, 10, palette::iconPink);
  c.Line({70, 60}, {88, 16}, 10, palette::iconPink);
  c.FillCircle({64, 68}, 14, palette::iconSun);
  return c.ToSprite("tracker/decorate");
}

// A round brush leaving a stroke of pattern behind it.
std::shared_ptr<Sprite> DrawPaint() {
  content::Canvas c = Blank();
  std::vector<Vec2> stroke;
  // The stroke falls 4 per point with a ripple on top and finishes near (84, 59), where the brush,
  // drawn later, covers its end.
  for (int i = 0; i <= 10; ++i) stroke.push_back({14.0f + 7.0f * i, 96.0f - 4.0f * i + 8.0f * std::sin(i * 0.9f)});
  c.Polyline(stroke, 16, palette::iconMint);
  for (int i = 1; i < 10; i += 3) c.FillCircle(stroke[size_t(i)], 4.0f, palette::iconPink);
  c.Line({84, 50}, {112, 16}, 11, palette::iconSun);
  c.FillRect({76, 50}, {92, 60}, kSteel);
  const std::array<Vec2, 4> tip{{{74, 58}, {94, 58}, {88, 76}, {80, 76}}};
  c.FillPolygon(tip, kInk);
  return c.ToSprite("tracker/paint");
}

// A small round verdict badge at the lower right of the entry's badge.
GameObject& Verdict(const std::string& name, RectTransform& badge, Color colour, std::shared_ptr<Sprite> mark) {
  // An offset of 36 both ways puts the dot's centre about 51 from the badge's, on the rim of a
  // badge with radius 50, so the dot hangs partly outside and leaves the middle clear.
  RectTransform& dot = MakeRect(name, badge, {0.5f, 0.5f}, {36, -36}, {44, 44});
  AddImage(dot, Sprites::Circle(64), colour);
  AddImage(MakeRect("Mark", dot, {0.5f, 0.5f}, {0, 0}, {32, 32}), std::move(mark), Color::white());
  return dot.gameObject();
}

}  // namespace

// The initialiser relies on the field order of StepIcons: the fields all have the same type, so a
// swapped pair would still compile and put a pictogram on the wrong kind of step.
const StepIcons& StepTrackerIcons() {
  // Kept for the whole run, like the engine's own drawn sprites (textures outlive no context).
  static const StepIcons* icons =
      new StepIcons{DrawResize(), DrawColoring(), DrawPrinting(), DrawIroning(), DrawCutting(),
                    DrawSmoothing(), DrawDecorate(), DrawPaint()};
  return *icons;
}

Template StepTrackerEntryTemplate() {
  return Template{"TrackerEntry", [](GameObject& root) {
    auto& parts = root.AddComponent<game::StepUIComponents>();
    root.layer = engine::ui::kUiLayer;
    RectTransform& holder = MakeRect("Holder", root.transform(), {0.5f, 0.5f}, {0, 0}, {kSpacing, kSpacing});

    // The line back to the previous entry fills the gap between the badges at rest.
    RectTransform& connector = MakeRect("Connector", holder, {0.5f, 0.5f}, {-kSpacing / 2, 0},
                                        {kSpacing - kBadge - 2.0f * 13.0f, 8});
    // The width works out as 150 - 100 - 26 = 24. Centred 75 left of this entry, the line fits the
    // 50 wide gap between two resting badges with 13 to spare on each side.
    AddImage(connector, Sprites::RoundedRect(4), palette::pink);
    parts.connector = connector.gameObject();

    // Children are painted in the order they are built: shadow, disc, rim, icon, cover, then the
    // verdicts. The cover therefore greys the icon and rim but not the tick or cross, and the
    // badge itself must follow the connector to remain the holder's second child.
    RectTransform& badge = MakeRect("Badge", holder, {0.5f, 0.5f}, {0, 0}, {kBadge, kBadge});
    AddImage(MakeRect("Shadow", badge, {0.5f, 0.5f}, {0, -5}, {kBadge + 6, kBadge + 6}),
             Sprites::SoftCircle(128), palette::shade);
    parts.background = AddImage(MakeStretched("Background", badge), Sprites::Circle(128), Color::white());
    AddImage(MakeStretched("Rim", badge), Sprites::Ring(128, 10), palette::pink);
    parts.stepIcon = AddImage(MakeRect("Icon", badge, {0.5f, 0.5f}, {0, 0}, {70, 70}), nullptr, Color::white());
    RectTransform& cover = MakeStretched("MaskCover", badge);
    AddImage(cover, Sprites::Circle(128), Color(0.45f, 0.43f, 0.50f, 0.6f));
    parts.maskCover = cover.gameObject();
    parts.tickIcon = Verdict("Tick", badge, palette::mint, Sprites::CheckMark(64));
    parts.crossIcon = Verdict("Cross", badge, Color(0.93f, 0.33f, 0.36f, 1.0f), Sprites::Cross(64));
    parts.tickIcon->SetActive(false);
    // Both verdicts are inactive from here on, so the sweep below passes true to reach their
    // images as well. It has to come after the last image is added.
    parts.crossIcon->SetActive(false);

    // The row is a display only; taps go through it to the step.
    for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
  }};
}

game::StepsTracker& BuildStepTracker(Transform& canvas) {
  RectTransform& header = MakeRect("StepTrackerHeader", canvas, {0.5f, 1.0f}, {kRowCentre, kRowTop}, {0, 0});
  header.localScale = Vec3(kHeaderScale, kHeaderScale, 1.0f);
  // The row's own image is the plate behind its entries; FitTrackerPlate sizes it to them.
  RectTransform& row = MakeRect("StepTracker", header, {0.5f, 0.5f}, {0, 0}, {kPlatePadding, kPlateHeight});
  AddImage(row, Sprites::RoundedRect(int(kPlateHeight * 0.5f)), Color(1, 1, 1, 0.92f)).raycastTarget = false;
  auto& tracker = row.gameObject().AddComponent<game::StepsTracker>();
  tracker.trackerObj = StepTrackerEntryTemplate();
  tracker.entrySpacing = kSpacing;
  const StepIcons& icons = StepTrackerIcons();
  tracker.resizeSprite = icons.resize;
  tracker.coloringSprite = icons.coloring;
  tracker.printingSprite = icons.printing;
  tracker.ironingSprite = icons.ironing;
  tracker.cuttingSprite = icons.cutting;
  tracker.smoothingSprite = icons.smoothing;
  tracker.decorateSprite = icons.decorate;
  tracker.paintSprite = icons.paint;
  return tracker;
}

void FitTrackerPlate(game::StepsTracker& tracker) {
  auto* row = dynamic_cast<RectTransform*>(&tracker.transform());
  if (!row) return;
  // The entries shown stand at 0, spacing, 2 spacing ... from the row's origin; the plate spans
  // them, the origin staying where the tracker put it.
  float lo = 0.0f, hi = 0.0f;
  bool any = false;
  for (const auto& entry : tracker.stepsInOrder) {
    const GameObject* e = entry.get();
    if (!e || !e->activeSelf()) continue;
    const float x = e->transform().localPosition.x;
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
  const float width = hi - lo + kPlatePadding;
  row->sizeDelta = {width, kPlateHeight};
  row->pivot = {(0.5f * kPlatePadding - lo) / width, 0.5f};
  if (auto* plate = tracker.GetComponent<UIImage>()) plate->SetEnabled(any);
  // A longer row than the bar has room for shrinks as a whole, so it never runs under the
  // buttons beside it.
  if (Transform* header = row->parent()) {
    const float scale = std::min(kHeaderScale, kPlateMaxWidth / width);
    header->localScale = Vec3(scale, scale, 1.0f);
  }
}

void FollowLevelSteps(Transform& steps) {
  for (int i = 0; i < steps.childCount(); ++i) {
    GameObject& object = steps.GetChild(i).gameObject();
    auto* step = object.GetComponent<game::Step>();
    if (!step) continue;
    // Styling and the photo shoot have no entry: the row makes way for their screens.
    const bool tracked = game::ParseStepType(object.name).has_value();
    step->onStepStarted.push_back([tracked] {
      game::StepsTracker* tracker = game::StepsTracker::instance.get();
      if (!tracker) return;
      if (!tracked) {
        tracker->DeactivateStepTracker();
        return;
      }
      tracker->ActivateStepTracker();
      FitTrackerPlate(*tracker);
    });
    if (!tracked) continue;
    Ref<GameObject> self(object);
    step->onStepEnded.push_back([self] {
      game::StepsTracker* tracker = game::StepsTracker::instance.get();
      game::StepUIComponents* entry = tracker && self ? tracker->EntryFor(*self) : nullptr;
      if (entry && !entry->failed()) entry->StepComplete();
    });
  }
}

// Without a steps transform the row is still built but gets no hooks, so no step will show, hide
// or tick it.
void AddStepTracker(GameObject& root, const StepLists& lists) {
  engine::Canvas& canvas = MakeCanvas("CanvasTracker", &root.transform(), 2);
  BuildStepTracker(canvas.transform());
  if (lists.steps) FollowLevelSteps(*lists.steps);
}

}  // namespace content
