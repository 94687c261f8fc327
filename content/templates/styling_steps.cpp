// The eight styling sub-steps of a level: one styling step per category, each with its category
// button, option sheet, turning buttons and drag surface, the shared styling cameras and the
// belts the model wears over her garment.

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>

#include "content/art/belts.h"
#include "content/art/character_parts.h"
#include "content/art/fabrics.h"
#include "content/templates/styling_options.h"
#include "content/templates/templates.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/customize_panels.h"
#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "game/character/auto_toggle.h"
#include "game/character/character_builder.h"
#include "game/character/styling_starters.h"
#include "game/flow/level_manager.h"
#include "game/flow/saved_keys.h"
#include "game/styling/customize_step.h"
#include "game/styling/garment_records.h"
#include "game/styling/option_button.h"
#include "game/styling/single_garment_customize.h"
#include "game/tailoring/color_selector.h"
#include "game/tailoring/texture_selector.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"

namespace content {

using namespace engine;
using namespace content::ui;
using game::CustomizeStates;

namespace {

constexpr int kTextureOptions = 12;  // 0 the garment's own, 1..7 fabrics, 8..11 patterns
// Slot of the first playable character's hair: character c sits at 56 + c, so character 2 is at
// 58. The plain styles fill slots from 1 up and must stay below this number.
constexpr int kHairSlotsBeforeCharacters = 56;

// The families of the texture options 1..7 (the family rule reads the material's name).
constexpr std::array<std::string_view, 7> kFabricOptions = {"Denim", "Cotton", "Knit",   "Silk",
                                                           "Dantelle", "Organza", "Glitter"};

// A tileable detail texture tinted by one swatch colour, small enough for a garment.
std::shared_ptr<Texture2D> Tinted(const std::shared_ptr<Texture2D>& detail, Color c) {
  // Every texture made here is 96 by 96 RGBA, whatever the size of the detail texture.
  constexpr int kSize = 96;
  Image image(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The half-pixel offset samples the middle of each pixel, from 0.5/96 to 95.5/96. Without a
      // detail texture the cloth counts as white, so the result is the flat swatch colour.
      const Color d = detail ? detail->GetPixelBilinear((x + 0.5f) / kSize, (y + 0.5f) / kSize) : Color::white();
      std::uint8_t* p = image.At(x, y);
      // Clamping first keeps the cast inside 0..255, and adding 0.5 rounds to the nearest step.
      // For example 0.5 * 0.5 = 0.25 gives 63.75 + 0.5, stored as 64.
      p[0] = std::uint8_t(Mathf::Clamp01(d.r * c.r) * 255.0f + 0.5f);
      p[1] = std::uint8_t(Mathf::Clamp01(d.g * c.g) * 255.0f + 0.5f);
      p[2] = std::uint8_t(Mathf::Clamp01(d.b * c.b) * 255.0f + 0.5f);
      // Alpha comes from the cloth alone, so a see-through weave keeps its holes whatever alpha
      // the swatch has.
      p[3] = std::uint8_t(Mathf::Clamp01(d.a) * 255.0f + 0.5f);
    }
  auto t = std::make_shared<Texture2D>(std::move(image));
  // Garment coordinates can run past 0..1, and the cloth has to tile there instead of smearing its
  // edge pixels.
  t->SetWrapMode(TextureWrapMode::Repeat);
  return t;
}

using Textures = game::CustomizeStep::Textures;

// Wraps a finished sprite as an icon and leaves the picture function empty; the hair icons do the
// reverse.
OptionIcon Icon(std::shared_ptr<Sprite> sprite) { return OptionIcon{std::move(sprite), nullptr, false}; }

// The colour options of one family: every swatch on that family's cloth.
const Textures& ColourTextures(std::string_view family) {
  // Held while a family is built as well, so two callers cannot build the same list twice or read
  // the map during an insert.
  static std::mutex mutex;
  // The transparent comparison lets find take a string_view without making a string. Map nodes do
  // not move on insert, so a returned reference stays valid after the lock is released, as long as
  // entries are not erased or changed.
  static std::map<std::string, Textures, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(family); it != cache.end()) return it->second;
  Textures list;
  const auto detail = FabricDetailTexture(family);
  // One texture per swatch, in swatch order. Colour index 3 is therefore the same swatch in every
  // family, and a chosen index still means the same colour after a change of fabric.
  for (const Swatch& s : SwatchColors()) list.push_back(Tinted(detail, s.color));
  return cache.emplace(std::string(family), std::move(list)).first->second;
}

// Fresh material templates for one step (a step edits its templates in place).
game::CustomizeStep::Materials TextureOptions() {
  // Starting with one empty element shifts the fabrics to 1..7, which matches the button indices.
  // Code that walks the list before the garment's material is filled in must expect null at 0.
  game::CustomizeStep::Materials list(1);  // element 0: the garment's own, filled at run time
  for (std::string_view family : kFabricOptions) {
    // A copy of the white variant, because the step's edits would otherwise reach the shared
    // fabric material.
    auto m = Material::Instantiate(*FabricMaterial(std::string(family) + "_White"));
    // The plain family name replaces the copied one, since the family rule reads it. Renaming a
    // template changes how it is treated.
    m->name = std::string(family);
    list.push_back(m);
  }
  // The patterns follow the seven fabrics, so the first one lands at index 8. They all carry the
  // same name and can be told apart only by position.
  for (std::string_view pattern : PatternNames()) {
    auto m = Material::Instantiate(*FabricMaterial("Patterns_" + std::string(pattern)));
    m->name = "Patterns";
    list.push_back(m);
  }
  return list;
}

// The icons follow the same order as TextureOptions: the hanger for 0, then the fabrics, then the
// patterns. A button passes on only its index, so an entry added to one list has to be added at
// the same place in the other. The set is drawn once, on first use, and callers get copies.
std::vector<OptionIcon> TextureIcons() {
  static const std::vector<OptionIcon> icons = [] {
    std::vector<OptionIcon> out{{HangerIcon(), nullptr, false}};
    const Color cream(0.97f, 0.93f, 0.9f);
    for (std::string_view family : kFabricOptions) {
      const Color tint = family == "Denim" ? Color(0.55f, 0.68f, 0.92f) : family == "Glitter" ? Color(0.95f, 0.75f, 0.9f) : cream;
      out.push_back({FabricIcon(FabricDetailTexture(family), tint), nullptr, false});
    }
    // This matches the material list only while PatternTextures and PatternNames keep the same
    // order.
    for (const auto& pattern : PatternTextures()) out.push_back({FabricIcon(pattern, Color::white()), nullptr, false});
    return out;
  }();
  return icons;
}

// Swatches are drawn from the cotton textures whichever fabric is worn. That works because every
// family's list has the same swatch order, so the button index fits them all.
std::vector<OptionIcon> ColourIcons() {
  static const std::vector<OptionIcon> icons = [] {
    std::vector<OptionIcon> out;
    for (const auto& t : ColourTextures("Cotton")) out.push_back({ColourIcon(t), nullptr, true});
    return out;
  }();
  return icons;
}

// Creates a hidden object on the model that shares the accessory material. The \"none\" entries
// pass a null mesh: they keep index 0 a real object that can be switched on and off like the
// others, yet has no shape to draw.
GameObject& Worn(const std::string& name, Transform& model, std::shared_ptr<Mesh> mesh) {
  GameObject& g = GameObject::Create(name, &model);
  g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(AccessoryMaterial());
  g.SetActive(false);
  return g;
}

// What the eight AddStep calls have in common. It holds references and lives only while
// AddStylingSteps runs, so callbacks that outlast the build must capture a Ref to the target, not
// this struct.
struct Shared {
  game::LevelManager& runtime;
  game::CharacterBuilder& builder;
  Transform& model;
  std::vector<Ref<VirtualCamera>> cameras;
  game::CustomizeStep::Objects waistBelts, hipBelts, hairs;
};

// Cameras per state, framing the part being styled in the space above the option sheet.
std::vector<Ref<VirtualCamera>> StylingCameras(Transform& root) {
  struct Shot {
    const char* name;
    Vec3 position, lookAt;
  };
  // The option sheet covers the lower part of the screen (half for the garments, a quarter or a
  // third for worn items), so each camera aims below the part it
  // frames, which then sits in the upper half.
  const Shot shots[9] = {
      {"Selection", {0, 1.2f, -3.6f}, {0, 0.95f, 0}}, {"Top", {0, 1.15f, -2.0f}, {0, 0.63f, 0}},
      {"Bottom", {0, 0.45f, -3.0f}, {0, -0.35f, 0}},  {"Dress", {0, 0.85f, -3.0f}, {0, 0.1f, 0}},
      {"HipBelt", {0, 0.95f, -1.6f}, {0, 0.72f, 0}},  {"Shoe", {0, 0.5f, -1.6f}, {0, -0.08f, 0}},
      {"Accessory", {0, 1.45f, -1.3f}, {0, 1.25f, 0}}, {"Hair", {0, 1.65f, -1.4f}, {0, 1.4f, 0}},
      {"WaistBelt", {0, 1.05f, -1.6f}, {0, 0.84f, 0}}};
  GameObject& parent = GameObject::Create("StylingCameras", &root);
  std::vector<Ref<VirtualCamera>> out;
  // The order of the shots is the order of each step's cameraList, so moving a row changes which
  // index frames which part.
  for (const Shot& s : shots) {
    GameObject& cam = GameObject::Create(std::string(s.name) + "Camera", &parent.transform());
    cam.transform().localPosition = s.position;
    // The look-at points are in the root's space and are converted to world space here. The top's
    // camera, for instance, stands at height 1.15 and aims at 0.63 from 2 units away, which lifts
    // the garment above the sheet.
    cam.transform().LookAt(root.TransformPoint(s.lookAt));
    auto& vc = cam.AddComponent<VirtualCamera>();
    // The same priority as the step slots' own cameras, so priority alone does not favour either.
    vc.priority = 10;
    out.emplace_back(vc);
  }
  return out;
}

// One row of the styling table: the name of the slot's object, the text on button and sheet, the
// state the step switches to and the garment type its option group restores.
struct Category {
  const char* stepName;
  const char* label;
  CustomizeStates state;
  game::ClotheType clothing;
};
// Row order is the order in which the steps are added and registered. AddStep also tests for row 2
// by number, so the dress must stay third unless that test changes too.
const Category kCategories[8] = {
    {"TopCustomize", "Top", CustomizeStates::topState, game::ClotheType::top},
    {"BottomCustomize", "Bottom", CustomizeStates::bottomState, game::ClotheType::bottom},
    {"DressCustomize", "Dress", CustomizeStates::dressState, game::ClotheType::dress},
    {"WaistBeltCustomize", "Waist belt", CustomizeStates::waistBeltState, game::ClotheType::waist},
    {"HipBeltCustomize", "Hip belt", CustomizeStates::hipBeltState, game::ClotheType::hip},
    {"ShoeCustomize", "Shoes", CustomizeStates::shoeState, game::ClotheType::shoe},
    {"HairCustomize", "Hair", CustomizeStates::hairState, game::ClotheType::hair},
    {"AccessoryCustomize", "Accessories", CustomizeStates::accState, game::ClotheType::acce},
};

// Connects a button to a step through a Ref that is looked up at each click, so a click after the
// step is gone does nothing. The object must already have a Button, since the result of
// GetComponent is used unchecked.
template <class S, class Fn>
void Bind(GameObject& button, Ref<S> step, Fn fn) {
  button.GetComponent<Button>()->onClick.AddListener([step, fn] {
    if (S* s = step.get()) fn(*s);
  });
}

// Behind everything a drag anywhere turns the model; the two side buttons turn it while held.
template <class S>
void AddTurnControls(Transform& ui, Ref<S> ref) {
  // Made before the buttons and the sheet so that it lies behind them and gets only the drags they
  // do not take. Callers must therefore add these controls first.
  RectTransform& surface = MakeStretched("TurnSurface", ui);
  // Fully transparent, but still an image, which gives the drag something to hit.
  AddImage(surface, nullptr, Color(1, 1, 1, 0.0f));
  auto& drag = surface.gameObject().AddComponent<game::RotateHandle>();
  drag.onDrag = [ref](const PointerEventData& e) {
    if (auto* s = ref.get()) s->Rotate(e);
  };
  drag.onRelease = [ref] {
    if (auto* s = ref.get()) s->StopRotation();
  };
  for (bool right : {false, true}) {
    GameObject& b = BuildRotateButton(ui, right);
    auto& hold = b.AddComponent<game::RotateHandle>();
    hold.mode = right ? game::RotateHandle::Mode::holdRight : game::RotateHandle::Mode::holdLeft;
    // The first flag is the side, the second whether the button is held, so a single callback
    // serves both buttons.
    hold.onHold = [ref](bool r, bool on) {
      if (auto* s = ref.get()) (r ? s->RotateRight(on) : s->RotateLeft(on));
    };
    hold.onRelease = [ref] {
      if (auto* s = ref.get()) s->StopRotation();
    };
  }
}

// The overview: the category's button on the top bar and the finishing button; returns the
// category button.
template <class S>
GameObject& AddOverview(Transform& ui, Ref<S> ref, const std::string& label, game::CustomizeStates state) {
  // Dereferenced without a test: the caller must pass a Ref to a live step.
  S& step = *ref.get();
  RectTransform& bar = MakeRect("TopBar", ui, {0.5f, 0.8f}, {0, 0}, {1000, 200});
  step.customizeTopBarUI = bar;
  GameObject& category = BuildCategoryButton(bar, label, CategoryIcon(state), {0, 0});
  GameObject& next = BuildPillButton(ui, "NextStepButton", "Next", {0.5f, 0.1f}, {0, 0}, {460, 130});
  step.nextStepButton = next.transform();
  Bind(next, ref, [](S& s) { s.NextStepButton(); });
  return category;
}

// Builds one category's step from its table row: the slot, the data shared with the other steps,
// the turning controls, the category button, the option sheet and finally the links to the level
// manager. The shared lists are copied into the step here, so they have to be complete before the
// call.
void AddStep(int i, Shared& shared, const StepLists& lists, const Vec3& full, const Vec3& fullLook) {
  const Category& cat = kCategories[i];
  GameObject& object = AddStepSlot(lists, cat.stepName, full, fullLook, "");
  auto& step = object.AddComponent<game::CustomizeStep>();
  Ref<game::CustomizeStep> ref(step);
  step.charModel = shared.model;
  step.cameraList = shared.cameras;
  step.oriDefaultRotation = Quat(1, 0, 0, 0);  // the model's art faces the cameras unturned
  step.rotateBackSpeed = 2.5f;
  step.rotateSpeed = 140.0f;
  step.shoeList = shared.builder.boots;
  step.accessoryList = shared.builder.necklace;
  step.hairList = shared.hairs;
  step.waistBeltList = shared.waistBelts;
  step.hipBeltList = shared.hipBelts;
  // Row 2 is the dress, the only category that gets this extra component.
  if (i == 2) object.AddComponent<game::DressCustomize>();
  shared.runtime.custom.emplace_back(step);

  // AddStepSlot has just appended this step's UI, so it is the last child. Adding another slot in
  // between would pick the wrong one.
  Transform& ui = lists.ui->GetChild(lists.ui->childCount() - 1);
  AddTurnControls(ui, ref);
  GameObject& category = AddOverview(ui, ref, cat.label, cat.state);

  // The category's option sheet.
  const bool garment = int(cat.state) >= 1 && int(cat.state) <= 3;
  // A garment gets two groups, fabric then colour, and every other category gets one. The code
  // below relies on this when it reads built[0] and built[1].
  std::vector<OptionGroupLayout> groups;
  // Turns a member function taking an index into a button callback. The step is looked up on each
  // press, so the callback may outlive it.
  auto op = [ref](void (game::CustomizeStep::*fn)(int)) {
    return [ref, fn](int index) {
      if (auto* s = ref.get()) (s->*fn)(index);
    };
  };
  if (garment) {
    // The icon's index goes straight to ChangeMaterial, which is why the icons must line up with
    // materialList.
    groups.push_back({"Fabric", TextureIcons(), cat.state, true, false, 6, 132, op(&game::CustomizeStep::ChangeMaterial)});
    groups.push_back({"Colour", ColourIcons(), cat.state, true, true, 6, 110, op(&game::CustomizeStep::ChangeColorTexture)});
  } else if (cat.state == CustomizeStates::shoeState) {
    // The \"none\" icon takes button 0, so boot k is button k.
    std::vector<OptionIcon> icons{Icon(NoneIcon())};
    for (int k = 1; k <= kBootsCount; ++k) icons.push_back(Icon(BootIcon(k)));
    groups.push_back({"", icons, cat.state, false, false, 5, 150, op(&game::CustomizeStep::ShoeChange)});
  } else if (cat.state == CustomizeStates::accState) {
    std::vector<OptionIcon> icons{Icon(NoneIcon())};
    for (int k = 1; k <= kNecklaceCount; ++k) icons.push_back(Icon(NecklaceIcon(k)));
    groups.push_back({"", icons, cat.state, false, false, 4, 150, op(&game::CustomizeStep::AccessoriesChange)});
  } else if (cat.state == CustomizeStates::hairState) {
    // 0: the player's own character's hair; 1: the hair the model came with; then every style.
    std::vector<OptionIcon> icons;
    // The portrait functions are stored in the icons and called later, so they hold a Ref and cope
    // with a missing builder.
    Ref<game::CharacterBuilder> builder(shared.builder);
    icons.push_back({nullptr, [] {
                       // The saved character number is read when the portrait is made, not when
                       // the sheet is built. Clamping keeps a stale value usable: -1 becomes 0,
                       // and one past the end becomes the last character.
                       const CharacterLook look = LookOfCharacter(std::clamp(engine::Prefs::GetInt(game::keys::Icon, 0), 0, kCharacterCount - 1));
                       return std::static_pointer_cast<Texture>(
                           CharacterPortrait(look.head, look.skin, look.hair, Color(1.0f, 0.86f, 0.9f), 112));
                     },
                     false});
    icons.push_back({nullptr, [builder] {
                       const game::CharacterBuilder* b = builder.get();
                       // Types count from 1, so a value below 1 means nothing is set yet. The
                       // portrait then uses hair 3 with head 1 and skin 1, as it does when the
                       // builder is gone.
                       const int style = b && b->hairType >= 1 ? b->hairType : 3;
                       const int head = b && b->headType >= 1 ? b->headType : 1;
                       const int skin = b && b->skinType >= 1 ? b->skinType : 1;
                       return std::static_pointer_cast<Texture>(
                           CharacterPortrait(head, skin, style, Color(0.9f, 0.88f, 1.0f), 112));
                     },
                     false});
    // Two icons come first, so style k is button k + 1, while the shared hair list keeps the same
    // style in slot k. Style 1 is button 2 but slot 1; do not use one number as the other.
    for (int k = 1; k <= kHairCount; ++k)
      icons.push_back({nullptr, [builder, k] {
                         // Head and skin are read here so that each style is shown on the model's
                         // own face at the time the picture is made.
                         const game::CharacterBuilder* b = builder.get();
                         const int head = b && b->headType >= 1 ? b->headType : 1;
                         const int skin = b && b->skinType >= 1 ? b->skinType : 1;
                         return std::static_pointer_cast<Texture>(
                             CharacterPortrait(head, skin, k, Color(0.86f, 0.96f, 0.92f), 112));
                       },
                       false});
    groups.push_back({"", icons, cat.state, false, false, 5, 150, op(&game::CustomizeStep::HairChange)});
  } else {
    // Both belt categories share this branch, and the flag picks the count, the icons and the
    // callback together.
    const bool waist = cat.state == CustomizeStates::waistBeltState;
    std::vector<OptionIcon> icons{Icon(NoneIcon())};
    for (int k = 1; k <= (waist ? kWaistBeltCount : kHipBeltCount); ++k)
      icons.push_back(Icon(waist ? WaistBeltIcon(k) : HipBeltIcon(k)));
    groups.push_back({"", icons, cat.state, false, false, 5, 150,
                      op(waist ? &game::CustomizeStep::WaistBeltChange : &game::CustomizeStep::HipBeltChange)});
  }
  // The sheet's height is worked out before it is built: 130 for everything outside the groups,
  // plus each group's share.
  float height = 130.0f;
  for (const OptionGroupLayout& g : groups) {
    // Rounds the row count up: 12 icons in 6 columns give (12 + 5) / 6 = 2 rows, and 13 give 3. A
    // titled fabric group with 12 icons of size 132 then adds 56 + 2 * 146 + 12 = 360.
    const int rows = (int(g.icons.size()) + g.columns - 1) / g.columns;
    height += (g.title.empty() ? 0.0f : 56.0f) + rows * (g.itemSize + 14.0f) + 12.0f;
  }
  OptionSheet sheet = BuildOptionSheet(ui, cat.label + std::string("Options"), height);
  // Starts hidden; the step reaches it through the tag's optionsSelector once the category button
  // is pressed.
  sheet.sheet->gameObject().SetActive(false);
  AddText(MakeRect("Heading", *sheet.sheet, {0.5f, 1.0f}, {0, -24}, {600, 88}), cat.label, 44, palette::ink,
          TextAnchor::MiddleCenter, true);
  Bind(*sheet.back, ref, [](game::CustomizeStep& s) { s.SelectionStateChange(true); });
  Bind(*sheet.done, ref, [](game::CustomizeStep& s) { s.nextStep(); });
  // Groups are stacked downwards with a gap of 12, the same 12 that the height sum counts per
  // group.
  float top = 0.0f;
  std::vector<GameObject*> built;
  for (const OptionGroupLayout& g : groups) {
    OptionGroupUi u = BuildOptionGroup(*sheet.body, top, g);
    top += u.height + 12.0f;
    built.push_back(u.group);
  }
  // built[0] is there for every category, because each branch above adds at least one group.
  auto& restore = built[0]->AddComponent<game::AutoToggle>();
  restore.clothing = cat.clothing;
  // Only garments have a second group, so built[1] must not be read for the others.
  if (garment) restore.colorObject = *built[1];

  auto& tag = category.AddComponent<game::CustomStateTag>();
  tag.thisState = int(cat.state);
  tag.optionsSelector = sheet.sheet->gameObject();
  // The tag is captured as a Ref too: the click changes state only while both the step and the tag
  // still exist.
  category.GetComponent<Button>()->onClick.AddListener([ref, tagRef = Ref<game::CustomStateTag>(tag)] {
    if (auto* s = ref.get())
      if (auto* t = tagRef.get()) s->ChangeState(*t);
  });

  // Hands the finished groups to the step's fields for this category and the category button to
  // the level manager. The three garments also add their tag to the manager's lists, which is how
  // the tag later gets the spawned garment as its target.
  switch (cat.state) {
    case CustomizeStates::topState:
      step.topTex = *built[0], step.topCol = *built[1];
      shared.runtime.customTop.emplace_back(tag);
      shared.runtime.topBar = category;
      object.AddComponent<game::TopStart>().customTag = tag;
      break;
    case CustomizeStates::bottomState:
      step.botTex = *built[0], step.botCol = *built[1];
      shared.runtime.customBottom.emplace_back(tag);
      shared.runtime.bottomBar = category;
      object.AddComponent<game::BottomStart>().customTag = tag;
      break;
    case CustomizeStates::dressState:
      step.dresTex = *built[0], step.dressCol = *built[1];
      shared.runtime.customDress.emplace_back(tag);
      shared.runtime.DressBar = category;
      object.AddComponent<game::DressStart>().customTag = tag;
      break;
    case CustomizeStates::shoeState: step.shoe = *built[0], shared.runtime.ShoeBar = category; break;
    case CustomizeStates::accState: step.acce = *built[0], shared.runtime.AcceBar = category; break;
    case CustomizeStates::hairState: step.hair = *built[0], shared.runtime.HairBar = category; break;
    case CustomizeStates::waistBeltState:
      step.waist = *built[0], shared.runtime.WaistBar = category;
      object.AddComponent<game::BeltStart>();
      break;
    case CustomizeStates::hipBeltState:
      step.hip = *built[0], shared.runtime.HipBar = category;
      object.AddComponent<game::BeltStart>();
      break;
    default: step.hip = *built[0], shared.runtime.HipBar = category; break;
  }
  // Garments received their own start component in the switch; worn items share this one, with the
  // same tag.
  if (!garment) object.AddComponent<game::CustomStart>().customTag = tag;
  if (cat.state == CustomizeStates::waistBeltState || cat.state == CustomizeStates::hipBeltState)
    object.AddComponent<game::BeltStart>();
  if (garment) {
    // Each garment step gets its own copies of the templates, so recolouring the top's cotton
    // leaves the dress's cotton alone.
    step.materialList = TextureOptions();
    // The colour lists share one swatch order, so an index picked in one is valid in the others.
    step.colorTextures = ColourTextures("Cotton");
    step.dantelleColorTextures = ColourTextures("Dantelle");
    step.organzaColorTextures = ColourTextures("Organza");
    step.glitterColorTextures = ColourTextures("Glitter");
    for (const auto& p : PatternTextures()) step.patternTextures.push_back(p);
  }
  step.noAdsCanvas = NoAdsTemplate();
}

// One single-garment restyle step (the top's or the bottom's): a category button that opens a
// sheet of fabrics and colours, the turning controls and Next. Its option lists are held by the
// sheet's selectors, as the buttons are laid out from them.
game::SingleGarmentCustomize& AddRestyleStep(bool top, game::LevelManager& runtime, Transform& model,
                                             const StepLists& lists, const Vec3& full, const Vec3& fullLook) {
  const CustomizeStates state = top ? CustomizeStates::topState : CustomizeStates::bottomState;
  const char* label = top ? "Top" : "Bottom";
  GameObject& object = AddStepSlot(lists, top ? "TopRestyle" : "BottomRestyle", full, fullLook, "");
  // The cast gives both branches the common base type; two different derived references could not
  // meet in one conditional expression.
  game::SingleGarmentCustomize& step = top ? static_cast<game::SingleGarmentCustomize&>(object.AddComponent<game::TopCustomize>())
                                           : object.AddComponent<game::BottomCustomize>();
  Ref<game::SingleGarmentCustomize> ref(step);
  step.charModel = model;
  step.rotateSpeed = 140.0f;
  // As in AddStep, the last UI child belongs to the slot added just above.
  Transform& ui = lists.ui->GetChild(lists.ui->childCount() - 1);
  step.customizeUI = ui;

  AddTurnControls(ui, ref);
  GameObject& category = AddOverview(ui, ref, label, state);

  // The counterpart of op in AddStep, for the single-garment step's member functions.
  auto chosen = [ref](void (game::SingleGarmentCustomize::*fn)(int)) {
    return [ref, fn](int index) {
      if (auto* s = ref.get()) (s->*fn)(index);
    };
  };
  const std::vector<OptionGroupLayout> groups{
      {"Fabric", TextureIcons(), state, true, false, 6, 132, chosen(&game::SingleGarmentCustomize::ChangeMaterial)},
      {"Colour", ColourIcons(), state, true, true, 6, 110, chosen(&game::SingleGarmentCustomize::ChangeColorTexture)}};
  float height = 130.0f;
  for (const OptionGroupLayout& g : groups) {
    // The same rounding up as in AddStep. Both groups have titles here, so the 56 is added without
    // a test.
    const int rows = (int(g.icons.size()) + g.columns - 1) / g.columns;
    height += 56.0f + rows * (g.itemSize + 14.0f) + 12.0f;
  }
  OptionSheet sheet = BuildOptionSheet(ui, std::string(label) + "RestyleOptions", height);
  sheet.sheet->gameObject().SetActive(false);
  AddText(MakeRect("Heading", *sheet.sheet, {0.5f, 1.0f}, {0, -24}, {600, 88}), std::string("Restyle the ") + (top ? "top" : "bottom"),
          44, palette::ink, TextAnchor::MiddleCenter, true);
  Bind(*sheet.back, ref, [](game::SingleGarmentCustomize& s) { s.SelectionStateChange(true); });
  Bind(*sheet.done, ref, [](game::SingleGarmentCustomize& s) { s.nextStep(); });
  const OptionGroupUi fabrics = BuildOptionGroup(*sheet.body, 0.0f, groups[0]);
  // The colours start below the fabrics, using the height the first group really took plus the gap
  // of 12.
  const OptionGroupUi colours = BuildOptionGroup(*sheet.body, fabrics.height + 12.0f, groups[1]);

  // The tag type differs for top and bottom, and the rest of the function works through the base
  // class. The cast is needed for the same reason as with the step above.
  game::CustomStateTag& tag = top ? static_cast<game::CustomStateTag&>(category.AddComponent<game::TopCustomStateTag>())
                                  : category.AddComponent<game::ButtomCustomStateTag>();
  tag.thisState = int(state);
  tag.optionsSelector = sheet.sheet->gameObject();
  category.GetComponent<Button>()->onClick.AddListener([ref, tagRef = Ref<game::CustomStateTag>(tag)] {
    if (auto* s = ref.get())
      if (auto* t = tagRef.get()) s->ChangeState(*t);
  });
  // The game manager points the tag at the level's top or bottom garment when it spawns.
  (top ? runtime.customTop : runtime.customBottom).emplace_back(tag);
  if (top) object.AddComponent<game::TopStart>().customTag = tag;
  else object.AddComponent<game::BottomStart>().customTag = tag;

  // The selector sits on the fabric group and has the step and tag it serves, so a choice made
  // there can reach both.
  auto& textures = fabrics.group->AddComponent<game::TextureSelector>();
  textures.materialList = TextureOptions();
  textures.stepRef = step;
  textures.headerParent = tag;
  auto& swatches = colours.group->AddComponent<game::ColorSelector>();
  // The cached lists hold the general texture type and the selector wants Texture2D. Tinted makes
  // nothing else, so the casts succeed and the swatch order is kept.
  for (const auto& t : ColourTextures("Cotton")) swatches.colorTextures.push_back(std::dynamic_pointer_cast<Texture2D>(t));
  for (const auto& t : ColourTextures("Dantelle")) swatches.dantelleColorTextures.push_back(std::dynamic_pointer_cast<Texture2D>(t));
  for (const auto& t : ColourTextures("Glitter")) swatches.glitterColorTextures.push_back(std::dynamic_pointer_cast<Texture2D>(t));
  swatches.stepRef = step;
  // This copies the handles, not the materials: step and selector edit and see the same templates.
  step.materialList = textures.materialList;
  step.colorTextures.assign(swatches.colorTextures.begin(), swatches.colorTextures.end());
  step.dantelleColorTextures.assign(swatches.dantelleColorTextures.begin(), swatches.dantelleColorTextures.end());
  step.glitterColorTextures.assign(swatches.glitterColorTextures.begin(), swatches.glitterColorTextures.end());
  // The organza colours are given to the step alone; the swatch selector gets the other three
  // lists.
  step.organzaColorTextures = ColourTextures("Organza");

  // A level whose entry leaves the top (or bottom) customization off gets no target from the
  // game manager; the step then works on the garment in its slot.
  Ref<game::CustomStateTag> tagRef(tag);
  step.onStepStarted.push_back([tagRef, top] {
    game::CustomStateTag* t = tagRef.get();
    game::GameManager* gm = game::GameManager::instance.get();
    // A target already set by the game manager wins, and without a tag or a manager there is
    // nothing to do.
    if (!t || t->modelTarget || !gm) return;
    // Slot 0 is the top and slot 1 the bottom. The size test covers a level with fewer garments,
    // where the tag simply stays without a target.
    const size_t slot = top ? 0 : 1;
    if (slot < gm->clothes.size())
      if (GameObject* g = gm->clothes[slot].get()) t->modelTarget = g->transform();
  });
  // Records the final choice as material name and colour index, such as \"Silk 4\". If no material
  // is set when the step ends, the field is not written.
  step.onStepEnded.push_back([ref, top] {
    if (game::SingleGarmentCustomize* s = ref.get(); s && s->currentMaterial)
      game::PlayJournal::SetField(top ? "restyledTop" : "restyledBottom",
                                  s->currentMaterial->name + " " + std::to_string(s->currentColorIndex));
  });
  return step;
}

}  // namespace

void AddStylingSteps(GameObject& root, const StepLists& lists, game::LevelManager& runtime, Transform& model,
                     game::CharacterBuilder& builder, Vec3 full, Vec3 fullLook) {
  // The belt and hair lists start empty and are filled below. All of that must happen before the
  // loop that adds the steps, because each step takes its copy then.
  Shared shared{runtime, builder, model, StylingCameras(root.transform()), {}, {}, {}};
  AddStylingBelts(model, shared.waistBelts, shared.hipBelts);
  // Hair: element 0 is the model's own (handed over when she is built), k the style k, and from
  // 56 on the hair of each playable character.
  shared.hairs.resize(size_t(kHairSlotsBeforeCharacters + kCharacterCount));
  // The builder's list counts from 0 and the slots from 1, so style 1 comes from hairs[0]. The
  // second bound covers a builder with fewer styles than kHairCount; the slots left over stay
  // empty.
  for (int k = 1; k <= kHairCount && k <= int(builder.hairs.size()); ++k) shared.hairs[size_t(k)] = builder.hairs[size_t(k - 1)];
  for (int c = 0; c < kCharacterCount; ++c) {
    const int style = LookOfCharacter(c).hair;
    // A character whose style is outside the builder's list leaves its slot empty. Otherwise
    // character 2 with style 5 puts hairs[4] into slot 58.
    if (style >= 1 && style <= int(builder.hairs.size()))
      shared.hairs[size_t(kHairSlotsBeforeCharacters + c)] = builder.hairs[size_t(style - 1)];
  }
  // The count must match the number of rows in kCategories.
  for (int i = 0; i < 8; ++i) AddStep(i, shared, lists, full, fullLook);
}

// Registers both steps under the names the level manager finds them by. Unlike the eight steps
// above, they do not go into runtime.custom.
void AddRestyleSteps(const StepLists& lists, game::LevelManager& runtime, Transform& model, Vec3 full, Vec3 fullLook) {
  runtime.RegisterHandsOn("restyleTop", AddRestyleStep(true, runtime, model, lists, full, fullLook));
  runtime.RegisterHandsOn("restyleBottom", AddRestyleStep(false, runtime, model, lists, full, fullLook));
}

}  // namespace content

namespace content {

// These functions give other screens access to the file's private helpers, so an option index
// means the same item everywhere. Each call returns new templates that the caller may edit.
game::CustomizeStep::Materials StylingTextureOptions() { return TextureOptions(); }
std::vector<OptionIcon> StylingTextureIcons() { return TextureIcons(); }
// Returns the cached list itself, which lasts as long as the program; the caller must copy it to
// change it.
const game::CustomizeStep::Textures& StylingColourTextures() { return ColourTextures("Cotton"); }
std::vector<OptionIcon> StylingColourIcons() { return ColourIcons(); }

// Entries are appended, so both lists must come in empty for index 0 to be \"none\" and index k to
// be belt k.
void AddStylingBelts(Transform& model, game::CustomizeStep::Objects& waistBelts, game::CustomizeStep::Objects& hipBelts) {
  waistBelts.emplace_back(Worn("WaistBeltNone", model, nullptr));
  for (int k = 1; k <= kWaistBeltCount; ++k)
    waistBelts.emplace_back(Worn("WaistBelt" + std::to_string(k), model, WaistBeltMesh(k)));
  hipBelts.emplace_back(Worn("HipBeltNone", model, nullptr));
  for (int k = 1; k <= kHipBeltCount; ++k) hipBelts.emplace_back(Worn("HipBelt" + std::to_string(k), model, HipBeltMesh(k)));
}

// The four colour lists are replaced but the patterns are appended, so call this once per step; a
// second call would list every pattern twice.
void AddStylingColourFamilies(game::CustomizeStep& step) {
  step.colorTextures = ColourTextures("Cotton");
  step.dantelleColorTextures = ColourTextures("Dantelle");
  step.organzaColorTextures = ColourTextures("Organza");
  step.glitterColorTextures = ColourTextures("Glitter");
  for (const auto& p : PatternTextures()) step.patternTextures.push_back(p);
}

}  // namespace content
