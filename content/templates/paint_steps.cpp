#include "content/templates/paint_steps.h"

#include <array>
#include <cmath>
#include <functional>

#include "content/art/mesh_builder.h"
#include "content/art/paint_art.h"
#include "content/templates/tool_steps.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/paint_surface.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/sprites.h"
#include "game/flow/game_manager.h"
#include "game/styling/free_movement_drag.h"
#include "game/tailoring/clothes_color_changer.h"
#include "game/tailoring/color_changer.h"
#include "game/tailoring/coloring.h"
#include "game/tailoring/paint_dress.h"
#include "game/tailoring/painter.h"
#include "game/tailoring/printing.h"

namespace content {

using namespace engine;
using namespace content::ui;
using game::CameraFocus;

namespace {

// The buttons are made before a garment's palette is known, so their number is fixed here and the
// loops that fill them stop at the shorter of the two.
constexpr int kPaletteSize = 5;

// The position has to be set first, since the aim is worked out from it.
void LookFromTo(Transform& t, Vec3 from, Vec3 at) {
  t.SetPosition(from);
  t.LookAt(at);
}

// A panel that shrinks away on "out" and comes back on "in".
std::shared_ptr<const AnimatorController> PanelController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("PanelInOut");
    // The resting state does nothing, so the panel keeps its built scale until the first trigger.
    c->AddState("Shown", std::make_shared<AnimationClip>("Shown", 0.0f, false, [](GameObject&, float, float) {}));
    c->AddState("Out", std::make_shared<AnimationClip>("Out", 0.25f, false, [](GameObject& g, float, float n) {
      g.transform().localScale = Vec3(std::max(1.0f - n, 0.0f));
    }));
    c->AddState("In", std::make_shared<AnimationClip>("In", 0.25f, false, [](GameObject& g, float, float n) {
      g.transform().localScale = Vec3(std::min(n, 1.0f));
    }));
    // Any-state transitions let "out" and "in" take effect from whichever state the panel is in,
    // even halfway through the other movement.
    c->AddAnyStateTransition("Out").If("out");
    c->AddAnyStateTransition("In").If("in");
    return c;
  }();
  return controller;
}

// A row of round choice buttons along the bottom of a step screen, laid out as the steps read
// it: parent / panel / row / buttons, each button's first child its swatch.
struct ChoiceRow {
  // Points to the outermost rect, "Choices", not to the child called "Panel". Steps walk down from
  // it to the buttons, and scaling or hiding it takes the entire row along.
  RectTransform* panel = nullptr;
  std::vector<UIImage*> swatches;
};
ChoiceRow AddChoiceRow(RectTransform& parent, int count, const std::function<void(int)>& onChoose) {
  RectTransform& holder = MakeRect("Choices", parent, {0.5f, 0.0f}, {0, 200}, {1000, 220});
  RectTransform& panel = MakeStretched("Panel", holder);
  AddImage(panel, Sprites::RoundedRect(60), Color(1, 1, 1, 0.9f));
  RectTransform& row = MakeStretched("Row", panel);
  RectTransform& buttons = MakeStretched("Buttons", row);
  ChoiceRow out{&holder, {}};
  // Five buttons get min(190, 180) = 180 between centres, so they stand at -360, -180, 0, 180 and
  // 360 and their 160 width leaves gaps of 20. A single button stays in the middle.
  const float step = count > 1 ? std::min(190.0f, 900.0f / float(count)) : 0.0f;
  for (int i = 0; i < count; ++i) {
    RectTransform& button = MakeRect("Choice" + std::to_string(i), buttons, {0.5f, 0.5f},
                                     {(float(i) - float(count - 1) * 0.5f) * step, 0}, {160, 160});
    // The button's own disc catches the finger; its first child shows the swatch.
    UIImage& disc = AddImage(button, Sprites::Circle(128), Color::FromBytes(255, 236, 244));
    // Must remain the button's first child, because the steps find the swatch by that place.
    UIImage& swatch = AddImage(MakeRect("Swatch", button, {0.5f, 0.5f}, {0, 0}, {140, 140}), Sprites::Circle(128),
                               Color::white());
    auto& b = button.gameObject().AddComponent<Button>();
    b.targetGraphic = disc;
    // Both the callback and the index are copied, since the listener runs long after this loop has
    // ended.
    b.onClick.AddListener([onChoose, i] { onChoose(i); });
    out.swatches.push_back(&swatch);
  }
  return out;
}

// A pill button with a label.
Button& PillButton(RectTransform& parent, const std::string& name, const std::string& label, Color color, Vec2 at,
                   Vec2 size = {330, 130}) {
  RectTransform& rect = MakeRect(name, parent, {0.5f, 0.0f}, at, size);
  AddImage(rect, Sprites::RoundedRect(60), color);
  // The label ignores raycasts, so a tap on the text reaches the pill beneath it.
  AddText(MakeStretched("Label", rect), label, 54, Color::white()).raycastTarget = false;
  return rect.gameObject().AddComponent<Button>();
}

// The step's instruction, lifted to sit on `bottom` (reference pixels up from the screen's
// bottom edge), above the step's buttons: where every step screen has it, along the bottom, the
// row of choices would hide it.
void LiftHintAbove(RectTransform& ui, float bottom) {
  auto* hint = dynamic_cast<RectTransform*>(ui.Find("Hint"));
  if (!hint) return;
  hint->anchorMin = hint->anchorMax = hint->pivot = {0.5f, 0.0f};
  hint->anchoredPosition = {0, bottom};
}
// The top of the pill buttons over the row (at 420, 130 high), with a gap.
constexpr float kAboveTheButtons = 570.0f;

// The wish card: "She wants" and a swatch.
UIImage& WantedCard(RectTransform& ui) {
  // Top left, clear of the face, as in the decoration step.
  RectTransform& wish = MakeRect("Wish", ui, {0.0f, 1.0f}, {30, -300}, {390, 130});
  AddImage(wish, Sprites::RoundedRect(48), Color(1, 1, 1, 0.9f));
  AddText(MakeRect("Label", wish, {0.0f, 0.5f}, {20, 0}, {230, 110}), "She wants", 40, palette::ink);
  // Returns the icon, blank white for now; what she wants is known only when the step starts.
  return AddImage(MakeRect("Icon", wish, {1.0f, 0.5f}, {-25, 0}, {105, 105}), Sprites::Circle(128), Color::white());
}

// The tool's looping switch, its brush and emitter along the rig's ray.
struct ToolBrush {
  SpherePainter* brush;
  PaintEmitter* emitter;
  game::Painter* painter;
};
// Puts the brush, the emitter and the Painter on the tool object and links them: the emitter casts
// from the rig's ray origin and applies the brush, and the Painter gets hold of both. The returned
// pointers are for finishing the setup; the tool owns the components.
ToolBrush AddToolBrush(ToolRig& rig, game::PainterType type, float radius, int layer) {
  GameObject& tool = *rig.tool;
  auto& brush = tool.AddComponent<SpherePainter>();
  brush.radius = radius;
  brush.layerIndex = layer;
  auto& emitter = tool.AddComponent<PaintEmitter>();
  emitter.brush = brush;
  emitter.start = rig.rayOrigin->transform();
  emitter.length = 2.0f;
  // Starts off, so nothing is painted before the tool is put to use.
  emitter.SetEnabled(false);
  auto& painter = tool.AddComponent<game::Painter>();
  painter.painterType = type;
  painter.painterScript = emitter;
  painter.spherePainter = brush;
  return {&brush, &emitter, &painter};
}

// The garment every tool step of this file works on, and the framing that suits it.
GameObject* AimAtFirstGarment(game::ToolStep& step) {
  // Without a garment the step is left as it was, and the null result tells the caller to skip its
  // own setup.
  GameObject* garment = FirstGarment();
  if (!garment) return nullptr;
  // Replaces the list, so a target from an earlier start does not linger.
  step.objectsToAffect = {Ref<GameObject>(garment)};
  step.camFocus = FocusFor(garment->name);
  return garment;
}

}  // namespace

// ---- the spray gun ----------------------------------------------------------------------------

game::Step& AddColoringStep(const StepLists& lists) {
  const ToolFraming f = FramingOf(CameraFocus::tops);
  GameObject& stepObject = AddStepSlot(lists, "Coloring", f.from, f.at, "Pick a colour, then hold and spray");
  auto& coloring = stepObject.AddComponent<game::Coloring>();
  RectTransform& ui = LastEntry(lists);
  ToolRig rig = AddToolRig(coloring, "SprayGun", SprayGunMesh());
  rig.tool->transform().localScale = Vec3(1.2f);
  rig.drag->followPointer = true;  // the gun sprays what is under the finger
  LiftHintAbove(ui, kAboveTheButtons);

  GameObject& cup = Model("Cup", rig.tool->transform(), SprayCupMesh());
  coloring.toolRenderer = *cup.GetComponent<Renderer>();
  // The spray: a fine mist out of the nozzle into the fabric (+Y), tinted by its material.
  GameObject& nozzle = GameObject::Create("Nozzle", &rig.tool->transform());
  nozzle.transform().localPosition = {0.0f, -kSprayStandOff, 0.0f};
  nozzle.transform().SetLocalEulerAngles({-90, 0, 0});
  ParticleSystem& spray = Particles("Spray", nozzle.transform(), SoftDot(), false);
  spray.main.startLifetime = MinMaxFloat(0.18f, 0.3f);
  spray.main.startSpeed = MinMaxFloat(0.25f, 0.4f);
  spray.main.startSize = MinMaxFloat(0.012f, 0.03f);
  spray.main.startColor = MinMaxColor(Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0.95f));
  spray.main.simulationSpace = ParticleSimulationSpace::World;
  spray.shape.shapeType = ParticleShapeType::Cone;
  spray.shape.angle = 18.0f;
  spray.shape.radius = 0.004f;
  spray.emission.rateOverTime = 140.0f;
  spray.overLifetime.enabled = true;
  spray.overLifetime.endColor = Color(1, 1, 1, 0);
  spray.overLifetime.endSize = 2.2f;
  coloring.particleRenderer = spray;

  ToolBrush tb = AddToolBrush(rig, game::PainterType::paint, 0.045f, kColorLayer);
  tb.brush->hardness = 0.45f;
  tb.brush->opacity = 0.55f;
  tb.painter->particle = spray;
  tb.painter->stepScript = coloring;
  coloring.painterScript = *tb.brush;
  if (Transform* hint = ui.Find("Hint")) tb.painter->UIAnimator = hint->gameObject().AddComponent<Animator>(HintOutController());

  // The palette and the wish; both follow the garment when the step starts.
  Ref<game::Coloring> ref(coloring);
  ChoiceRow row = AddChoiceRow(ui, kPaletteSize, [ref](int k) {
    if (game::Coloring* c = ref.get()) c->ChangePaintColor(k);
  });
  coloring.groupSelectorParent = *row.panel;
  coloring.tipImage = WantedCard(ui);
  Button& done = PillButton(ui, "Done", "Done", palette::pink, {0, 420});
  done.onClick.AddListener([ref] {
    if (game::Coloring* c = ref.get()) c->Confirm();
  });
  PassThrough(ui);

  std::vector<Ref<UIImage>> swatches(row.swatches.begin(), row.swatches.end());
  coloring.onStepStarted.push_back([ref, swatches] {
    game::Coloring* c = ref.get();
    GameObject* garment = c ? AimAtFirstGarment(*c) : nullptr;
    if (!garment) return;
    c->paintColors = PaletteFor(garment->name);
    c->correctIndex = WantedColor(garment->name);
    for (size_t i = 0; i < swatches.size() && i < c->paintColors.size(); ++i)
      if (UIImage* s = swatches[i].get()) s->sprite = ColorSwatch(c->paintColors[i]);
  });
  return coloring;
}

// ---- the print roller -------------------------------------------------------------------------

game::Step& AddPrintingStep(const StepLists& lists) {
  const ToolFraming f = FramingOf(CameraFocus::tops);
  GameObject& stepObject = AddStepSlot(lists, "Printing", f.from, f.at, "Pick a print, then hold and roll it on");
  auto& printing = stepObject.AddComponent<game::Printing>();
  RectTransform& ui = LastEntry(lists);
  ToolRig rig = AddToolRig(printing, "Roller", RollerFrameMesh());
  rig.tool->transform().localScale = Vec3(1.2f);
  rig.drag->followPointer = true;  // the roller prints what is under the finger
  LiftHintAbove(ui, kAboveTheButtons);

  GameObject& drum = GameObject::Create("Drum", &rig.tool->transform());
  drum.AddComponent<MeshFilter>().sharedMesh = RollerDrumMesh();
  auto drumMaterial = Material::Create(shaders::kLit, "RollerDrum");
  drumMaterial->SetTexture("_BaseMap", PrintPattern(0));
  drumMaterial->SetColor("_BaseColor", Color::white());
  drum.AddComponent<MeshRenderer>().SetSharedMaterial(drumMaterial);
  printing.toolRenderer = *drum.GetComponent<Renderer>();
  // A few flecks of ink off the drum while it rolls.
  ParticleSystem& ink = Particles("Ink", drum.transform(), SoftDot(), false);
  ink.main.startLifetime = MinMaxFloat(0.2f, 0.35f);
  ink.main.startSpeed = MinMaxFloat(0.05f, 0.12f);
  ink.main.startSize = MinMaxFloat(0.006f, 0.012f);
  ink.main.startColor = MinMaxColor(Color(0.95f, 0.4f, 0.6f, 0.8f), Color(0.5f, 0.6f, 0.95f, 0.8f));
  ink.main.simulationSpace = ParticleSimulationSpace::World;
  ink.shape.shapeType = ParticleShapeType::Sphere;
  ink.shape.radius = 0.03f;
  ink.emission.rateOverTime = 30.0f;

  ToolBrush tb = AddToolBrush(rig, game::PainterType::print, 0.05f, kPrintLayer);
  tb.brush->hardness = 0.9f;
  tb.brush->blendMode.size = 0.09f;
  tb.painter->particle = ink;
  tb.painter->stepScript = printing;
  printing.painterScript = *tb.brush;
  printing.painter = *tb.painter;

  // The undo wipe: a brush wider than the garment, aimed at its front.
  GameObject& wipe = GameObject::Create("UndoWipe", &stepObject.transform());
  LookFromTo(wipe.transform(), {0.0f, 1.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  auto& wipeBrush = wipe.AddComponent<SpherePainter>();
  wipeBrush.radius = 5.0f;
  wipeBrush.blend = PaintBlend::Wipe;
  wipeBrush.layerIndex = kPrintLayer;
  auto& wiper = wipe.AddComponent<PaintEmitter>();
  wiper.brush = wipeBrush;
  wiper.length = 2.0f;
  wiper.SetEnabled(false);
  printing.undoPrinter = wiper;

  Ref<game::Printing> ref(printing);
  ChoiceRow row = AddChoiceRow(ui, kPatternCount, [ref](int k) {
    if (game::Printing* p = ref.get()) p->ChangeDecal(k);
  });
  for (int i = 0; i < kPatternCount; ++i) {
    row.swatches[size_t(i)]->sprite = PatternSwatch(i);
    printing.texture.push_back(PrintPattern(i));
  }
  printing.groupSelectorParent = *row.panel;
  printing.UIAnimator = row.panel->gameObject().AddComponent<Animator>(PanelController());
  // The instruction goes with the patterns while the roller rolls, and comes back with them.
  if (auto* hint = dynamic_cast<RectTransform*>(ui.Find("Hint"))) {
    hint->SetParent(row.panel, false);
    hint->anchoredPosition = {0, kAboveTheButtons - 200.0f};  // the panel stands 200 up
  }
  tb.painter->UIAnimator = printing.UIAnimator;
  printing.tipImage = WantedCard(ui);
  Button& undo = PillButton(ui, "Undo", "Undo", palette::lilac, {-200, 420});
  undo.onClick.AddListener([ref] {
    if (game::Printing* p = ref.get()) p->UndoPrint();
  });
  Button& done = PillButton(ui, "Done", "Done", palette::pink, {200, 420});
  done.onClick.AddListener([ref] {
    if (game::Printing* p = ref.get()) p->Confirm();
  });
  printing.confirmationButton = done.gameObject();
  PassThrough(ui);

  printing.onStepStarted.push_back([ref] {
    game::Printing* p = ref.get();
    GameObject* garment = p ? AimAtFirstGarment(*p) : nullptr;
    if (garment) p->correctIndex = WantedPattern(garment->name);
  });
  return printing;
}

// ---- painting over ----------------------------------------------------------------------------

game::Step& AddPaintDressStep(const StepLists& lists) {
  const ToolFraming f = FramingOf(CameraFocus::tops);
  GameObject& stepObject = AddStepSlot(lists, "PaintDress", f.from, f.at, "Pick a pattern and paint it on");
  auto& paint = stepObject.AddComponent<game::PaintDress>();
  RectTransform& ui = LastEntry(lists);
  LiftHintAbove(ui, kAboveTheButtons + 110.0f);  // its confirm button rides on the panel, higher

  GameObject& ray = GameObject::Create("PointerRay", &stepObject.transform());
  auto& brush = ray.AddComponent<SpherePainter>();
  brush.radius = 0.05f;
  brush.hardness = 0.8f;
  brush.layerIndex = kPrintLayer;
  brush.tileScale = {5.0f, 5.0f};
  auto& emitter = ray.AddComponent<PaintEmitter>();
  emitter.brush = brush;
  emitter.length = 6.0f;
  emitter.SetEnabled(false);
  GameObject& fill = GameObject::Create("FillFrom", &stepObject.transform());
  paint.painter = brush;
  paint.hitBetween = emitter;
  paint.pointerRay = ray.transform();
  paint.fillFrom = fill.transform();
  for (int i = 0; i < kPatternCount; ++i) paint.textures.push_back(FabricPattern(i));
  paint.ChangePaint(0);

  Ref<game::PaintDress> ref(paint);
  ChoiceRow row = AddChoiceRow(ui, kPatternCount, [ref](int k) {
    if (game::PaintDress* p = ref.get()) p->ChangePaint(k);
  });
  for (int i = 0; i < kPatternCount; ++i) row.swatches[size_t(i)]->sprite = PatternSwatch(i);
  // The confirm button lies inside the selector, so it goes with it and cannot be pressed twice.
  Button& done = PillButton(*row.panel, "Done", "Done", palette::pink, {0, 330});
  done.onClick.AddListener([ref] {
    if (game::PaintDress* p = ref.get()) p->Confirm();
  });
  paint.UISelector = row.panel->gameObject();
  UIImage& wish = WantedCard(ui);
  PassThrough(ui);

  // At the start: the garment's print layer on, aimed at; its customer's pattern as the wish;
  // the fill aimed at its middle.
  Ref<UIImage> wishRef(wish);
  Ref<Transform> fillRef(fill.transform());
  paint.onStepStarted.push_back([ref, wishRef, fillRef] {
    game::PaintDress* p = ref.get();
    GameObject* garment = FirstGarment();
    if (!p || !garment) return;
    p->correctIndex = WantedPattern(garment->name);
    if (UIImage* w = wishRef.get()) w->sprite = PatternSwatch(p->correctIndex);
    if (auto* surface = garment->GetComponent<PaintSurface>())
      if (PaintLayer* layer = surface->layer(kPrintLayer)) {
        layer->SetEnabled(true);
        if (SpherePainter* b = p->painter.get()) b->SetTargetTexture(surface->sharedLayer(kPrintLayer));
      }
    if (Transform* from = fillRef.get())
      if (auto* r = garment->GetComponent<Renderer>()) {
        const Vec3 c = r->bounds().center;
        LookFromTo(*from, {c.x, c.y, c.z - 1.5f}, c);
      }
  });
  return paint;
}

// ---- recolouring by parts ---------------------------------------------------------------------

namespace {

// A pink arrow pointing down at a part, bobbing.
std::shared_ptr<Mesh> ArrowMesh() {
  // The tip is at the origin, so placing the arrow's object places its point. Head and shaft
  // overlap between 0.07 and 0.075, which leaves no gap at the joint.
  static const auto mesh = [] {
    MeshBuilder mb;
    const Color pink = Color::FromBytes(250, 110, 160);
    const std::array<Vec3, 2> shaft{{{0, 0.16f, 0}, {0, 0.07f, 0}}};
    const std::array<float, 2> sr{0.012f, 0.012f};
    mb.AddTube(shaft, sr, 12, false, true, Rect{0, 0, 1, 1}, pink);
    const std::array<Vec3, 2> head{{{0, 0.075f, 0}, {0, 0.0f, 0}}};
    // Narrowing from 0.035 to almost nothing turns the tube into a cone.
    const std::array<float, 2> hr{0.035f, 0.001f};
    mb.AddTube(head, hr, 16, false, true, Rect{0, 0, 1, 1}, pink);
    return mb.Build("Arrow");
  }();
  return mesh;
}

std::shared_ptr<const AnimatorController> BobController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("ArrowBob");
    c->AddState("Bob", std::make_shared<AnimationClip>("Bob", 1.0f, true, [](GameObject& g, float, float n) {
      // Moves the first child rather than the animated object, whose own position marks the spot
      // on the garment. The object must therefore have a child, and the arrow swings 0.03 either
      // way around that spot.
      Transform& arrow = g.transform().GetChild(0);
      arrow.localPosition = {0.0f, 0.03f * std::sin(n * 6.2831853f), 0.0f};
    }));
    return c;
  }();
  return controller;
}

}  // namespace

game::Step& AddColorPartsStep(const StepLists& lists, Transform& model) {
  const Vec3 from{0.0f, 1.05f, -2.4f}, at{0.0f, 1.0f, 0.0f};
  GameObject& stepObject = AddStepSlot(lists, "Coloring2", from, at, "Give each piece the colour she wants");
  auto& step = stepObject.AddComponent<game::ClothesColorChanger>();
  RectTransform& ui = LastEntry(lists);
  LiftHintAbove(ui, kAboveTheButtons);
  // The parts live on the model; their colour stays on the garments after the step.
  GameObject& parts = GameObject::Create("ColorParts", &model);
  step.colorChangerParent = parts.transform();

  // The control: the active part's palette and a keep button.
  Ref<GameObject> partsRef(parts);
  auto active = [partsRef]() -> game::ColorChanger* {
    GameObject* p = partsRef.get();
    if (!p) return nullptr;
    for (int i = 0; i < p->transform().childCount(); ++i)
      if (auto* c = p->transform().GetChild(i).gameObject().GetComponent<game::ColorChanger>();
          c && !c->IsDone() && c->triggererScript)
        return c;
    return nullptr;
  };
  auto palette = std::make_shared<std::vector<Color>>();
  UIImage& wish = WantedCard(ui);
  Ref<UIImage> wishRef(wish);
  // The wish card shows the active part's colour.
  auto refreshWish = [active, wishRef] {
    if (game::ColorChanger* c = active())
      if (UIImage* w = wishRef.get()) w->sprite = ColorSwatch(c->correctColor);
  };
  ChoiceRow row = AddChoiceRow(ui, kPaletteSize, [active, palette, refreshWish](int k) {
    if (game::ColorChanger* c = active(); c && k < int(palette->size())) c->ChangeColor((*palette)[size_t(k)]);
    refreshWish();
  });
  Button& keep = PillButton(ui, "Keep", "Keep", palette::lilac, {0, 420});
  keep.onClick.AddListener([active, refreshWish] {
    if (game::ColorChanger* c = active()) c->ExitClotheChanger();
    refreshWish();
  });
  PassThrough(ui);

  // At the start: one part per garment of the level, each with its arrow and wish.
  std::vector<Ref<UIImage>> swatches(row.swatches.begin(), row.swatches.end());
  step.onStepStarted.push_back([partsRef, palette, swatches, wishRef] {
    GameObject* p = partsRef.get();
    game::GameManager* gm = game::GameManager::instance.get();
    if (!p || !gm) return;
    GameObject* first = FirstGarment();
    *palette = PaletteFor(first ? first->name : "");
    for (size_t i = 0; i < swatches.size() && i < palette->size(); ++i)
      if (UIImage* s = swatches[i].get()) s->sprite = ColorSwatch((*palette)[i]);
    int n = 0;
    for (const auto& ref : gm->clothes) {
      GameObject* garment = ref.get();
      auto* renderer = garment ? garment->GetComponent<Renderer>() : nullptr;
      if (!renderer) continue;
      GameObject& part = GameObject::Create("Part" + std::to_string(n++), &p->transform());
      auto& changer = part.AddComponent<game::ColorChanger>();
      changer.rendererToChangeColor = *renderer;
      changer.shaderType = game::ShaderType::BaseColorShader;
      changer.correctColor = (*palette)[size_t(WantedColor(garment->name + "/part")) % palette->size()];
      const Bounds b = renderer->bounds();
      GameObject& bob = GameObject::Create("Arrow", &part.transform());
      bob.transform().SetPosition({b.center.x + b.size().x * 0.28f, b.max().y - b.size().y * 0.25f, b.min().z - 0.06f});
      Model("Head", bob.transform(), ArrowMesh());
      bob.AddComponent<Animator>(BobController());
      bob.SetActive(false);
      changer.arrow = bob;
      changer.colorChangeFX = StarBurst("Sparkle", part.transform(), 25);
      changer.colorChangeFX->transform().SetPosition(b.center + Vec3(0, 0, b.min().z - b.center.z - 0.05f));
    }
    // The first part's wish (the step hands it the arrow right after this).
    if (p->transform().childCount() > 0)
      if (UIImage* w = wishRef.get())
        w->sprite = ColorSwatch(p->transform().GetChild(0).gameObject().GetComponent<game::ColorChanger>()->correctColor);
  });
  return step;
}

}  // namespace content
