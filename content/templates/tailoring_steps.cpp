#include "content/templates/tailoring_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/garments.h"
#include "content/art/tailoring_props.h"
#include "content/ui/step_tracker_ui.h"
#include "content/ui/tap_cursor.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "game/flow/level_manager.h"
#include "game/flow/tutorial_ui.h"
#include "game/services/tweener.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/cut_clothes.h"
#include "game/tailoring/cutting_manager.h"
#include "game/tailoring/line_cut_hint.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/line_follower.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// The camera stands on the negative z side, which is also the side FrontLineOf treats as the
// garment's front.
constexpr Vec3 kStepCamera{0, 1.3f, -2.2f}, kStepLook{0, 1.1f, 0};

// Where a garment is cut: across its front at the height its hem rises to.
struct CutLine {
  // Ordered by rising x. It stays empty when no line could be measured, so callers check its size
  // before using it.
  std::vector<Vec3> points;
  float y = 1.0f;
};

// The points are mesh coordinates, and MakeLine passes them on as world positions, so the line
// lies on the cloth only while the garment stands unmoved at the origin.
CutLine FrontLineOf(const std::string& garment, float share) {
  CutLine line;
  auto mesh = GarmentMesh(garment);
  if (!mesh || mesh->vertices().empty()) return line;
  const auto& v = mesh->vertices();
  float lo = v[0].y, hi = v[0].y;
  for (const Vec3& p : v) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  // A share of 0 is the lowest vertex and 1 the highest: a garment reaching from 0.5 to 1.5 with a
  // share of 0.3 is cut at 0.8.
  line.y = lo + share * (hi - lo);
  // The frontmost cloth in columns across the body at that height.
  constexpr int kColumns = 14;
  // The bounds start crossed and stay crossed if no front vertex lies within 0.03 of the line,
  // which is what the check after the loop detects. The z test keeps the back of the garment from
  // widening the span.
  float minX = 1e9f, maxX = -1e9f;
  for (const Vec3& p : v)
    if (std::fabs(p.y - line.y) < 0.03f && p.z < 0.0f) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  if (minX > maxX) return line;
  // Both ends are included, so 14 columns give up to 15 points.
  for (int i = 0; i <= kColumns; ++i) {
    const float x = minX + (maxX - minX) * float(i) / float(kColumns);
    // Vertices up to one column width to either side count, so neighbouring samples overlap and
    // sparse meshes still give points. The smallest z wins, which is the cloth nearest the camera.
    // If the span has no width the strict comparison is never true, and the line stays empty.
    float z = 1e9f;
    for (const Vec3& p : v)
      if (std::fabs(p.y - line.y) < 0.03f && std::fabs(p.x - x) < (maxX - minX) / kColumns) z = std::min(z, p.z);
    // A column without vertices is left out rather than guessed. The small step towards the camera
    // keeps the line from sinking into the cloth.
    if (z < 1e8f) line.points.push_back({x, line.y, z - 0.012f});
  }
  return line;
}

// The model stands on the floor at y = 0; a fallen piece rests just above it.
constexpr float kOffcutRest = 0.01f;

// The piece a cut takes off: the garment's cloth below the cut line, which hangs where the hem
// was while the garment's own hem rises to the line, then drops away (its fly-away shape).
std::shared_ptr<Mesh> OffcutMesh(const std::string& garment, float cutY) {
  auto source = GarmentMesh(garment);
  if (!source) return nullptr;
  auto mesh = std::make_shared<Mesh>(*source);
  mesh->name = "Offcut_" + garment;
  const auto& v = source->vertices();
  const auto& t = source->triangles();
  std::vector<std::uint32_t> below;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    if (v[t[i]].y < cutY && v[t[i + 1]].y < cutY && v[t[i + 2]].y < cutY)
      below.insert(below.end(), {t[i], t[i + 1], t[i + 2]});
  mesh->SetTriangles(below);
  mesh->ClearBlendShapes();
  const std::vector<Vec3> still(v.size(), Vec3(0.0f));
  for (int k = 0; k < kFlyAwayShape; ++k) mesh->AddBlendShape(std::string(kGarmentShapeNames[size_t(k)]), still, {});
  float hem = cutY;
  for (std::uint32_t i : below) hem = std::min(hem, v[i].y);
  // It falls to the floor in front of the feet and lies there flattened, then goes with the line.
  std::vector<Vec3> drop(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const float landed = kOffcutRest + (v[i].y - hem) * 0.12f;
    drop[i] = Vec3(0.0f, landed - v[i].y, -0.3f);
  }
  mesh->AddBlendShape(std::string(kGarmentShapeNames[kFlyAwayShape]), drop, {});
  return mesh;
}

// Read when a step starts and not while building, since the tag may change in between. A null
// garment counts as not in the level.
bool IsLevelGarment(const GameObject* garment) { return garment && garment->tag == "ActualCloth"; }

// Null if the model has no such child or the child has no skinned renderer; the step builders then
// pass over that garment.
SkinnedMeshRenderer* RendererOf(Transform& model, const std::string& garment) {
  Transform* t = model.Find(garment);
  return t ? t->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

constexpr float kCloseFov = 45.0f;
// A close camera stands this far to the side of and above the point it looks at (before `distance`).
constexpr Vec2 kCloseOffset{0.25f, 0.12f};

// The box any of the model's heads fills, in the model's space (the heads differ a little).
Bounds HeadBox(const Transform& model) {
  const Transform* head = model.Find("Head");
  const Vec3 at = head ? head->localPosition : Vec3(0.0f);
  Bounds box;
  bool any = false;
  for (int i = 1; i <= kHeadCount; ++i)
    if (auto mesh = HeadMesh(i)) {
      const Bounds b = mesh->bounds();
      if (!any) box = Bounds(b.center + at, Vec3(0.0f));
      box.Encapsulate(b.min() + at);
      box.Encapsulate(b.max() + at);
      any = true;
    }
  return box;
}

// How far down the screen (0 at the top, 1 at the bottom) a point shows through a close camera
// looking at `at` from `distance`, for a camera of vertical field `kCloseFov`.
float FromTop(Vec3 at, float distance, Vec3 point) {
  const Vec3 eye = at + Vec3(kCloseOffset.x, kCloseOffset.y, -distance);
  const Vec3 forward = glm::normalize(at - eye);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 up = glm::cross(forward, right);
  const Vec3 v = point - eye;
  const float t = std::tan(kCloseFov * 0.5f * Mathf::Deg2Rad);
  return 0.5f - 0.5f * glm::dot(v, up) / (glm::dot(v, forward) * t);
}

// Where a close-up of `focus` looks, and from how far: as near as `distance` allows, the focus on
// screen below the tracker's band and above the hints along the bottom, and the model's head
// either wholly below the band or wholly above the screen, so the row never sits across her
// face. Prefers keeping her face in view (the camera moves up, then back); the head leaves the
// top when only that works.
struct CloseFraming {
  Vec3 at;
  float distance;
};
CloseFraming FrameClearOfHead(Vec3 focus, float distance, const Bounds& head) {
  constexpr float kMargin = 0.015f;             // of the screen's height
  constexpr float kLowestFocus = 0.7f;          // the hint pills and gauges sit below
  const float band = kTrackerBandFromTop + kMargin;
  auto headSpan = [&](Vec3 at, float d) {
    float top = 1e9f, bottom = -1e9f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? head.max().x : head.min().x, i & 2 ? head.max().y : head.min().y,
                        i & 4 ? head.max().z : head.min().z);
      const float y = FromTop(at, d, corner);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    return std::pair{top, bottom};
  };
  auto focusFits = [&](Vec3 at, float d) {
    const float y = FromTop(at, d, focus);
    return y >= band + 0.05f && y <= kLowestFocus;
  };
  auto below = [&](Vec3 at, float d) { return headSpan(at, d).first >= band; };
  auto above = [&](Vec3 at, float d) { return headSpan(at, d).second <= -kMargin; };
  if ((below(focus, distance) || above(focus, distance)) && focusFits(focus, distance)) return {focus, distance};
  for (float d = distance; d <= distance + 1.0f; d += 0.05f)
    for (float rise = 0.0f; rise <= 0.6f; rise += 0.01f) {
      const Vec3 at = focus + Vec3(0.0f, rise, 0.0f);
      if (below(at, d) && focusFits(at, d)) return {at, d};
    }
  for (float drop = 0.0f; drop <= 0.6f; drop += 0.01f) {
    const Vec3 at = focus - Vec3(0.0f, drop, 0.0f);
    if (above(at, distance) && focusFits(at, distance)) return {at, distance};
  }
  return {focus, distance};
}

VirtualCamera& CloseCamera(Transform& parent, const std::string& name, Vec3 focus, float distance,
                           const Transform& model) {
  const CloseFraming f = FrameClearOfHead(focus, distance, HeadBox(model));
  GameObject& cam = GameObject::Create(name, &parent);
  cam.transform().localPosition = f.at + Vec3(kCloseOffset.x, kCloseOffset.y, -f.distance);
  cam.transform().LookAt(f.at);
  auto& vc = cam.AddComponent<VirtualCamera>();
  vc.priority = 10;
  vc.fieldOfView = kCloseFov;
  return vc;
}

std::shared_ptr<Material> CutLineMaterial() {
  auto m = Material::Create(shaders::kCutLine, "CutLine");
  m->SetColor("_Color", Color(0.98f, 0.30f, 0.55f, 1.0f));
  m->SetFloat("_Dim", 0.45f);
  return m;
}

LineRenderer& MakeLine(GameObject& owner, const std::vector<Vec3>& points) {
  auto& line = owner.AddComponent<LineRenderer>();
  // With world positions the line does not follow its owner, so moving the owner later leaves the
  // line where it was.
  line.useWorldSpace = true;
  line.SetPositions(points);
  line.startWidth = line.endWidth = 0.012f;
  line.SetMaterial(CutLineMaterial());
  return line;
}

// --- the scissors ----------------------------------------------------------------------------

// "Idle" rests half open; "Cut" snips; the triggers "cut" and "idle" switch between them.
std::shared_ptr<const AnimatorController> ScissorController() {
  // Built on the first call and then shared. That works because the clips keep no state and act
  // only on the object they are handed.
  static auto controller = [] {
    // Expects the two blades as the first two children and turns them opposite ways, so the gap is
    // twice the angle: 14 degrees at rest opens the scissors by 28.
    auto open = [](GameObject& g, float degrees) {
      Transform& t = g.transform();
      if (t.childCount() < 2) return;
      t.GetChild(0).SetLocalEulerAngles({0, 0, degrees});
      t.GetChild(1).SetLocalEulerAngles({0, 0, -degrees});
    };
    auto c = std::make_shared<AnimatorController>("Scissors");
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true,
                                                        [open](GameObject& g, float, float) { open(g, 14.0f); }));
    c->AddState("Cut", std::make_shared<AnimationClip>("Cut", 0.28f, true, [open](GameObject& g, float, float n) {
      // Each blade goes from 2 degrees at n = 0 to 22 at n = 0.5 and back to 2 at n = 1, so the
      // loop closes without a jump.
      open(g, 2.0f + 20.0f * std::fabs(std::sin(n * Mathf::PI)));
    }));
    // Barring self transitions lets a repeated trigger pass without restarting the snip halfway.
    c->AddAnyStateTransition("Cut").If("cut").NoSelfTransition();
    c->AddAnyStateTransition("Idle").If("idle").NoSelfTransition();
    return c;
  }();
  return controller;
}

GameObject& MakeScissors(const std::string& name, Transform& parent) {
  GameObject& s = GameObject::Create(name, &parent);
  auto material = AccessoryMaterial();
  // The order matters: the controller finds the blades by child index, upper first and lower
  // second.
  for (bool upper : {true, false}) {
    GameObject& blade = GameObject::Create(upper ? "BladeUpper" : "BladeLower", &s.transform());
    blade.AddComponent<MeshFilter>().sharedMesh = ScissorBladeMesh(upper);
    blade.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  }
  s.AddComponent<Animator>(ScissorController());
  return s;
}

// The anchor of the cut path follows the line being cut: "motionTime" places it along the
// first shown line under the path.
std::shared_ptr<const AnimatorController> CutPathController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("CutPath");
    AnimatorState& path = c->AddState("Path", std::make_shared<AnimationClip>("Path", 1.0f, false,
                                                                              [](GameObject& g, float, float n) {
      Transform& t = g.transform();
      if (t.childCount() == 0) return;
      // Child 0 is the anchor being moved, so the search for a line starts at 1. Inactive groups
      // are passed over and the first active one with a line wins; if there is none, the anchor
      // stays where it was.
      for (int i = 1; i < t.childCount(); ++i) {
        Transform& group = t.GetChild(i);
        if (!group.gameObject().activeSelf()) continue;
        if (auto* line = group.GetComponentInChildren<LineRenderer>()) {
          // Slightly nearer the camera than the line, so the scissors ride in front of it.
          t.GetChild(0).SetPosition(line->PointAt(n) + Vec3(0.0f, 0.0f, -0.02f));
          return;
        }
      }
    }));
    path.timeParameter = "motionTime";
    return c;
  }();
  return controller;
}

// --- the model's head --------------------------------------------------------------------------

// Turns the head and every hair style (siblings named Hair*) about the neck.
void PoseHead(GameObject& head, const Quat& turn) {
  // Measured once, from one head mesh, and reused for every head. The start value of 10 survives
  // if the mesh is missing or empty, and then the fixed height of 1.45 is used.
  static const float neckY = [] {
    auto mesh = HeadMesh(1);
    float y = 10.0f;
    if (mesh)
      for (const Vec3& p : mesh->vertices()) y = std::min(y, p.y);
    return y < 9.0f ? y + 0.03f : 1.45f;
  }();
  const Vec3 pivot(0.0f, neckY, 0.0f);
  auto pose = [&](Transform& t) {
    t.localRotation = turn;
    // This offset makes the rotation turn about the neck: the pivot rotates to turn * pivot, and
    // adding the offset brings it back to itself. With no turn the offset is zero, so head and
    // hair are expected to rest at a local position of zero.
    t.localPosition = pivot - turn * pivot;
  };
  pose(head.transform());
  if (Transform* model = head.transform().parent())
    for (int i = 0; i < model->childCount(); ++i)
      if (model->GetChild(i).gameObject().name.rfind("Hair", 0) == 0) pose(model->GetChild(i));
}

std::shared_ptr<const AnimatorController> HeadController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Head");
    // Idle writes the unturned pose itself, which clears whatever a reaction left behind.
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true,
                                                        [](GameObject& g, float, float) { PoseHead(g, Quat(1, 0, 0, 0)); }));
    // Two nods, chin up a little at the end.
    c->AddState("Happy", std::make_shared<AnimationClip>("Happy", 0.9f, false, [](GameObject& g, float, float n) {
      // Two full swings that shrink towards the end: at n = 0.125 the sine is 1 and the angle is
      // -10 * 0.875 = -8.75 degrees. It is zero at both ends, so it joins Idle smoothly.
      PoseHead(g, QuatAngleAxis(-10.0f * std::sin(n * 2.0f * 2.0f * Mathf::PI) * (1.0f - n), {1, 0, 0}));
    }));
    // A slow shake with the chin down.
    c->AddState("Sad", std::make_shared<AnimationClip>("Sad", 1.2f, false, [](GameObject& g, float, float n) {
      // The fade rises from 0 to 1 at the middle and returns to 0, so both the shake and the
      // lowered chin start and end at rest. At n = 0.25 it is about 0.71, giving roughly 10
      // degrees of shake and 5.7 of chin.
      const float fade = std::sin(n * Mathf::PI);
      PoseHead(g, QuatAngleAxis(14.0f * std::sin(n * 3.0f * 2.0f * Mathf::PI) * fade, {0, 1, 0}) *
                      QuatAngleAxis(8.0f * fade, {1, 0, 0}));
    }));
    c->AddState("Mad", std::make_shared<AnimationClip>("Mad", 0.8f, false, [](GameObject& g, float, float n) {
      // Six swings in 0.8 seconds, about 0.13 seconds each, dying away to zero.
      PoseHead(g, QuatAngleAxis(8.0f * std::sin(n * 6.0f * 2.0f * Mathf::PI) * (1.0f - n), {0, 1, 0}));
    }));
    for (const char* s : {"Happy", "Sad", "Mad"}) {
      std::string trigger(s);
      // Triggers are the state names with a small first letter, so "Happy" is started by "happy".
      // Code that fires them depends on this spelling.
      trigger[0] = char(std::tolower(trigger[0]));
      c->AddAnyStateTransition(s).If(trigger);
      // Returns to Idle only once the whole clip has played.
      c->AddTransition(s, "Idle").ExitTime(1.0f);
    }
    return c;
  }();
  return controller;
}

// --- gauges ----------------------------------------------------------------------------------

std::shared_ptr<Sprite> ZoneSprite(bool lit) {
  static std::shared_ptr<Sprite> sprites[2];
  // A reference into the cache, so the assignment at the end stores the sprite for later calls.
  // Each look is drawn once and shared by all gauges.
  auto& s = sprites[lit ? 1 : 0];
  if (s) return s;
  Canvas art(96, 64);
  const Color fill = lit ? Color(0.40f, 0.90f, 0.50f, 1.0f) : Color(0.45f, 0.85f, 0.55f, 0.75f);
  art.FillRoundedRect({2, 2}, {94, 62}, 14, fill);
  if (!lit) art.FillRoundedRect({8, 8}, {88, 56}, 10, Color(0.62f, 0.93f, 0.68f, 0.8f));
  s = art.ToSprite(lit ? "ZoneLit" : "Zone");
  return s;
}

std::shared_ptr<Sprite> HandleSprite(bool green) {
  static std::shared_ptr<Sprite> sprites[2];
  auto& s = sprites[green ? 1 : 0];
  if (s) return s;
  Canvas art(64, 128);
  const Color c = green ? Color(0.30f, 0.78f, 0.42f, 1) : Color(0.95f, 0.38f, 0.58f, 1);
  art.FillRoundedRect({8, 4}, {56, 124}, 22, Color(1, 1, 1, 1));
  // Inset by 6 pixels on each side, which leaves the white shape beneath showing as a rim.
  art.FillRoundedRect({14, 10}, {50, 118}, 17, c);
  s = art.ToSprite(green ? "HandleGreen" : "Handle");
  return s;
}

// The gauge pulse: "move" starts it, "sliderSpeed" paces it and "mirror" runs it the other way.
std::shared_ptr<const AnimatorController> GaugeController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Gauge");
    c->AddState("Idle");
    AnimatorState& move = c->AddState("Move", std::make_shared<AnimationClip>("Move", 0.8f, true,
                                                                              [](GameObject& g, float, float n) {
      // The path has to match the names and nesting MakeGauge uses. If either changes, the lookup
      // finds nothing and the glow simply stops pulsing.
      if (Transform* glow = g.transform().Find("Track/Glow"))
        if (auto* image = glow->GetComponent<UIImage>()) image->color.a = 0.25f + 0.35f * n;
    }));
    move.speedParameter = "sliderSpeed";
    move.mirrorParameter = "mirror";
    c->AddAnyStateTransition("Move").If("move").NoSelfTransition();
    // Defaults to 1 so the pulse runs at its normal pace until another speed is set. At 1.3 the
    // 0.8 second clip takes about 0.62 seconds.
    c->AddParameter("sliderSpeed", AnimatorParameterType::Float, 1.0f);
    return c;
  }();
  return controller;
}

// Holds plain references to scene components, so it is meant for immediate wiring and must not
// outlive the gauge's objects.
struct Gauge {
  game::SliderResizer& resizer;
  UIImage& handle;
  UIImage& glow;
};

// The way an adjustment's gauge is drawn, as the angle its run from low to high makes with the
// screen's x axis: the finger drags the marker along it, so it follows the authored drive.
float GaugeAngle(const game::ClotheResizer& a) {
  if (a.info.freeHandControl) {
    if (a.info.controlY != game::ControlDirectionsY::none) return a.info.controlY == game::ControlDirectionsY::up ? 90.0f : 270.0f;
    return a.info.controlX == game::ControlDirectionsX::left ? 180.0f : 0.0f;
  }
  if (a.verticalInput) return a.flipVertical ? 270.0f : 90.0f;
  if (a.horizontalInput) return a.flipHorizontal ? 180.0f : 0.0f;
  if (a.diagonalTopRightInput) return a.flipDiagonalTopRight ? 225.0f : 45.0f;
  if (a.diagonalTopLeftInput) return a.flipDiagonalTopLeft ? 315.0f : 135.0f;
  return 0.0f;
}

Gauge MakeGauge(const std::string& name, Transform& parent, float angle) {
  constexpr float kWidth = 820.0f;
  // Lying gauges sit low, slanted ones across the middle, clear of the instruction at the bottom;
  // standing ones by the left or right edge, their size labels on the inner side.
  const int eighth = int(std::lround(angle / 45.0f)) % 8;
  const bool standing = eighth == 2 || eighth == 6;
  Vec2 anchor{0.5f, 0.0f}, at{0, 480};
  if (eighth % 2 == 1) at = {0, 740};
  if (eighth == 2) anchor = {0.0f, 0.5f}, at = {110, 60};
  if (eighth == 6) anchor = {1.0f, 0.5f}, at = {-110, 60};
  RectTransform& root = MakeRect(name, parent, anchor, at, {kWidth, 120});
  root.pivot = {0.5f, 0.5f};
  root.SetLocalEulerAngles({0.0f, 0.0f, angle});
  RectTransform& track = MakeRect("Track", root, {0.5f, 0.5f}, {0, 0}, {kWidth, 80});
  AddImage(track, Sprites::RoundedRect(40), Color(1, 1, 1, 0.92f)).raycastTarget = false;
  RectTransform& glowRect = MakeStretched("Glow", track);
  UIImage& glow = AddImage(glowRect, Sprites::RoundedOutline(40, 6), palette::lilac);
  glow.raycastTarget = false;
  // Sizes along the gauge, XS at the low end, upright on light tags so they read over any fabric.
  const char* sizes[] = {"XS", "S", "M", "L", "XL"};
  for (int i = 0; i < 5; ++i) {
    RectTransform& label = MakeRect(std::string("Size") + sizes[i], root, {0.1f + 0.2f * float(i), standing ? 0.0f : 1.0f},
                                    {0, standing ? -40.0f : 40.0f}, {112, 64});
    label.pivot = {0.5f, 0.5f};
    label.SetLocalEulerAngles({0.0f, 0.0f, -angle});
    AddImage(label, Sprites::RoundedRect(28), Color(1, 1, 1, 0.9f)).raycastTarget = false;
    AddText(MakeStretched("Text", label), sizes[i], 40, palette::ink, TextAnchor::MiddleCenter, true).raycastTarget =
        false;
  }
  RectTransform& zone = MakeRect("TargetZone", root, {0.0f, 0.5f}, {0, 0}, {0.15f * kWidth, 80});
  zone.pivot = {0.0f, 0.5f};
  UIImage& zoneImage = AddImage(zone, ZoneSprite(false), Color(1, 1, 1, 1));
  zoneImage.raycastTarget = false;
  RectTransform& area = MakeStretched("HandleArea", root);
  RectTransform& handle = MakeRect("Handle", area, {0.0f, 0.5f}, {0, 0}, {56, 120});
  handle.pivot = {0.5f, 0.5f};  // centred on its value, as the zone is on the target
  UIImage& handleImage = AddImage(handle, HandleSprite(false), Color(1, 1, 1, 1));
  handleImage.raycastTarget = false;
  auto& slider = root.gameObject().AddComponent<Slider>();
  slider.handleRect = handle;
  slider.interactable = false;  // a drag anywhere moves it, through its SliderResizer
  auto& resizer = root.gameObject().AddComponent<game::SliderResizer>();
  resizer.sliderComponent = slider;
  resizer.targetArea = zone.gameObject();
  resizer.handle = handle.gameObject();
  resizer.originalSprite = ZoneSprite(false);
  resizer.targetSprite = ZoneSprite(true);
  root.gameObject().AddComponent<Animator>(GaugeController());
  // A fingertip slides from the marker along the gauge until the player has dragged a moment.
  AddTapCursor(root, game::CursorState::SwipeOne, {0.2f, 0.5f}, 0.3f, 0.8f);
  root.gameObject().SetActive(false);
  return {resizer, handleImage, glow};
}

// --- per-garment authoring ---------------------------------------------------------------------

// Stable per-garment variety: which way the gauge is dragged and where its zone sits.
unsigned Hash(const std::string& s) {
  // Unsigned arithmetic wraps by definition, so overflow is harmless here. Unlike std::hash, whose
  // results may differ between libraries, this gives a plain ASCII name the same value everywhere.
  unsigned h = 2166136261u;
  for (char ch : s) h = (h ^ unsigned(char(ch))) * 16777619u;
  return h;
}

// Garments on the lower hanger get slightly lower cut lines in both cutting steps.
bool IsLower(const std::string& garment) { return HangerParentName(garment) == "HangerLower"; }

}  // namespace

void AddTailoringHelpers(const TailoringContext& c) {
  // A model without a head is accepted; the runtime's head animator is then left as it was.
  if (Transform* head = c.model.Find("Head")) c.runtime.headAnim = head->gameObject().AddComponent<Animator>(HeadController());
  GameObject& hand = GameObject::Create("HandModel", &c.root.transform());
  hand.AddComponent<MeshFilter>().sharedMesh = TutorialHandMesh();
  hand.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
  hand.transform().localPosition = {0.3f, 0.9f, -0.4f};
  hand.AddComponent<game::Tweener>().speed = 6.0f;
  c.runtime.handModel = hand;
}

void AddCutStep(const TailoringContext& c) {
  GameObject& step = AddStepSlot(c.lists, "CutClothes", kStepCamera, kStepLook, "Hold to cut along the line");
  // The instruction stays through the first hold and goes when the finger lifts.
  if (Transform* pill = c.lists.ui->GetChild(c.lists.ui->childCount() - 1).Find("Hint")) {
    auto& hint = pill->gameObject().AddComponent<game::TutorialUI>();
    hint.destroyOnMouseUp = true;
    hint.checkIfLevelAlreadyLooped = true;
  }
  auto& cut = step.AddComponent<game::CutClothes>();
  c.runtime.RegisterHandsOn("cut", cut);

  GameObject& origin = GameObject::Create("ScissorOrigin", &step.transform());
  origin.transform().localPosition = {0.42f, 0.95f, -0.5f};
  GameObject& scissors = MakeScissors("Scissors", step.transform());
  scissors.transform().localPosition = origin.transform().localPosition;
  auto& follower = scissors.AddComponent<game::Tweener>();
  follower.target = origin.transform();
  cut.mainScissor = follower;
  cut.mainScissorAnimator = scissors.GetComponent<Animator>();
  cut.scissorModelOrigin = origin.transform();

  GameObject& path = GameObject::Create("CutPath", &step.transform());
  GameObject& anchor = GameObject::Create("Anchor", &path.transform());
  cut.ScissorAnimator = path.AddComponent<Animator>(CutPathController());
  GameObject& cuts = GameObject::Create("Cuts", &step.transform());
  cut.clotheResizerParent = cuts.transform();

  for (const std::string& name : c.garments) {
    SkinnedMeshRenderer* mesh = RendererOf(c.model, name);
    const CutLine line = FrontLineOf(name, IsLower(name) ? 0.3f : 0.34f);
    if (!mesh || line.points.size() < 2) continue;
    GameObject& lineGroup = GameObject::Create("Line_" + name, &path.transform());
    lineGroup.SetActive(false);
    GameObject& lineObject = GameObject::Create("Guide", &lineGroup.transform());
    LineRenderer& lineRenderer = MakeLine(lineObject, line.points);

    // The offcut shows with the line and goes with it a second after the cut.
    GameObject& offcutObject = GameObject::Create("Offcut", &lineGroup.transform());
    auto& offcut = offcutObject.AddComponent<SkinnedMeshRenderer>();
    offcut.SetSharedMesh(OffcutMesh(name, line.y));

    GameObject& cutObject = GameObject::Create("Cut_" + name, &cuts.transform());
    auto& cutter = cutObject.AddComponent<game::ClotheCutter>();
    cutter.flyRenderer = offcut;
    cutter.cutFlyBlendshapeIndex = kFlyAwayShape;
    cutter.cutFlyFromTo = {0.0f, 100.0f};
    cutter.scissorAnimator = anchor.transform();
    cutter.lineRenderer = lineRenderer;
    cutter.objectsToHideAfter = {lineGroup};
    cutter.info.sliderSpeed = 1.0f + 0.3f * float(Hash(name) % 3);  // 1.3, 1.0 or 0.77 s of holding
    const Vec3 middle = line.points[line.points.size() / 2];
    cutter.info.resizerCam = CloseCamera(cutObject.transform(), "CutCamera", middle, 1.35f, c.model);
    GameObject& guide = GameObject::Create("HandGuide", &cutObject.transform());
    guide.transform().localPosition = line.points.front() + Vec3(-0.02f, -0.1f, -0.05f);
    cutter.info.handGuide = guide.transform();
    cutter.info.resizers = {game::Resizers{*mesh, kCutShorterShape, game::BlendShapeDirection::positive, 0.0f, 1.0f, 1.0f}};
    cut.blendShapeDefaults.push_back({offcut, kFlyAwayShape, 0.0f});
    Ref<GameObject> garment(mesh->gameObject());
    Ref<game::ClotheCutter> cutterRef(cutter);
    Ref<SkinnedMeshRenderer> garmentRenderer(*mesh), offcutRef(offcut);
    cut.onStepStarted.push_back([garment, cutterRef, garmentRenderer, offcutRef] {
      if (game::ClotheCutter* k = cutterRef.get()) k->skip = !IsLevelGarment(garment.get());
      // The level's fabric, as the game manager dressed the garment.
      if (garmentRenderer && offcutRef) offcutRef->SetSharedMaterial(garmentRenderer->sharedMaterial());
    });
  }
  // The tutorial hand shows the first cut.
  Ref<GameObject> hand = c.runtime.handModel;
  cut.onStepStarted.push_back([hand] {
    if (GameObject* h = hand.get()) h->SetActive(true);
  });
}

void AddLineCutStep(const TailoringContext& c) {
  GameObject& step = AddStepSlot(c.lists, "LineCut", kStepCamera, kStepLook, "Hold to trace the line");
  auto& lineStep = step.AddComponent<game::LineCutStep>();
  // The instruction and a fingertip say what each line takes; the fingertip stays until the line
  // starts to fill, however long the player takes to find the gesture.
  if (auto* entry = dynamic_cast<RectTransform*>(&c.lists.ui->GetChild(c.lists.ui->childCount() - 1))) {
    auto& hint = entry->gameObject().AddComponent<game::LineCutHint>();
    if (auto* pill = dynamic_cast<RectTransform*>(entry->Find("Hint"))) {
      hint.pill = *pill;
      if (Transform* label = pill->Find("Label")) hint.label = label->GetComponent<Text>();
    }
    hint.hand = AddTapCursor(*entry, game::CursorState::Hold, {0.5f, 0.3f}, 0.8f, 1e9f);
    lineStep.hint = hint;
  }
  c.runtime.RegisterHandsOn("lineCut", lineStep);
  auto& group = step.AddComponent<game::CuttingManager>();
  lineStep.cuttingManager = group;
  GameObject& cursor = MakeScissors("LineScissors", step.transform());
  cursor.SetActive(false);
  std::vector<Ref<game::LineFollower>> all;
  std::vector<Ref<GameObject>> garmentsOf;
  for (const std::string& name : c.garments) {
    SkinnedMeshRenderer* mesh = RendererOf(c.model, name);
    // A line lower than the hold-to-cut one, so a level with both cuts twice.
    const CutLine line = FrontLineOf(name, IsLower(name) ? 0.18f : 0.2f);
    if (!mesh || line.points.size() < 2) continue;
    GameObject& owner = GameObject::Create("Trace_" + name, &step.transform());
    GameObject& guide = GameObject::Create("Guide", &owner.transform());
    MakeLine(guide, line.points);
    guide.SetActive(false);
    auto& follower = owner.AddComponent<game::LineFollower>();
    follower._lineRenderer = guide.GetComponent<LineRenderer>();
    follower._cursor = cursor.transform();
    follower._speed = 0.6f;
    follower._swipe = Hash(name) % 3 == 0;
    follower._finishDelay = 0.6f;
    // The piece below the line drops away: the hem rises to the line.
    Animator& piece = mesh->gameObject().AddComponent<Animator>(std::make_shared<AnimatorController>([] {
      AnimatorController ctl("Offcut");
      ctl.AddState("Drop", std::make_shared<AnimationClip>("Drop", 0.6f, false, [](GameObject& g, float, float n) {
        if (auto* r = g.GetComponent<SkinnedMeshRenderer>()) r->SetBlendShapeWeight(kCutShorterShape, 60.0f * n);
      }));
      return ctl;
    }()));
    piece.SetEnabled(false);
    follower._cut = mesh->transform();
    lineStep.lines.emplace_back(follower);
    all.emplace_back(follower);
    garmentsOf.emplace_back(mesh->gameObject());
  }
  // Only the level's own garments are traced; the last of them closes the group.
  Ref<game::LineCutStep> stepRef(lineStep);
  lineStep.onStepStarted.push_back([stepRef, all, garmentsOf] {
    game::LineCutStep* s = stepRef.get();
    if (!s) return;
    s->lines.clear();
    for (size_t i = 0; i < all.size(); ++i)
      if (IsLevelGarment(garmentsOf[i].get()) && all[i]) s->lines.push_back(all[i]);
    for (size_t i = 0; i < s->lines.size(); ++i) s->lines[i]->_isFinal = i + 1 == s->lines.size();
  });
}

void AddResizeStep(const TailoringContext& c) {
  GameObject& step = AddStepSlot(c.lists, "ResizeClothes", kStepCamera, kStepLook, "Drag the marker to the green");
  auto& resize = step.AddComponent<game::ResizeClothes>();
  c.runtime.RegisterHandsOn("resize", resize);
  GameObject& adjustments = GameObject::Create("Adjustments", &step.transform());
  resize.clotheResizerParent = adjustments.transform();
  Transform* ui = c.lists.ui->Find("ResizeClothesUI");
  bool first = true;
  for (const std::string& name : c.garments) {
    SkinnedMeshRenderer* mesh = RendererOf(c.model, name);
    if (!mesh) continue;
    const unsigned h = Hash(name);
    GameObject& object = GameObject::Create("Fit_" + name, &adjustments.transform());
    auto& adjust = object.AddComponent<game::ClotheResizer>();
    // A size between S and L: the zone's centre sits at 0.3 .. 0.75 of the gauge.
    const float centre = 0.3f + 0.05f * float(h % 10);
    adjust.info.greenValueMinMax = {centre - 0.05f, centre + 0.05f};
    adjust.info.sliderSprite = game::SliderSprite(std::min(4, int(centre * 5.0f)));
    adjust.info.freeHandControl = h % 4 == 1;
    adjust.info.controlY = game::ControlDirectionsY::up;
    adjust.info.characterAnimation = game::CharacterAnimation(h % 4);
    switch (h % 3) {
      case 0: adjust.verticalInput = true; break;
      case 1: adjust.horizontalInput = true; break;
      default: adjust.diagonalTopRightInput = true; break;
    }
    Gauge gauge = MakeGauge("Gauge_" + name, ui ? *ui : c.root.transform(), GaugeAngle(adjust));
    adjust._sliderParent = gauge.resizer;
    adjust.info.sliderParent = gauge.resizer.gameObject();
    // Below the centre the garment narrows, above it widens.
    adjust.info.resizers = {
        game::Resizers{*mesh, kNarrowerShape, game::BlendShapeDirection::negative, 0.0f, centre, 1.0f},
        game::Resizers{*mesh, kWiderShape, game::BlendShapeDirection::positive, centre, 1.0f, 0.8f}};
    adjust.handleSpriteNormal = HandleSprite(false);
    adjust.handleSpriteGreen = HandleSprite(true);
    adjust.gauge.sliderHandle1 = gauge.handle;
    adjust.gauge.sliderHandle2 = gauge.handle;
    const CutLine waist = FrontLineOf(name, 0.6f);
    const Vec3 focus = waist.points.empty() ? Vec3(0, 1.0f, 0) : waist.points[waist.points.size() / 2];
    adjust.info.resizerCam = CloseCamera(object.transform(), "FitCamera", focus, 1.8f, c.model);
    if (first) {
      GameObject& guide = GameObject::Create("HandGuide", &object.transform());
      guide.transform().localPosition = focus + Vec3(0.18f, -0.12f, -0.25f);
      adjust.info.handGuide = guide.transform();
      adjust.handModel = c.runtime.handModel;
    }
    Ref<GameObject> garment(mesh->gameObject());
    Ref<game::ClotheResizer> ref(adjust);
    resize.onStepStarted.push_back([garment, ref] {
      if (game::ClotheResizer* r = ref.get()) r->skip = !IsLevelGarment(garment.get());
    });
    first = false;
  }
}

}  // namespace content
