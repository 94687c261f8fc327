/*
 * Builds a level's hands-on steps in code: steaming a garment, smoothing it with an iron and
 * decorating it, plus the reaction bubble over the model. Each step builder takes a slot with
 * AddStepSlot, fills in scene objects and that slot's screen, then connects the game components to
 * one another. The garment is looked up only when a step starts, so creasing, wrinkling and
 * placing the decorations happen in onStepStarted listeners. Those listeners hold Refs and test
 * them when they run, since the objects may be gone by then. The framing table near the top
 * supplies the cameras and the tool's movement limits, both picked by CameraFocus.
 */
#include "content/templates/tool_steps.h"

#include <array>
#include <cmath>

#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/garments.h"
#include "content/art/tool_art.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/objects.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/primitives.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/tweener.h"
#include "game/styling/free_movement_drag.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/group_selector.h"
#include "game/styling/object_snapper.h"
#include "game/styling/snapping_manager.h"
#include "game/styling/select_clothe_decoration.h"
#include "game/tailoring/follow_raycast.h"
#include "game/tailoring/iron_activator.h"
#include "game/tailoring/iron_controller.h"
#include "game/tailoring/iron_deformer.h"
#include "game/tailoring/iron_loader.h"
#include "game/tailoring/ironing.h"
#include "game/tailoring/painter.h"

namespace content {

using namespace engine;
using namespace content::ui;
using game::CameraFocus;

// ---- shared bits ------------------------------------------------------------------------------

GameObject* FirstGarment() {
  // Returns the first entry of the manager's clothes that still refers to an object, skipping
  // empty ones. The result is null when there is no manager or no garment, so callers have to
  // check it.
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm) return nullptr;
  for (const auto& g : gm->clothes)
    if (GameObject* garment = g.get()) return garment;
  return nullptr;
}

// Gives the screen most recently added to the UI list. Call it straight after AddStepSlot, before
// anything else is added there, and never on an empty list, where the index would be -1.
RectTransform& LastEntry(const StepLists& lists) {
  return static_cast<RectTransform&>(lists.ui->GetChild(lists.ui->childCount() - 1));
}

// Stops decorative graphics from catching touches, so a drag over them reaches the scene. Inactive
// objects are included. Only the object that itself carries a Selectable keeps its graphic
// touchable; images and labels beneath it are switched off as well.
void PassThrough(RectTransform& rect) {
  for (Graphic* g : rect.gameObject().GetComponentsInChildren<Graphic>(true))
    if (!g->gameObject().GetComponent<Selectable>()) g->raycastTarget = false;
}

std::shared_ptr<Texture2D> SoftDot() {
  // Drawn once on the first call and shared by later callers, so nobody should modify the returned
  // texture.
  static const auto t = [] {
    Canvas c(32, 32);
    c.Apply([](int x, int y, const Color&) {
      // Distance from the middle of the 32 pixel square, as a fraction of 16. Halfway out d is
      // 0.5, a is 0.5 and the squared alpha is 0.25; in the corners d is about 1.37, which the
      // clamp turns into zero alpha.
      const float d = glm::length(Vec2(float(x) - 15.5f, float(y) - 15.5f)) / 16.0f;
      const float a = Mathf::Clamp01(1.0f - d);
      return Color(1, 1, 1, a * a);
    });
    return c.ToTexture(TextureWrapMode::Clamp);
  }();
  return t;
}

namespace {

std::shared_ptr<Texture2D> StarDot() {
  static const auto t = [] {
    Canvas c(64, 64);
    std::vector<Vec2> star;
    // Ten corners, 36 degrees apart, alternate between radius 30 and 11, which gives a
    // five-pointed star. Point 0 lies at (32, 62), so a tip is on the vertical axis, and radius 30
    // keeps every tip inside the 64 pixel canvas.
    for (int p = 0; p < 10; ++p) {
      const float a = float(p) * 36.0f * Mathf::Deg2Rad, r = p % 2 ? 11.0f : 30.0f;
      star.push_back({32 + r * std::sin(a), 32 + r * std::cos(a)});
    }
    c.FillPolygon(star, Color::white());
    return c.ToTexture(TextureWrapMode::Clamp);
  }();
  return t;
}

}  // namespace

// Common base of the effects here: a child object with its own particle material. Additive suits
// glints, but it vanishes on white, so steam, flames and smoke use alpha blending.
ParticleSystem& Particles(const std::string& name, Transform& parent, std::shared_ptr<Texture2D> texture,
                          bool additive) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& ps = g.AddComponent<ParticleSystem>();
  auto material = Material::Create(additive ? shaders::kParticlesAdditive : shaders::kParticlesAlpha, name);
  material->SetTexture("_BaseMap", std::move(texture));
  ps.SetSharedMaterial(material);
  // Systems stay silent until something plays them. An effect that should start by itself has to
  // turn this back on, as the fire does.
  ps.main.playOnAwake = false;
  return ps;
}

namespace {

// Steam puffs: soft white blobs that drift out and fade.
ParticleSystem& Steam(const std::string& name, Transform& parent) {
  ParticleSystem& ps = Particles(name, parent, SoftDot(), false);
  ps.main.startLifetime = MinMaxFloat(0.5f, 0.9f);
  ps.main.startSpeed = MinMaxFloat(0.05f, 0.15f);
  ps.main.startSize = MinMaxFloat(0.03f, 0.06f);
  ps.main.startColor = MinMaxColor(Color(1, 1, 1, 0.55f), Color(0.9f, 0.95f, 1.0f, 0.7f));
  // Negative gravity makes the puffs rise slowly.
  ps.main.gravityModifier = -0.02f;
  // World space leaves emitted puffs where they were released while the tool moves on; in local
  // space the whole cloud would be dragged along.
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.shape.shapeType = ParticleShapeType::Cone;
  ps.shape.angle = 35.0f;
  ps.shape.radius = 0.02f;
  ps.emission.rateOverTime = 40.0f;
  ps.overLifetime.enabled = true;
  ps.overLifetime.endColor = Color(1, 1, 1, 0);
  ps.overLifetime.endSize = 2.5f;
  return ps;
}

}  // namespace

ParticleSystem& StarBurst(const std::string& name, Transform& parent, int count) {
  ParticleSystem& ps = Particles(name, parent, StarDot(), true);
  ps.main.loop = false;
  ps.main.duration = 1.0f;
  ps.main.startLifetime = MinMaxFloat(0.6f, 1.0f);
  ps.main.startSpeed = MinMaxFloat(0.1f, 0.3f);
  ps.main.startSize = MinMaxFloat(0.02f, 0.045f);
  ps.main.startColor = MinMaxColor(Color(1.0f, 0.85f, 0.3f, 1.0f), Color(1.0f, 1.0f, 0.8f, 1.0f));
  ps.main.gravityModifier = 0.03f;
  ps.shape.shapeType = ParticleShapeType::Sphere;
  ps.shape.radius = 0.12f;
  // Nothing is emitted continuously. The stars all come from the burst at time zero, so each Play
  // gives one shower of count stars.
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
  ps.overLifetime.enabled = true;
  ps.overLifetime.endColor = Color(1, 1, 1, 0);
  ps.overLifetime.endSize = 0.3f;
  return ps;
}

namespace {

// The burn: flames licking up for a couple of seconds, then gone.
Template FireTemplate() {
  // The template holds a function that fills a root object, so the flames are built when the
  // template is used, not here.
  return Template{"Fire", [](GameObject& root) {
    GameObject& flames = GameObject::Create("Flames", &root.transform());
    // Turns the emitter's forward axis up, so the cone shoots upwards.
    flames.transform().SetLocalEulerAngles({-90, 0, 0});
    // Blended, not added: flames must read on white fabric too.
    ParticleSystem& ps = Particles("Flames", flames.transform(), SoftDot(), false);
    ps.main.playOnAwake = true;
    ps.main.loop = false;
    ps.main.duration = 1.4f;
    ps.main.startLifetime = MinMaxFloat(0.35f, 0.7f);
    ps.main.startSpeed = MinMaxFloat(0.2f, 0.45f);
    ps.main.startSize = MinMaxFloat(0.06f, 0.13f);
    ps.main.startColor = MinMaxColor(Color(1.0f, 0.35f, 0.08f, 1.0f), Color(1.0f, 0.75f, 0.2f, 1.0f));
    ps.main.simulationSpace = ParticleSimulationSpace::World;
    ps.shape.shapeType = ParticleShapeType::Cone;
    ps.shape.angle = 15.0f;
    ps.shape.radius = 0.05f;
    ps.emission.rateOverTime = 110.0f;
    ps.overLifetime.enabled = true;
    ps.overLifetime.startColor = Color(1.0f, 0.95f, 0.6f, 1.0f);
    ps.overLifetime.endColor = Color(0.8f, 0.1f, 0.05f, 0.0f);
    ps.overLifetime.endSize = 0.4f;
    ParticleSystem& smoke = Particles("Smoke", flames.transform(), SoftDot(), false);
    smoke.main.playOnAwake = true;
    smoke.main.loop = false;
    smoke.main.duration = 1.6f;
    smoke.main.startLifetime = MinMaxFloat(0.8f, 1.2f);
    smoke.main.startSpeed = MinMaxFloat(0.15f, 0.3f);
    smoke.main.startSize = MinMaxFloat(0.06f, 0.1f);
    smoke.main.startColor = MinMaxColor(Color(0.18f, 0.15f, 0.15f, 0.6f));
    smoke.main.simulationSpace = ParticleSimulationSpace::World;
    smoke.shape.angle = 20.0f;
    smoke.shape.radius = 0.04f;
    smoke.emission.rateOverTime = 25.0f;
    smoke.overLifetime.enabled = true;
    smoke.overLifetime.endColor = Color(0.3f, 0.3f, 0.3f, 0.0f);
    smoke.overLifetime.endSize = 3.0f;
    // The root removes itself with everything under it. The last flames are gone after at most 1.4
    // + 0.7 = 2.1 seconds, so a longer duration or lifetime for them needs a later removal too.
    Destroy(root, 2.5f);
  }};
}

}  // namespace

std::shared_ptr<const AnimatorController> HintOutController() {
  // Built once and shared by the animators that use it. The "out" trigger leads from any state to
  // Out, which shrinks the object to nothing in a quarter of a second: halfway through, n is 0.5
  // and so is the scale.
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("HintOut");
    c->AddState("Shown", std::make_shared<AnimationClip>("Shown", 0.0f, false, [](GameObject&, float, float) {}));
    c->AddState("Out", std::make_shared<AnimationClip>("Out", 0.25f, false, [](GameObject& g, float, float n) {
      g.transform().localScale = Vec3(std::max(1.0f - n, 0.0f));
    }));
    c->AddAnyStateTransition("Out").If("out");
    return c;
  }();
  return controller;
}

// Creates a static object showing the given mesh with the common accessory material. That material
// is set as shared, so changing it through one model can show on the others.
GameObject& Model(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& filter = g.AddComponent<MeshFilter>();
  filter.sharedMesh = std::move(mesh);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
  return g;
}

namespace {

void LookFrom(Transform& t, Vec3 from, Vec3 at) {
  // The position has to come first, because LookAt works out the rotation from where the transform
  // stands.
  t.SetPosition(from);
  t.LookAt(at);
}

// ---- the steamer ------------------------------------------------------------------------------

// Camera framings by focus (position, look-at) and the steamer's reach over the garment
// (x range, y range), in the level's space: the model stands at the origin facing -Z.
struct Framing {
  Vec3 from, at;
  // Each pair is a minimum and a maximum, not a position: x.x to x.y sideways and y.x to y.y in
  // height.
  Vec2 x, y;
};
// Indexed by casting CameraFocus to a number, so the rows must keep the enum's order. A new focus
// needs a row as well: the array would still compile without it, with zeros for camera and reach.
constexpr std::array<Framing, game::kCameraFocusCount> kFramings{{
    {{0.0f, 1.0f, -2.9f}, {0.0f, 0.95f, 0.0f}, {-0.3f, 0.3f}, {0.5f, 1.4f}},     // wholeBody
    {{0.0f, 1.3f, -1.35f}, {0.0f, 1.2f, 0.0f}, {-0.16f, 0.16f}, {1.02f, 1.36f}},  // tops
    {{0.0f, 0.78f, -1.55f}, {0.0f, 0.7f, 0.0f}, {-0.2f, 0.2f}, {0.42f, 0.98f}},   // bottoms
    {{0.3f, 1.22f, -1.25f}, {0.16f, 1.15f, 0.0f}, {0.06f, 0.3f}, {0.95f, 1.34f}}, // forSleeves
    {{0.0f, 0.85f, -1.6f}, {0.0f, 0.78f, 0.0f}, {-0.24f, 0.24f}, {0.5f, 1.0f}},   // forSkirts
    {{0.0f, 1.05f, -2.0f}, {0.0f, 1.0f, 0.0f}, {-0.22f, 0.22f}, {0.55f, 1.38f}},  // forDressAOC
}};
// Depth of the ray origins. It lies between the cameras, the nearest of which is at -1.25, and the
// model at 0, so rays start in front of the garment.
constexpr float kRayOriginZ = -0.6f;

}  // namespace

ToolFraming FramingOf(CameraFocus focus) {
  const Framing& f = kFramings[size_t(focus)];
  return {f.from, f.at};
}

// Chooses the framing by the hanger the garment belongs to. A name that matches neither the lower
// nor the full hanger is framed as a top.
CameraFocus FocusFor(const std::string& garmentName) {
  const std::string_view parent = HangerParentName(garmentName);
  if (parent == "HangerLower") return CameraFocus::bottoms;
  if (parent == "HangerFull") return CameraFocus::forDressAOC;
  return CameraFocus::tops;
}

namespace {

// At the level's start: the garment the steamer works on gets creases (its own normal map with
// folds pressed in) and the step learns the smooth map and the framing that suits it.
void CreaseForIroning(game::Ironing& ironing) {
  GameObject* garment = FirstGarment();
  if (!garment) return;
  // Target and framing are set before the material is looked at, so they are right even for a
  // garment without a normal map, which simply gets no creases.
  ironing.objectsToAffect = {Ref<GameObject>(garment)};
  ironing.camFocus = FocusFor(garment->name);
  auto* renderer = garment->GetComponent<Renderer>();
  if (!renderer) return;
  Material& material = *renderer->material();
  // The cast gives null both for a missing texture and for one that is not a Texture2D; either way
  // the function stops before changing the material.
  auto smooth = std::dynamic_pointer_cast<Texture2D>(material.GetTexture("_BumpMap"));
  if (!smooth) return;
  // The lit fabrics repeat their normal map with the base map; the pattern shader does not.
  const float tiling = material.HasProperty("_BaseMap") ? material.GetTextureScale("_BaseMap").x : 1.0f;
  // The folds are pressed into a map derived from the smooth one, with the tiling passed along so
  // they can allow for its repeats. The smooth map was fetched before this replacement and is kept
  // below as doneTexture.
  material.SetTexture("_BumpMap", CreasedNormalMap(smooth, tiling));
  ironing.doneTexture = smooth;
}

}  // namespace

// Builds the chain that carries a tool. The drag moves RayOrigin, FollowRaycast on the target
// casts from there to find the fabric, and the Tweener brings the visible tool to the target.
// Keeping the three apart lets the finger move freely while the tool glides over the surface.
ToolRig AddToolRig(game::ToolStep& toolStep, const std::string& toolName, std::shared_ptr<Mesh> mesh) {
  Transform& step = toolStep.transform();
  GameObject& angles = GameObject::Create("CameraAngles", &step);
  GameObject& origins = GameObject::Create("ToolOrigins", &step);
  GameObject& rig = GameObject::Create(toolName + "Rig", &step);
  GameObject& rayOrigin = GameObject::Create("RayOrigin", &rig.transform());
  auto& drag = rayOrigin.AddComponent<game::FreeMovementDrag>();
  drag.modelToReposition = rayOrigin.transform();
  drag.XMovementSpeed = 1.4f;
  drag.YMovementSpeed = 1.4f;
  drag.lookAtRaycast = false;
  // Angles, origins and both lists of limits are filled in one pass, so index i means the same
  // focus in each of them. Adding to one without the others would pair a camera with the wrong
  // reach.
  for (int i = 0; i < game::kCameraFocusCount; ++i) {
    const Framing& f = kFramings[size_t(i)];
    LookFrom(GameObject::Create("Angle" + std::to_string(i), &angles.transform()).transform(), f.from, f.at);
    // The tool starts in the middle of its reach. For tops that is x = 0 and y = (1.02 + 1.36) / 2
    // = 1.19; for sleeves it is x = 0.18 and y = 1.145.
    GameObject::Create("Origin" + std::to_string(i), &origins.transform())
        .transform()
        .SetPosition({(f.x.x + f.x.y) * 0.5f, (f.y.x + f.y.y) * 0.5f, kRayOriginZ});
    drag.XpositionsMinMax.push_back(f.x);
    drag.YpositionsMinMax.push_back(f.y);
  }
  rayOrigin.transform().localPosition = {0.0f, 1.2f, kRayOriginZ};

  GameObject& target = GameObject::Create(toolName + "Target", &rig.transform());
  target.transform().localPosition = {0.0f, 1.2f, -0.626f};
  auto& follow = target.AddComponent<game::FollowRaycast>();
  follow.raycastOrigin = rayOrigin.transform();
  follow.speed = 14.0f;
  follow.offset = {0.0f, 0.0f, -0.012f};
  follow.faceTowardsHitReflection = true;
  target.transform().SetLocalEulerAngles({-90, 0, 0});  // up into the garment from the start

  GameObject& tool = Model(toolName, step, std::move(mesh));
  // The tool begins off to the side, at the same point as the Out marker created below. Move both
  // together, or the tool will start and leave at different places.
  tool.transform().SetPosition({0.8f, 0.5f, -0.9f});
  auto& tween = tool.AddComponent<game::Tweener>();
  tween.target = target.transform();
  tween.speed = 10.0f;
  GameObject& outPos = GameObject::Create(toolName + "Out", &step);
  outPos.transform().SetPosition({0.8f, 0.5f, -0.9f});

  toolStep.cameraAnglesParent = angles.transform();
  toolStep.toolOriginParent = origins.transform();
  toolStep.toolTarget = target.transform();
  toolStep.toolTargetOutPos = outPos.transform();
  toolStep.toolTweener = tween;
  toolStep.toolTargetScript = drag;
  toolStep.girlTarget = rayOrigin.transform();
  toolStep.girlCenterTarget = target.transform();
  // The pointers refer to objects that belong to the scene. They do not keep them alive, so use
  // them while building and keep a Ref for anything longer.
  return ToolRig{&rayOrigin, &drag, &target.transform(), &tool, &tween};
}

game::Step& AddIroningStep(const StepLists& lists, Transform& model) {
  // The slot opens with the tops framing because the garment is not known yet. CreaseForIroning
  // later sets camFocus to suit the actual one.
  const Framing& first = kFramings[size_t(CameraFocus::tops)];
  GameObject& stepObject = AddStepSlot(lists, "Ironing", first.from, first.at, "Hold and move the steamer over the creases");
  auto& ironing = stepObject.AddComponent<game::Ironing>();
  Transform& step = stepObject.transform();
  RectTransform& ui = LastEntry(lists);

  ToolRig rig = AddToolRig(ironing, "Steamer", SteamerMesh());
  GameObject& steamer = *rig.tool;
  GameObject& rayOrigin = *rig.rayOrigin;

  // The plate: the contact volume, the steam and where a burn flares.
  GameObject& plate = GameObject::Create("Plate", &steamer.transform());
  // The plate sits kSteamerReach along the tool's own Y axis. Contact, steam and flare all hang
  // from it, so they move with the tool and shift together if the mesh's reach changes.
  plate.transform().localPosition = {0.0f, kSteamerReach, 0.0f};
  auto& contact = plate.AddComponent<SphereCollider>();
  // A trigger reports touching without pushing the garment or being pushed by it.
  contact.isTrigger = true;
  contact.radius = 0.03f;
  plate.AddComponent<game::IronActivator>().ironingScript = ironing;
  ParticleSystem& steam = Steam("Steam", plate.transform());
  steam.transform().SetLocalEulerAngles({90, 0, 0});  // puffs back out of the fabric

  auto& brush = steamer.AddComponent<DecalPainter>();
  brush.texture = SteamPatchDecal();
  brush.size = {0.11f, 0.11f};
  brush.depth = 0.06f;
  brush.layerIndex = kSteamLayer;
  auto& emitter = steamer.AddComponent<PaintEmitter>();
  emitter.brush = brush;
  // Paint is cast from the ray origin rather than from the nozzle, so the patches land where the
  // drag points even while the tool is still catching up. A length of 2 from z = -0.6 reaches well
  // past the model.
  emitter.start = rayOrigin.transform();
  emitter.length = 2.0f;
  // The emitter starts switched off, so no steam is painted before it is enabled.
  emitter.SetEnabled(false);

  auto& painter = steamer.AddComponent<game::Painter>();
  painter.painterType = game::PainterType::steam;
  // The name painterScript means a different type on each component: here the PaintEmitter, on the
  // loader the game::Painter, and on the ironing step the DecalPainter.
  painter.painterScript = emitter;
  painter.decalPainter = brush;
  painter.particle = steam;
  painter.stepScript = ironing;

  // The heat gauge, on the step's screen at the right edge.
  RectTransform& gauge = MakeRect("HeatGauge", ui, {1.0f, 0.5f}, {-90, 60}, {70, 460});
  AddImage(gauge, Sprites::RoundedRect(35), Color(1, 1, 1, 0.85f));
  RectTransform& fillRect = MakeRect("Fill", gauge, {0.5f, 0.5f}, {0, 0}, {46, 436});
  UIImage& fill = AddImage(fillRect, Sprites::RoundedRect(23), Color::FromBytes(250, 110, 70));
  fill.type = UIImage::Type::Filled;
  fill.fillMethod = UIImage::FillMethod::Vertical;
  fill.fillAmount = 0.0f;
  AddImage(MakeRect("Flame", gauge, {0.5f, 0.0f}, {0, -50}, {90, 90}), FlameIcon(), Color::white());
  auto& loader = steamer.AddComponent<game::IronLoader>();
  loader.filler = fill;
  loader.fireFX = FireTemplate();
  // The flare sits just off the fabric, towards the camera.
  GameObject& flare = GameObject::Create("Flare", &plate.transform());
  flare.transform().localPosition = {0.0f, -0.04f, 0.0f};
  loader.fireSpawnPoint = flare.transform();
  loader.painterScript = painter;
  // Painter and loader refer to each other. The painter exists first, so its half of the link can
  // only be made once the loader has been created.
  painter.ironLoaderScript = loader;

  // The step's progress bar, along the top of its screen.
  RectTransform& track = MakeRect("Progress", ui, {0.5f, 1.0f}, {0, -330}, {640, 36});
  AddImage(track, Sprites::RoundedRect(18), Color(1, 1, 1, 0.85f));
  RectTransform& barFill = MakeRect("Fill", track, {0.0f, 0.5f}, {0, 0}, {0, 0});
  // Anchored to the left edge over the track's full height, with no width of its own, so the bar
  // is empty to begin with.
  barFill.anchorMin = {0, 0};
  barFill.anchorMax = {0, 1};
  AddImage(barFill, Sprites::RoundedRect(18), palette::mint);
  auto& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = barFill;
  // The slider only displays progress; the player cannot drag it.
  slider.interactable = false;
  // The hint is found by name on the slot's screen. Without one the painter's UIAnimator stays
  // unset.
  if (Transform* hint = ui.Find("Hint")) painter.UIAnimator = hint->gameObject().AddComponent<Animator>(HintOutController());
  // Has to come after the gauge and the bar are built, since graphics added later would still
  // catch touches meant for the steamer.
  PassThrough(ui);

  StarBurst("Stars", step, 36).transform().SetPosition({0.0f, 1.15f, -0.25f});
  // Looks the stars up by the name given on the line above, directly under the step, so both
  // strings must change together.
  ironing.starFX = step.Find("Stars")->gameObject().GetComponent<ParticleSystem>();
  ironing.painterScript = brush;

  // Crease the garment as the level opens, unless the level does not steam.
  if (lists.steps->childCount() > 0)
    if (auto* intro = lists.steps->GetChild(0).gameObject().GetComponent<game::Step>()) {
      // Hooked to the first step in the list, so the creases are there from the opening and not
      // only when steaming begins. Both the Ref and skipStep are checked at that moment, which
      // lets the level decide on skipping after this step has been built.
      Ref<game::Ironing> ref(ironing);
      intro->onStepStarted.push_back([ref] {
        if (game::Ironing* i = ref.get())
          if (!i->skipStep) CreaseForIroning(*i);
      });
    }
  (void)model;
  return ironing;
}

// ---- the smoothing iron -----------------------------------------------------------------------

namespace {

// Hands the first garment to the smoothing iron: its own copy of the mesh, with the rest shape
// as the garment was made and the current shape crumpled into folds.
void WrinkleForSmoothing(game::IronDeformer& iron) {
  GameObject* garment = FirstGarment();
  // Without a garment, or with one that has no skinned mesh, nothing is set up and the iron's
  // fields stay as they were.
  auto* skin = garment ? garment->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!skin || !skin->sharedMesh()) return;
  auto* filter = garment->GetComponent<MeshFilter>();
  if (!filter) filter = &garment->AddComponent<MeshFilter>();
  // A full copy, so pressing this garment cannot alter the mesh that other users of the same asset
  // share.
  auto mesh = std::make_shared<Mesh>(*skin->sharedMesh());
  // The loop below reads one normal per vertex, so a mesh with missing or incomplete normals gets
  // them computed first.
  if (mesh->normals().size() != size_t(mesh->vertexCount())) mesh->RecalculateNormals();
  filter->SetMesh(mesh);
  // An existing controller is reused, so starting the step again does not stack a second one on
  // the garment.
  auto* controller = garment->GetComponent<game::IronController>();
  if (!controller) controller = &garment->AddComponent<game::IronController>();
  controller->_meshFilter = *filter;
  controller->_axis = Vec3(0.0f);  // back to the garment's own shape
  controller->_radius = 0.02f;     // about 14 cm round the iron
  controller->_speed = 5.0f;
  // Copied by value: the mesh keeps the rest shape while only this list is crumpled.
  std::vector<Vec3> crumpled = mesh->vertices();
  const auto& normals = mesh->normals();
  for (size_t i = 0; i < crumpled.size(); ++i) {
    const Vec3& p = crumpled[i];
    // Two crossing waves weighted 0.6 and 0.4, so folds stays between -1 and 1 and no vertex moves
    // more than 0.009 along its normal. At x = 0, y = 0.05 the waves give about 0.60 and -0.14, so
    // folds is 0.46 and the vertex moves out by roughly 0.004.
    const float folds = std::sin(p.x * 55.0f + p.y * 31.0f) * 0.6f + std::sin(p.y * 70.0f - p.x * 20.0f) * 0.4f;
    crumpled[i] = p + normals[i] * (0.009f * folds);
  }
  // The current shape must keep the mesh's vertex order and count, since each entry belongs to the
  // rest vertex with the same index.
  controller->_displacedVertices = std::move(crumpled);
  iron._ironController = *controller;
  iron._postTarget = *skin;
}

}  // namespace

// Builds the iron and its effects, but leaves the garment alone until the step starts. Finishing
// the work fires _onCompleted, which celebrates and then moves the level on.
game::Step& AddSmoothingStep(const StepLists& lists) {
  const Framing& f = kFramings[size_t(CameraFocus::tops)];
  GameObject& stepObject = AddStepSlot(lists, "Smoothing", f.from, f.at, "Press and drag the iron over the wrinkles");
  auto& step = stepObject.AddComponent<game::Step>();
  RectTransform& ui = LastEntry(lists);
  PassThrough(ui);

  GameObject& ironObject = GameObject::Create("SmoothingIron", &stepObject.transform());
  auto& iron = ironObject.AddComponent<game::IronDeformer>();
  GameObject& cursor = Model("Iron", ironObject.transform(), SmoothingIronMesh());
  // It waits in view beside the garment, handle to the camera and tip up, for the finger to pick
  // it up; from the first press on it sits under the finger.
  cursor.transform().SetPosition({0.2f, 1.02f, -0.45f});
  cursor.transform().SetEulerAngles({-90, 0, 0});
  // The visible iron is a child that serves as the cursor, so it moves separately from the object
  // holding IronDeformer.
  iron._cursor = cursor.transform();
  iron._normalize = true;
  iron._duration = 4.0f;
  iron._forceOffset = 0.0f;
  ParticleSystem& steam = Steam("IronSteam", cursor.transform());
  steam.transform().SetLocalEulerAngles({-90, 0, 0});
  iron._particleSystem = steam;
  ParticleSystem& stars = StarBurst("Stars", stepObject.transform(), 30);
  stars.transform().SetPosition({0.0f, 1.15f, -0.25f});

  Ref<game::IronDeformer> ironRef(iron);
  Ref<game::Step> stepRef(step);
  Ref<ParticleSystem> starsRef(stars);
  // The scene's start event of the iron: the garment is set up and handed over.
  step.onStepStarted.push_back([ironRef] {
    if (game::IronDeformer* i = ironRef.get()) {
      // Wrinkling comes before OnGameStart, so the iron already has its controller and target when
      // it is told to begin.
      WrinkleForSmoothing(*i);
      i->OnGameStart();
    }
  });
  iron._onCompleted.AddListener([stepRef, starsRef] {
    game::Step* s = stepRef.get();
    if (!s) return;
    game::PlayJournal::Verdict("green");
    game::TriggerHead("happy");
    if (ParticleSystem* p = starsRef.get()) p->Play();
    if (game::SoundManager* sound = game::SoundManager::instance.get()) sound->TriggerSound(0);
    // The pause leaves time for the stars, which live for up to a second, before the scene
    // changes. The steps manager is looked up when the delay ends, so one that has gone by then is
    // simply not called.
    s->Invoke("NextStep", 1.5f, [] {
      if (game::StepsManager* steps = game::StepsManager::instance.get()) steps->NextStep();
    });
  });
  return step;
}

// ---- decorations ------------------------------------------------------------------------------

namespace {

// Where a decoration sits on the front of the garment: a ray from the camera side finds the
// fabric; the piece lies on it, a hair in front. The chain's first point hovers a little in
// front of it, so a piece comes in square to the fabric.
void PlaceSnapChain(Transform& approach, Transform& spot, const std::string& garmentName) {
  const std::string_view parent = HangerParentName(garmentName);
  // Chest height for tops and full-length garments, hip height for those on the lower hanger,
  // slightly to one side of the middle in both cases.
  const Vec2 wanted = parent == "HangerLower" ? Vec2(-0.07f, 0.86f) : Vec2(-0.065f, 1.24f);
  RaycastHit hit;
  // Used when the ray misses: a point just in front of the body, facing the camera. A miss
  // therefore still gives a usable place to snap to.
  Vec3 at{wanted.x, wanted.y, -0.16f}, normal{0, 0, -1};
  if (Physics::Raycast(Ray{{wanted.x, wanted.y, -1.0f}, {0, 0, 1}}, hit, 2.0f)) at = hit.point, normal = hit.normal;
  // Forward points into the fabric, against the normal, so the front of the piece looks outwards.
  // With the fallback normal (0, 0, -1) forward is +Z, which is no rotation at all.
  const Quat facing = QuatLookRotation(-normal, Vec3(0, 1, 0));
  // The small lift keeps the piece from flickering against the cloth. From the fallback point, the
  // spot lies at z = -0.166 and the approach at z = -0.21.
  spot.SetPosition(at + normal * 0.006f);
  spot.SetRotation(facing);
  approach.SetPosition(at + normal * 0.05f);
  approach.SetRotation(facing);
}

// Where a chosen piece waits to be carried on: beside the garment, toward the camera, tilted.
void PlaceLoose(game::DragToSnap& piece, const Transform& spot) {
  // The offset is in world axes, while the 25 degree roll is multiplied on the right and so turns
  // the piece about its own facing axis. A spot at (-0.065, 1.24, -0.166) puts the piece at
  // (0.135, 1.14, -0.246).
  piece.PlaceLoose(spot.position() + Vec3(0.2f, -0.1f, -0.08f), spot.rotation() * QuatFromEuler({0, 0, 25}));
}

}  // namespace

// Maps a garment name to an index into the decorations. Names must match exactly: "Dress_Ball"
// gives 2, while an unlisted name falls through to 0. The indices have to stay below
// kDecorationCount, as they are used to fetch icons.
int WantedDecoration(std::string_view garmentName) {
  // The customers' wishes for the garments that are decorated; anything else gets a bow.
  static constexpr std::array<std::pair<std::string_view, int>, 8> kWishes{{
      {"Top_Crop", 1},   {"Top_Tank", 2},     {"Top_OffShoulder", 3}, {"Top_Sailor", 0},
      {"Dress_Mini", 3}, {"Dress_Ball", 2},   {"Dress_Maxi", 1},      {"Hoodie_Oversized", 2},
  }};
  for (const auto& [name, index] : kWishes)
    if (name == garmentName) return index;
  return 0;
}

// Builds one piece and one choice button per decoration, tied together by their index. Selecting
// goes through the GroupSelector, carrying through DragToSnap, and either way the result is held
// by SelectClotheDecoration.
game::Step& AddDecorationStep(const StepLists& lists, Transform& model) {
  const Framing& f = kFramings[size_t(CameraFocus::tops)];
  GameObject& stepObject = AddStepSlot(lists, "Decorate", f.from, f.at, "");
  auto& choice = stepObject.AddComponent<game::SelectClotheDecoration>();
  RectTransform& ui = LastEntry(lists);

  // The pieces live on the model, so the chosen one stays on the garment after the step. Each is
  // carried by the finger onto the snap chain, which sews it on.
  GameObject& holder = GameObject::Create("Decorations", &model);
  Transform& approach = GameObject::Create("SnapApproach", &holder.transform()).transform();
  Transform& spot = GameObject::Create("SnapSpot", &holder.transform()).transform();
  std::vector<Ref<game::DragToSnap>> drags;
  for (int i = 0; i < kDecorationCount; ++i) {
    GameObject& piece = Model(std::string(DecorationNames()[size_t(i)]), holder.transform(), DecorationMesh(i));
    // Pieces start hidden, so none shows on the model before it is chosen.
    piece.SetActive(false);
    choice.decorations.emplace_back(piece);
    piece.AddComponent<game::SnappingManager>();
    auto& snapper = piece.AddComponent<game::ObjectSnapper>();
    // The order is the path: first the approach point in front of the cloth, then the spot on it.
    // Swapped, the piece would end up hovering.
    snapper.snapParents = {Ref<Transform>(approach), Ref<Transform>(spot)};
    snapper.snapDistance = 0.004f;
    snapper.snapSpeed = 14.0f;
    snapper.SetEnabled(false);  // the drag hands over to it near the garment
    // One look per point: nothing changes on the way in; on the fabric the stitches show.
    GameObject& lifted = GameObject::Create("Lifted", &piece.transform());
    GameObject::Create("Loose", &lifted.transform());
    GameObject& sewn = GameObject::Create("Sewn", &piece.transform());
    GameObject::Create("Loose", &sewn.transform());
    Model("Stitches", sewn.transform(), DecorationStitchesMesh()).SetActive(false);
    auto& drag = piece.AddComponent<game::DragToSnap>();
    drag.snapper = snapper;
    drags.emplace_back(drag);
  }

  // The wish, top left, clear of the face.
  RectTransform& wish = MakeRect("Wish", ui, {0.0f, 1.0f}, {30, -300}, {390, 130});
  AddImage(wish, Sprites::RoundedRect(48), Color(1, 1, 1, 0.9f));
  AddText(MakeRect("Label", wish, {0.0f, 0.5f}, {20, 0}, {230, 110}), "She wants", 40, palette::ink);
  // Shows decoration 0 only until the step starts, when the garment's own wish replaces it.
  UIImage& wishIcon = AddImage(MakeRect("Icon", wish, {1.0f, 0.5f}, {-25, 0}, {105, 105}), DecorationIcon(0),
                               Color::white());

  // The choices along the bottom and the confirm button above them.
  RectTransform& row = MakeRect("Choices", ui, {0.5f, 0.0f}, {0, 200}, {1000, 220});
  AddImage(row, Sprites::RoundedRect(60), Color(1, 1, 1, 0.9f));
  auto& selector = row.gameObject().AddComponent<game::GroupSelector>();
  auto& group = row.gameObject().AddComponent<ToggleGroup>();
  for (int i = 0; i < kDecorationCount; ++i) {
    // Buttons are 240 apart starting at -360, which centres a row of four: -360, -120, 120, 360.
    // Another number of decorations needs a new start and perhaps a wider row.
    RectTransform& button = MakeRect("Choice" + std::to_string(i), row, {0.5f, 0.5f}, {-360.0f + 240.0f * i, 0}, {190, 190});
    AddImage(button, Sprites::Circle(128), Color::FromBytes(255, 236, 244));
    RectTransform& mark = MakeRect("Selected", button, {0.5f, 0.5f}, {0, 0}, {200, 200});
    UIImage& ring = AddImage(mark, Sprites::Ring(128, 10), palette::pink);
    AddImage(MakeRect("Icon", button, {0.5f, 0.5f}, {0, 0}, {130, 130}), DecorationIcon(i), Color::white())
        .raycastTarget = false;
    // The ring and the icon lie over the button, so they must let touches through to the button's
    // own image.
    ring.raycastTarget = false;
    auto& toggle = button.gameObject().AddComponent<Toggle>();
    // The ring is the toggle's graphic, so it marks the button that is switched on.
    toggle.graphic = ring;
    toggle.SetGroup(&group);
  }
  RectTransform& done = MakeRect("Done", ui, {0.5f, 0.0f}, {0, 420}, {360, 130});
  AddImage(done, Sprites::RoundedRect(60), palette::pink);
  AddText(MakeStretched("Label", done), "Done", 56, Color::white()).raycastTarget = false;
  auto& doneButton = done.gameObject().AddComponent<Button>();
  done.gameObject().SetActive(false);  // offered once something is chosen
  choice.confirmButton = done.gameObject();
  // What to do next, above Done: choose, then carry the piece on or confirm it as it is.
  RectTransform& hint = MakeRect("Hint", ui, {0.5f, 0.0f}, {0, 580}, {860, 110});
  AddImage(hint, Sprites::RoundedRect(48), Color(1, 1, 1, 0.88f)).raycastTarget = false;
  Text& hintText = AddText(MakeStretched("Label", hint), choice.hintChoose, 42, palette::ink);
  hintText.raycastTarget = false;
  choice.hint = hintText;
  // Nothing is chosen as the step starts; once something is, one choice stays on.
  group.allowSwitchOff = true;

  Ref<game::SelectClotheDecoration> ref(choice);
  Ref<ToggleGroup> groupRef(group);
  selector.onIndexChange.AddListener([ref, groupRef](std::int32_t index) {
    // From the first choice on, tapping the selected button again can no longer clear it, so there
    // is something to confirm.
    if (ToggleGroup* g = groupRef.get()) g->allowSwitchOff = false;
    if (game::SelectClotheDecoration* c = ref.get()) c->SelectDecoration(index);
  });
  // Listeners are added after all the pieces exist, each capturing its own index by value.
  for (int i = 0; i < int(drags.size()); ++i) {
    game::DragToSnap* drag = drags[size_t(i)].get();
    drag->snapper->onSnap.AddListener([] {
      if (game::SoundManager* sound = game::SoundManager::instance.get()) sound->TriggerSound(0);
    });
    drag->GetComponent<game::SnappingManager>()->onFinish.AddListener([ref, i] {
      game::SelectClotheDecoration* c = ref.get();
      // Only the piece that is still the current choice is recorded. One that finishes snapping
      // after the player has switched to another leaves the journal untouched.
      if (c && c->currentIndex == i) game::PlayJournal::SetField("decorationSewn", DecorationNames()[size_t(i)]);
    });
  }
  selector.onConfirmation.AddListener([ref] {
    if (game::SelectClotheDecoration* c = ref.get()) c->Confirm();
  });
  Ref<game::GroupSelector> selectorRef(selector);
  // Done calls the selector's Confirm, and the step's own Confirm hangs on the selector's
  // onConfirmation, so the button never talks to the step directly.
  doneButton.onClick.AddListener([selectorRef] {
    if (game::GroupSelector* s = selectorRef.get()) s->Confirm();
  });
  choice.selectDecorationUI = row.gameObject();

  // At the step's start: the pieces go onto the garment and the wish is the garment's own.
  Ref<UIImage> wishRef(wishIcon);
  Ref<Transform> approachRef(approach), spotRef(spot);
  choice.onStepStarted.push_back([ref, wishRef, approachRef, spotRef, drags] {
    game::SelectClotheDecoration* c = ref.get();
    GameObject* garment = FirstGarment();
    // Without a garment the pieces and the wish stay as they were built.
    if (!c || !garment || !approachRef || !spotRef) return;
    c->correctIndex = WantedDecoration(garment->name);
    if (UIImage* icon = wishRef.get()) icon->sprite = DecorationIcon(c->correctIndex);
    // The chain has to be placed before the loop, because the loose positions are measured from
    // the spot.
    PlaceSnapChain(*approachRef, *spotRef, garment->name);
    for (const auto& d : drags)
      if (game::DragToSnap* drag = d.get()) PlaceLoose(*drag, *spotRef);
  });
  return choice;
}

// ---- the reaction bubble ----------------------------------------------------------------------

namespace {

std::shared_ptr<const AnimatorController> ReactionController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Reaction");
    // Makes the clip function for one face. The index must match the order of the children that
    // AddReactionBubble creates.
    auto show = [](int face) {
      return [face](GameObject& g, float, float n) {
        for (int i = 0; i < g.transform().childCount(); ++i)
          g.transform().GetChild(i).gameObject().SetActive(i == face && n < 1.0f);
        // Pops up, sits, shrinks away.
        const float s = n < 0.15f ? n / 0.15f * 1.15f : n < 0.25f ? 1.15f - (n - 0.15f) * 1.5f : n > 0.85f ? (1.0f - n) / 0.15f : 1.0f;
        // The scale grows to 1.15 at n = 0.15, settles to 1 at 0.25, holds until 0.85 and then
        // shrinks; at n = 0.925 it is 0.5. With the 1.8 second clip the pop takes 0.27 seconds.
        // The max keeps rounding at the end from turning the face inside out.
        g.transform().localScale = Vec3(std::max(s, 0.0f));
        Vec3 p = g.transform().localPosition;
        // Only the height is driven, from 1.62 up to 1.66, so the bubble's sideways place is kept.
        // The 1.62 repeats the starting height in AddReactionBubble; change the two together.
        p.y = 1.62f + 0.04f * n;
        g.transform().localPosition = p;
      };
    };
    // Hides every face, so the bubble is empty between reactions.
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 0.0f, false, [](GameObject& g, float, float) {
      for (int i = 0; i < g.transform().childCount(); ++i) g.transform().GetChild(i).gameObject().SetActive(false);
    }));
    const std::array<const char*, 3> names{"Happy", "Sad", "Mad"};
    const std::array<const char*, 3> triggers{"happy", "sad", "mad"};
    for (int i = 0; i < 3; ++i) {
      c->AddState(names[size_t(i)], std::make_shared<AnimationClip>(names[size_t(i)], 1.8f, false, show(i)));
      // Coming from any state, a new reaction can cut off one still showing instead of waiting for
      // it to end.
      c->AddAnyStateTransition(names[size_t(i)]).If(triggers[size_t(i)]);
      // Returns to Idle by itself once the clip has played through.
      c->AddTransition(names[size_t(i)], "Idle").ExitTime(1.0f);
    }
    return c;
  }();
  return controller;
}

}  // namespace

Animator& AddReactionBubble(Transform& model) {
  GameObject& bubble = GameObject::Create("Reaction", &model);
  bubble.transform().localPosition = {0.2f, 1.62f, -0.12f};
  // The order happy, sad, mad fixes the child indices that the controller uses to pick a face, so
  // keep it in step with the names and triggers there.
  for (Reaction r : {Reaction::happy, Reaction::sad, Reaction::mad}) {
    GameObject& face = GameObject::Create("Face", &bubble.transform());
    face.AddComponent<MeshFilter>().sharedMesh = primitives::Quad(0.1f, 0.1f);
    auto material = Material::Create(shaders::kUnlit, "ReactionFace");
    material->SetTexture("_BaseMap", ReactionFace(r));
    // Lets the transparent parts of the picture show the scene instead of a solid square.
    material->SetBlendMode(BlendMode::Alpha);
    face.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    face.SetActive(false);
  }
  // The animator goes on the parent bubble, not on a face, because its clips switch the children
  // and scale them together. Set "happy", "sad" or "mad" on it to show a reaction.
  return bubble.AddComponent<Animator>(ReactionController());
}

}  // namespace content
