/*
 * Builds the whole shop as one template: a dressed model, the components that change its look, and
 * a row of tabs that each have a camera and a sheet of items. ShopTemplate creates the model and
 * the shared components first, then BuildTab adds the tabs, which plug into them. A tap on an item
 * goes through Preview to change the model, then updates the purchase state and tells the buy
 * button which index it sells. The buy button picks its purchase call by the tab's kind. Listeners
 * hold Refs and test them before use.
 */
#include "content/ui/shop_ui.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/animations.h"
#include "content/art/belts.h"
#include "content/art/canvas.h"
#include "content/art/character_parts.h"
#include "content/art/social_art.h"
#include "content/templates/photo_steps.h"
#include "content/templates/styling_options.h"
#include "content/templates/templates.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/customize_panels.h"
#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprites.h"
#include "engine/ui/toggle_group.h"
#include "game/character/character_builder.h"
#include "game/character/player_character.h"
#include "game/character/character_clothe.h"
#include "game/economy/buy_button.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/item_purchase.h"
#include "game/economy/price_tag_random_num.h"
#include "game/economy/shop_canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/social/photo_mode.h"
#include "game/styling/bottom_and_top.h"
#include "game/styling/customize_step.h"
#include "game/styling/group_selector.h"
#include "game/styling/option_button.h"

namespace content {

using namespace engine;
using namespace content::ui;
using game::CustomizeStates;

namespace {

// Start of the per-character slots in the styling hair list: character 3 is at slot 59. Slots 1 to
// kHairCount hold the styles, so kHairCount must stay below this number.
constexpr int kHairSlotsBeforeCharacters = 56;
// The sheet along the bottom: clear of the banner, with the tab bar right above it.
constexpr float kBanner = 120.0f;
// Measured from the top of the banner, so the sheet ends 120 + 500 = 620 above the screen's
// bottom. BuildTab makes the sheet 650 high and sinks it by 30, which gives the same top edge and
// leaves no gap at the bottom.
constexpr float kSheetHeight = 500.0f;
constexpr float kTabBarHeight = 170.0f;

// Finer than CustomizeStates: fabric and colour share topState, and pose and backdrop share
// selectionState, so code that must tell those tabs apart has to use the kind.
enum class Kind { hair, acc, shoe, waist, hip, fabric, colour, pose, backdrop };

// One row for each tab, in bar order. Position and target are relative to the ShopCameras object,
// not to the world.
struct TabInfo {
  const char* label;
  Kind kind;
  CustomizeStates state;
  Vec3 cameraPosition, lookAt;
};
// Each camera aims below what it frames: the sheet and the tabs cover the lower part of the
// screen, so the item sits in the upper half.
const TabInfo kTabs[kShopTabCount] = {
    {"Hair", Kind::hair, CustomizeStates::hairState, {0, 1.62f, -1.55f}, {0, 1.22f, 0}},
    {"Jewels", Kind::acc, CustomizeStates::accState, {0, 1.42f, -1.45f}, {0, 1.02f, 0}},
    {"Shoes", Kind::shoe, CustomizeStates::shoeState, {0, 0.55f, -1.75f}, {0, -0.05f, 0}},
    {"Waist", Kind::waist, CustomizeStates::waistBeltState, {0, 1.1f, -1.7f}, {0, 0.66f, 0}},
    {"Hip", Kind::hip, CustomizeStates::hipBeltState, {0, 1.0f, -1.7f}, {0, 0.56f, 0}},
    {"Fabric", Kind::fabric, CustomizeStates::topState, {0, 1.25f, -2.6f}, {0, 0.68f, 0}},
    {"Colour", Kind::colour, CustomizeStates::topState, {0, 1.25f, -2.6f}, {0, 0.68f, 0}},
    {"Pose", Kind::pose, CustomizeStates::selectionState, {0, 1.3f, -3.9f}, {0, 0.3f, 0}},
    {"Scene", Kind::backdrop, CustomizeStates::selectionState, {0, 1.3f, -3.9f}, {0, 0.3f, 0}},
};

// An option with a ready picture. The empty second slot takes a function that makes a texture,
// which is what HairIcons uses instead.
OptionIcon Icon(std::shared_ptr<Sprite> sprite) { return OptionIcon{std::move(sprite), nullptr, false}; }

// Draws a new sprite on each call; callers that need it again keep the result.
std::shared_ptr<Sprite> Pictogram(const std::function<void(Canvas&)>& draw) {
  Canvas c(128, 128);
  draw(c);
  return c.ToSprite();
}

// Has no default case, as each kind is listed; the hanger at the end is reached only by a value
// outside the enum. The backdrop icon needs at least three previews.
std::shared_ptr<Sprite> TabIcon(Kind kind) {
  switch (kind) {
    case Kind::hair: return CategoryIcon(CustomizeStates::hairState);
    case Kind::acc: return CategoryIcon(CustomizeStates::accState);
    case Kind::shoe: return CategoryIcon(CustomizeStates::shoeState);
    case Kind::waist: return CategoryIcon(CustomizeStates::waistBeltState);
    case Kind::hip: return CategoryIcon(CustomizeStates::hipBeltState);
    case Kind::fabric: return CategoryIcon(CustomizeStates::topState);
    case Kind::colour: {
      // Kept in a static, so the dots are drawn once and not again for each shop that is built.
      static auto s = Pictogram([](Canvas& c) {
        const Color dots[4] = {palette::pink, palette::mint, Color(1.0f, 0.82f, 0.3f), palette::iconLilac};
        const Vec2 at[4] = {{44, 84}, {84, 84}, {44, 44}, {84, 44}};
        // The white disc goes down first and the smaller coloured one over it, which leaves a rim
        // 6 wide. The other order would hide the colour.
        for (int i = 0; i < 4; ++i) c.FillCircle(at[i], 22, Color::white()), c.FillCircle(at[i], 16, dots[i]);
      });
      return s;
    }
    case Kind::pose: return PoseIcon(1);
    case Kind::backdrop: return BackdropPreviews()[2];
  }
  return HangerIcon();
}

// The marker a chosen locked item's badge shows: a bright pill behind the price, or for an ad
// item the video badge in the shop's accent colour.
std::shared_ptr<Sprite> SelectLockedSprite() {
  // Drawn once and shared by the markers of all the tabs.
  static auto s = [] {
    Canvas c(120, 48);
    c.FillRoundedRect({0, 0}, {120, 48}, 24, Color(1.0f, 0.8f, 0.25f, 1.0f));
    return c.ToSprite("SelectLocked");
  }();
  return s;
}
std::shared_ptr<Sprite> SelectRewardSprite() {
  static auto s = [] {
    Canvas c(120, 48);
    c.FillRoundedRect({0, 0}, {120, 48}, 24, palette::iconLilac);
    c.FillPolygon(std::array<Vec2, 3>{Vec2{50, 12}, Vec2{50, 36}, Vec2{78, 24}}, Color::white());
    return c.ToSprite("SelectReward");
  }();
  return s;
}

// Reduces a texture to one colour: the sample at its middle times the tint, fully opaque. A null
// texture, or one that is not a Texture2D, counts as white, so the tint alone remains. A sample of
// 0.5 grey with tint (1, 0.5, 0) gives (0.5, 0.25, 0).
Color Swatch(const std::shared_ptr<Texture>& texture, Color tint) {
  auto* t = dynamic_cast<Texture2D*>(texture.get());
  const Color c = t ? t->GetPixelBilinear(0.5f, 0.5f) : Color::white();
  return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f);
}

// Returns the index of the option whose swatch is closest in RGB. Squared distance is enough for
// comparing. For own colour (0.9, 0.2, 0.2), pure red scores 0.01 + 0.04 + 0.04 = 0.09 and white
// scores 1.29, so red wins. A null material or an empty option list gives 0.
int NearestColour(const std::shared_ptr<Material>& material) {
  if (!material) return 0;
  const Color own = Swatch(material->mainTexture(), material->color());
  const auto& options = StylingColourTextures();
  int best = 0;
  float bestDistance = 1e9f;
  for (int i = 0; i < int(options.size()); ++i) {
    const Color c = Swatch(options[size_t(i)], Color::white());
    const float d = (c.r - own.r) * (c.r - own.r) + (c.g - own.g) * (c.g - own.g) + (c.b - own.b) * (c.b - own.b);
    // Strictly less, so of two equally close options the lower index is kept.
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// Each icon is a function that makes its portrait when called, so it uses the builder's head and
// skin of that moment. The list starts with the saved character, then the present look, then the
// styles, which puts style k at entry k + 1.
std::vector<OptionIcon> HairIcons(Ref<game::CharacterBuilder> builder) {
  auto portrait = [builder](int style, Color background) {
    return [builder, style, background] {
      const game::CharacterBuilder* b = builder.get();
      // Types count from 1. A missing builder or an unset type falls back to 1, so the portrait
      // always gets a usable number.
      const int head = b && b->headType >= 1 ? b->headType : 1;
      const int skin = b && b->skinType >= 1 ? b->skinType : 1;
      // A style above 0 is shown as it is. Style 0 stands for the hair the builder has now, or
      // style 3 if it has none.
      const int shown = style > 0 ? style : b && b->hairType >= 1 ? b->hairType : 3;
      return std::static_pointer_cast<Texture>(CharacterPortrait(head, skin, shown, background, 112));
    };
  };
  std::vector<OptionIcon> icons;
  icons.push_back({nullptr, [] {
                     // The saved number is clamped to the known characters, so a stored -1 is read
                     // as 0; a missing key gives 0 as well.
                     const CharacterLook look =
                         LookOfCharacter(std::clamp(Prefs::GetInt(game::keys::Icon, 0), 0, kCharacterCount - 1));
                     return std::static_pointer_cast<Texture>(
                         CharacterPortrait(look.head, look.skin, look.hair, Color(1.0f, 0.86f, 0.9f), 112));
                   },
                   false});
  icons.push_back({nullptr, portrait(0, Color(0.9f, 0.88f, 1.0f)), false});
  for (int k = 1; k <= kHairCount; ++k) icons.push_back({nullptr, portrait(k, Color(0.86f, 0.96f, 0.92f)), false});
  return icons;
}

// The builder matters only for hair. Jewels, shoes and belts open with an empty choice, so entry 0
// is "none" and entry k is item k. Poses and backdrops have no such entry and count from 0.
std::vector<OptionIcon> IconsOf(Kind kind, Ref<game::CharacterBuilder> builder) {
  std::vector<OptionIcon> icons;
  switch (kind) {
    case Kind::hair: return HairIcons(builder);
    case Kind::acc:
      icons.push_back(Icon(NoneIcon()));
      for (int k = 1; k <= kNecklaceCount; ++k) icons.push_back(Icon(NecklaceIcon(k)));
      break;
    case Kind::shoe:
      icons.push_back(Icon(NoneIcon()));
      for (int k = 1; k <= kBootsCount; ++k) icons.push_back(Icon(BootIcon(k)));
      break;
    case Kind::waist:
      icons.push_back(Icon(NoneIcon()));
      for (int k = 1; k <= kWaistBeltCount; ++k) icons.push_back(Icon(WaistBeltIcon(k)));
      break;
    case Kind::hip:
      icons.push_back(Icon(NoneIcon()));
      for (int k = 1; k <= kHipBeltCount; ++k) icons.push_back(Icon(HipBeltIcon(k)));
      break;
    case Kind::fabric: return StylingTextureIcons();
    case Kind::colour: return StylingColourIcons();
    case Kind::pose:
      for (int k = 0; k < kPoseCount; ++k) icons.push_back(Icon(PoseIcon(k)));
      break;
    case Kind::backdrop:
      for (int k = 0; k < kBackdropCount; ++k) icons.push_back(Icon(BackdropPreviews()[size_t(k)]));
      break;
  }
  return icons;
}

// The buy button: child 0 the money label (with the price), child 1 the ad label.
GameObject& BuildBuyButton(Transform& sheet) {
  RectTransform& buy = MakeRect("Buy", sheet, {1.0f, 1.0f}, {-36, -26}, {300, 92});
  // The order of creation fixes the child indexes, so keep the money label ahead of the ad label.
  RectTransform& money = MakeStretched("Money", buy);
  AddImage(money, Sprites::RoundedRect(46), palette::pink);
  AddText(MakeStretched("Label", money), "Buy", 40, Color::white(), TextAnchor::MiddleCenter, true);
  RectTransform& ad = MakeStretched("Ad", buy);
  AddImage(ad, Sprites::RoundedRect(46), palette::iconLilac);
  AddImage(MakeRect("Play", ad, {0.0f, 0.5f}, {24, 0}, {70, 30}), AdBadge(), Color::white()).raycastTarget = false;
  AddText(MakeRect("Label", ad, {0.5f, 0.5f}, {30, 0}, {200, 80}), "Watch", 40, Color::white(), TextAnchor::MiddleCenter,
          true);
  // The money label is the one that shows first; the two cover the same area.
  ad.gameObject().SetActive(false);
  // The whole button takes the tap whichever label shows.
  AddImage(buy, nullptr, Color(1, 1, 1, 0));
  buy.gameObject().AddComponent<Button>();
  buy.gameObject().SetActive(false);
  return buy.gameObject();
}

// Has the same place and size as the buy button, so that one can stand in the other's spot. Both
// start hidden.
GameObject& BuildOwnedLabel(Transform& sheet) {
  RectTransform& owned = MakeRect("Owned", sheet, {1.0f, 1.0f}, {-36, -26}, {300, 92});
  AddImage(owned, Sprites::RoundedRect(46), palette::mint);
  AddText(MakeStretched("Label", owned), "Owned", 40, Color::white(), TextAnchor::MiddleCenter, true);
  owned.gameObject().SetActive(false);
  return owned.gameObject();
}

// Each lock badge gets the selection marker as its third child, hidden until chosen.
void AddSelectionMarkers(GameObject& group) {
  // Walks the option items and reaches the badge as the first child of each item's second child.
  for (int i = 0; i < group.transform().childCount(); ++i) {
    Transform& item = group.transform().GetChild(i);
    // An item without that structure has no badge. Skipping it also keeps the GetChild calls below
    // within range.
    if (item.childCount() < 2 || item.GetChild(1).childCount() < 1) continue;
    Transform& badge = item.GetChild(1).GetChild(0);
    RectTransform& marker = MakeStretched("CheckSelect", badge);
    // Starts with the priced look; BuildTab gives ItemPurchase both marker sprites.
    AddImage(marker, SelectLockedSprite(), Color::white()).raycastTarget = false;
    marker.gameObject().SetActive(false);
  }
}

// A bundle of references for BuildTab. It is a local of the template's build function, so
// listeners must not capture it; they take Refs to the components instead.
struct Shop {
  game::ShopCanvas& canvas;
  game::CustomizeStep& styling;
  game::BottomAndTop& editor;
  game::PhotoMode& photo;
};

// What a tap on an item tries on the model.
void Preview(Kind kind, int index) {
  // The shop is looked up on each call, because the callbacks carry only a kind and an index. If
  // the shop or the component it needs is gone, nothing happens. Ownership is not checked here, so
  // locked items can be tried on too.
  game::ShopCanvas* shop = game::ShopCanvas::instance.get();
  if (!shop) return;
  game::CustomizeStep* step = shop->customizeStep.get();
  game::GameManager* gm = game::GameManager::instance.get();
  switch (kind) {
    case Kind::hair:
      if (step) step->HairChange(index);
      break;
    case Kind::acc:
      if (step) step->AccessoriesChange(index);
      break;
    case Kind::shoe:
      if (step) step->ShoeChange(index);
      break;
    case Kind::waist:
      if (step) step->WaistBeltChange(index);
      break;
    case Kind::hip:
      if (step) step->HipBeltChange(index);
      break;
    case Kind::fabric:
      if (auto* editor = shop->bottomAndTop.get()) editor->ChangeTexture(index);
      break;
    case Kind::colour:
      if (auto* editor = shop->bottomAndTop.get()) editor->ChangeColor(index);
      break;
    case Kind::pose:
    case Kind::backdrop:
      if (game::PhotoMode* photo = shop->photoMode.get()) {
        // A try-on, shown at once: no offer and no payment from the photo shoot's own rules.
        if (gm) gm->isChanging = true;
        if (kind == Kind::pose) {
          photo->SetPose(index);
          // The next tab change brings her back to the idle once the pose has been seen a while.
          shop->StartCoroutine(shop->delayTriggerTrue());
        } else {
          photo->SetBackdrop(index);
        }
      }
      break;
  }
}

// Appends one entry each to barSelection, camera and itemPanel. The tab's number is its position
// in all three, so call this once per tab in rising order.
void BuildTab(int i, Shop& shop, Transform& bar, Transform& canvas, Transform& cameras,
              Ref<game::CharacterBuilder> builder, const Template& noAds) {
  const TabInfo& info = kTabs[i];
  Ref<game::ShopCanvas> shopRef(shop.canvas);

  // The tab button: child 0 the icon disc, child 1 the highlight, then the label.
  RectTransform& tab = MakeRect(std::string(kShopTabNames[i]) + "Tab", bar, {0.5f, 0.5f}, {0, 0}, {110, 150});
  // An invisible image that makes the full 110 by 150 area tappable; the disc, picture and
  // highlight ignore hits.
  AddImage(tab, nullptr, Color(1, 1, 1, 0));
  RectTransform& disc = MakeRect("Icon", tab, {0.5f, 1.0f}, {0, 0}, {104, 104});
  AddImage(disc, Sprites::Circle(128), palette::lilac).raycastTarget = false;
  AddImage(MakeRect("Picture", disc, {0.5f, 0.5f}, {0, 0}, {68, 68}), TabIcon(info.kind), Color::white()).raycastTarget =
      false;
  // Stands out 6 on each side of the 104 wide disc: 116 across, and raised by 6 at the top.
  RectTransform& highlight = MakeRect("Highlight", tab, {0.5f, 1.0f}, {0, 6}, {116, 116});
  AddImage(highlight, Sprites::RoundedOutline(58, 7), palette::pink).raycastTarget = false;
  highlight.gameObject().SetActive(false);
  AddText(MakeRect("Label", tab, {0.5f, 0.0f}, {0, 0}, {118, 40}), info.label, 24, palette::ink,
          TextAnchor::MiddleCenter, true);
  // The index is captured by value, so each button keeps its own tab number after the loop has
  // moved on.
  tab.gameObject().AddComponent<Button>().onClick.AddListener([shopRef, i] {
    if (game::ShopCanvas* s = shopRef.get()) s->SelectItemPanelType(i);
  });
  shop.canvas.barSelection.emplace_back(tab.gameObject());

  // The tab's camera.
  GameObject& cam = GameObject::Create(std::string(kShopTabNames[i]) + "Camera", &cameras);
  // The position has to be set before LookAt, which aims from where the camera stands.
  cam.transform().localPosition = info.cameraPosition;
  // The target is converted to world space, so the framing holds if the shop's root is moved.
  cam.transform().LookAt(cameras.TransformPoint(info.lookAt));
  // All tab cameras have the same priority, so this number does not choose between them.
  cam.AddComponent<VirtualCamera>().priority = 20;
  shop.canvas.camera.emplace_back(cam);

  // The tab's sheet.
  RectTransform& sheet = MakeRect(std::string(kShopTabNames[i]) + "Panel", canvas, {0.5f, 0.0f}, {0, -30},
                                  {1080, kSheetHeight + 30 + kBanner});
  AddImage(MakeRect("Shadow", sheet, {0.5f, 1.0f}, {0, 26}, {1080, 60}), Sprites::SoftGradient(),
           Color(0.3f, 0.1f, 0.3f, 0.12f))
      .raycastTarget = false;
  AddImage(sheet, Sprites::RoundedRect(56), palette::cream);
  AddText(MakeRect("Heading", sheet, {0.0f, 1.0f}, {48, -30}, {600, 84}), info.label, 48, palette::ink,
          TextAnchor::MiddleLeft, true);
  // Starts 136 below the sheet's top, under the heading and the buy button, and is 500 - 136 = 364
  // high. It therefore ends at the banner's top edge.
  RectTransform& body = MakeRect("Body", sheet, {0.5f, 1.0f}, {0, -136}, {1080, kSheetHeight - 136});
  GameObject& buy = BuildBuyButton(sheet);
  GameObject& owned = BuildOwnedLabel(sheet);

  const bool garment = info.kind == Kind::fabric || info.kind == Kind::colour;
  const bool photo = info.kind == Kind::pose || info.kind == Kind::backdrop;
  // Fabric and colour pass the same state, so the two flags below are what tells their options
  // apart.
  OptionGroupLayout layout;
  layout.icons = IconsOf(info.kind, builder);
  layout.state = info.state;
  layout.textureOrColor = garment;
  layout.colour = info.kind == Kind::colour;
  layout.columns = info.kind == Kind::hair ? 5 : 6;
  layout.itemSize = garment ? 132.0f : 150.0f;
  const Kind kind = info.kind;
  OptionGroupUi ui = BuildOptionGroup(body, 0.0f, layout);
  // Must follow BuildOptionGroup, since it adds to the badges made there.
  AddSelectionMarkers(*ui.group);
  if (photo)
    for (int k = 0; k < ui.group->transform().childCount(); ++k)
      if (auto* lock = ui.group->transform().GetChild(k).GetComponent<game::ItemLockedState>()) {
        // Pose and backdrop also share one state, so each lock is told which of the two it guards.
        lock->isThisPoseOrBackdrop = true;
        lock->isThisPose = info.kind == Kind::pose;
      }

  // The selector and the purchase logic sit on the group's root, while the BuyButton sits on the
  // button itself. The lines below tie them together.
  auto& selector = ui.root->AddComponent<game::GroupSelector>();
  auto& purchase = ui.root->AddComponent<game::ItemPurchase>();
  purchase.button = buy;
  purchase.ownedText = owned;
  purchase.toggleGroup = ui.group->GetComponent<ToggleGroup>();
  purchase.isBackdrop = info.kind == Kind::backdrop;
  purchase.selectLockedSprite = SelectLockedSprite();
  purchase.selectRewardSprite = SelectRewardSprite();
  auto& buyer = buy.AddComponent<game::BuyButton>();
  buyer.GroupSelector = selector;
  buyer.ownedText = owned;
  buyer.noAdsCanvas = noAds;
  // Runs the same preview as a tap, so the model wears the item reported as owned.
  buyer.onOwned = [kind](int index) { Preview(kind, index); };
  Ref<game::BuyButton> buyer2(buyer);
  Ref<game::ItemPurchase> purchase2(purchase);
  for (int k = 0; k < ui.group->transform().childCount(); ++k)
    if (auto* option = ui.group->transform().GetChild(k).GetComponent<game::OptionButton>())
      option->onChosen = [kind, buyer2, purchase2](int index) {
        // The model changes first, then the purchase state is brought up to date for this index.
        Preview(kind, index);
        if (game::ItemPurchase* p = purchase2.get()) {
          p->WhenClicked(index);
          p->ItemPurchaseStatusCheck(index);
        }
        // Stores the index for the buy button, so a later tap on it applies to the item chosen
        // last.
        if (game::BuyButton* b = buyer2.get()) b->AssignIndexReference(index);
      };
  // Garment and photo kinds have their own purchase calls; hair, jewels, shoes and both belts go
  // through BuyItem.
  buy.GetComponent<Button>()->onClick.AddListener([buyer2, kind] {
    game::BuyButton* b = buyer2.get();
    if (!b) return;
    switch (kind) {
      case Kind::fabric: b->BuyTexture(); break;
      case Kind::colour: b->BuyColor(); break;
      case Kind::pose: b->BuyPose(); break;
      case Kind::backdrop: b->BuyBackDrop(); break;
      default: b->BuyItem(); break;
    }
  });

  // PhotoMode was created before the tabs, so it gets its two item groups here, when they exist.
  switch (info.kind) {
    case Kind::pose: shop.photo.pose = ui.group->transform(); break;
    case Kind::backdrop: shop.photo.backdrop = ui.group->transform(); break;
    default: break;
  }
  // Sheets start hidden, and the list order makes the tab number find the right one.
  shop.canvas.itemPanel.emplace_back(sheet.gameObject());
  sheet.gameObject().SetActive(false);
}

}  // namespace

// Order matters inside: the model and its parts come first, then the components that refer to
// them, then ShopCanvas, and the tabs last, because they write into all of these.
Template ShopTemplate() {
  return Template{"Shop", [](GameObject& root) {
    game::GameManager* gm = game::GameManager::instance.get();

    // The player's character, turned by a drag and back to the front by the shop.
    GameObject& model = GameObject::Create("ShopModel", &root.transform());
    // The builder and clothes sit on the outer object, which is the one turned by a drag. The
    // animator is on the inner pose object, so turning and animation work on separate objects.
    auto& builder = model.AddComponent<game::CharacterBuilder>();
    auto& clothe = model.AddComponent<game::CharacterClothe>();
    GameObject& pose = GameObject::Create("ShopPose", &model.transform());
    auto& animator = pose.AddComponent<Animator>(CharacterController());
    BuildModelCharacter(pose.transform(), builder);
    // Found by name among the pose's direct children; a piece that is not found stays null in the
    // lists below.
    GameObject* top = nullptr;
    GameObject* bottom = nullptr;
    for (int i = 0; i < pose.transform().childCount(); ++i) {
      GameObject& g = pose.transform().GetChild(i).gameObject();
      if (g.name == "DefaultTop") top = &g;
      if (g.name == "DefaultBottom") bottom = &g;
    }
    // Every character wears the same two pieces here; element 0 the bottom, element 1 the top.
    for (int c = 0; c < kCharacterCount; ++c) clothe.clotheLists.push_back({{Ref<GameObject>(bottom), Ref<GameObject>(top)}});
    // Filled by the call below, then given to both the styling step and the shop.
    game::CustomizeStep::Objects waistBelts, hipBelts;
    AddStylingBelts(pose.transform(), waistBelts, hipBelts);
    GameObject& hanger = GameObject::Create("Hanger", &root.transform());

    // The shop's styling editor: the styling step's option changes on this model, in shop mode.
    GameObject& stylingObject = GameObject::Create("ShopStyling", &root.transform());
    auto& styling = stylingObject.AddComponent<game::CustomizeStep>();
    styling.charModel = model.transform();
    // The identity rotation, w first. ShopCanvas gets the same rest rotation and return speed
    // further down; change them in both places.
    styling.oriDefaultRotation = Quat(1, 0, 0, 0);
    styling.rotateBackSpeed = 2.5f;
    styling.shoeList = builder.boots;
    styling.accessoryList = builder.necklace;
    styling.waistBeltList = waistBelts;
    styling.hipBeltList = hipBelts;
    // Hair as the styling steps number it: 0 her own, k the style k, from 56 each character's.
    styling.hairList.resize(size_t(kHairSlotsBeforeCharacters + kCharacterCount));
    // The clamp keeps the lookup below in range. Styles count from 1 but the builder's list counts
    // from 0, so style 3 is hairs[2].
    const int ownStyle = std::clamp(game::PlayerCharacter::Hair(), 1, kHairCount);
    styling.hairList[0] = builder.hairs[size_t(ownStyle - 1)];
    // Slots after the last style and before 56 stay empty.
    for (int k = 1; k <= kHairCount; ++k) styling.hairList[size_t(k)] = builder.hairs[size_t(k - 1)];
    for (int c = 0; c < kCharacterCount; ++c) {
      // A character with hair 4 at index 2 fills slot 58 from hairs[3]. A style outside the known
      // range leaves its slot empty.
      const int style = LookOfCharacter(c).hair;
      if (style >= 1 && style <= kHairCount)
        styling.hairList[size_t(kHairSlotsBeforeCharacters + c)] = builder.hairs[size_t(style - 1)];
    }
    styling.materialList = StylingTextureOptions();
    AddStylingColourFamilies(styling);

    auto& editor = root.AddComponent<game::BottomAndTop>();
    editor.customizeStep = styling;
    editor.characterClothe = clothe;
    // A fabric tried on keeps the colour option closest to each piece's own.
    const int topColour = NearestColour(DefaultOutfit().topMaterial), bottomColour = NearestColour(DefaultOutfit().bottomMaterial);
    // One identical pair for each character, since they all wear the same two pieces here.
    for (int c = 0; c < kCharacterCount; ++c) editor.clotheColorList.push_back({{topColour, bottomColour}});

    GameObject& photoObject = GameObject::Create("ShopPhoto", &root.transform());
    auto& photo = photoObject.AddComponent<game::PhotoMode>();
    photo.modelAnim = animator;
    // Name i belongs to pose i, the index the pose tab passes to SetPose. The animator's
    // controller has to use the same names.
    for (int i = 0; i < kPoseCount; ++i) photo.poseTriggerNames.push_back("pose" + std::to_string(i));
    photo.backdropMaterials = BackdropMaterials();
    photo.noAdsCanvas = NoAdsTemplate();

    auto& shop = root.AddComponent<game::ShopCanvas>();
    shop.character = animator;
    // Without a game manager the shop is still built and the fader is left unset.
    if (gm) shop.fader = gm->fader;
    shop.hanger = hanger;
    shop.characterClothe = clothe;
    shop.CharacterBuilder = builder;
    shop.customizeStep = styling;
    shop.bottomAndTop = editor;
    shop.photoMode = photo;
    // Taken only after the loop above has filled the editor's list.
    shop.clotheColorList = editor.clotheColorList;
    shop.hair = builder.hairs;
    shop.acc = builder.necklace;
    shop.shoe = builder.boots;
    shop.waistBelt = waistBelts;
    shop.hipBelt = hipBelts;
    shop.model = model.transform();
    shop.rotateBackSpeed = 2.5f;
    shop.oriDefaultRotation = Quat(1, 0, 0, 0);  // the model's art faces the cameras unturned
    // Positions of these tabs in kTabs: hair 0, jewels 1, waist 3, hip 4. Reordering the table
    // means changing these numbers as well.
    shop.hairBarNum = 0, shop.accBarNum = 1, shop.waistBeltBarNum = 3, shop.hipBeltBarNum = 4;

    // Under the game's UI canvas: the menu bar and the no-ads panel made there show over it.
    engine::Canvas& canvas = MakeCanvas("ShopScreen", &root.transform(), -5);
    // Behind everything: a drag anywhere turns the model.
    RectTransform& surface = MakeStretched("TurnSurface", canvas.transform());
    // Fully transparent, yet it still receives the drags. As the first child of the canvas it lies
    // behind the controls added later, which get their touches first.
    AddImage(surface, nullptr, Color(1, 1, 1, 0.0f));
    Ref<game::CustomizeStep> stylingRef(styling);
    auto& drag = surface.gameObject().AddComponent<game::RotateHandle>();
    drag.onDrag = [stylingRef](const PointerEventData& e) {
      if (auto* s = stylingRef.get()) s->Rotate(e);
    };
    // Letting go ends the turn in the styling step, the same component that received the drag.
    drag.onRelease = [stylingRef] {
      if (auto* s = stylingRef.get()) s->StopRotation();
    };

    // The title between the menu bar's buttons, with a sale tag.
    RectTransform& title = MakeRect("Title", canvas.transform(), {0.5f, 1.0f}, {-90, -52}, {230, 110});
    AddText(title, "Shop", 76, palette::ink, TextAnchor::MiddleCenter, true);
    RectTransform& tag = MakeRect("PriceTag", canvas.transform(), {0.5f, 1.0f}, {100, -64}, {120, 72});
    tag.SetLocalEulerAngles({0.0f, 0.0f, -10.0f});
    AddImage(tag, Sprites::RoundedRect(30), palette::pink).raycastTarget = false;
    Text& price = AddText(MakeStretched("Price", tag), "$5", 44, Color::white(), TextAnchor::MiddleCenter, true);
    tag.gameObject().AddComponent<game::PriceTagRandomNum>().PriceTagText = price;

    RectTransform& back = MakeRect("BackButton", canvas.transform(), {0.0f, 1.0f}, {40, -190}, {220, 96});
    AddImage(back, Sprites::RoundedRect(48), Color::white());
    AddText(MakeRect("Label", back, {0.5f, 0.5f}, {14, 0}, {180, 90}), "Back", 42, palette::ink, TextAnchor::MiddleCenter,
            true);
    AddImage(MakeRect("Chevron", back, {0.0f, 0.5f}, {20, 0}, {40, 40}), Pictogram([](Canvas& c) {
               // Two strokes that meet at (40, 64) and form an arrow head pointing left.
               c.Line({82, 108}, {40, 64}, 16, palette::iconLilac);
               c.Line({40, 64}, {82, 20}, 16, palette::iconLilac);
             }),
             Color::white())
        .raycastTarget = false;
    Ref<game::ShopCanvas> shopRef(shop);
    back.gameObject().AddComponent<Button>().onClick.AddListener([shopRef] {
      if (game::ShopCanvas* s = shopRef.get()) s->LeaveShop();
    });

    // Starts at 500 + 120 + 8 = 628, which is 8 above the top edge of the sheets.
    RectTransform& bar = MakeRect("Tabs", canvas.transform(), {0.5f, 0.0f}, {0, kSheetHeight + kBanner + 8},
                                  {1070, kTabBarHeight});
    // A soft band behind the tabs keeps their labels readable over the model.
    AddImage(MakeRect("Band", canvas.transform(), {0.5f, 0.0f}, {0, kSheetHeight + kBanner - 10}, {1080, kTabBarHeight + 30}),
             Sprites::SoftGradient(), Color(1.0f, 0.96f, 0.92f, 0.85f))
        .raycastTarget = false;
    // The band was added after the bar and would cover it; moving the bar to the end puts the tabs
    // back in front.
    bar.transform().SetAsLastSibling();
    // Spaces the tabs out, which is why BuildTab creates each of them at position zero. Nine tabs
    // of 110 and eight gaps of 8 take 1054 of the 1070 available.
    auto& row = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 8.0f;
    row.childAlignment = TextAnchor::MiddleCenter;
    GameObject& cameras = GameObject::Create("ShopCameras", &root.transform());
    Shop parts{shop, styling, editor, photo};
    // Made once and passed to the buy button of each tab.
    const Template noAds = NoAdsTemplate();
    for (int i = 0; i < kShopTabCount; ++i)
      BuildTab(i, parts, bar, canvas.transform(), cameras.transform(), Ref<game::CharacterBuilder>(builder), noAds);
  }};
}

}  // namespace content
