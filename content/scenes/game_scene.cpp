// The game scene (index 1): one day. The game manager, the three environments, the camera that
// follows the live step camera, the UI canvas, the fader and the day transition.

#include "content/ui/emoji_overlay.h"
#include "content/animations.h"
#include "content/scenes/room.h"
#include "content/scenes/scenes.h"
#include "content/templates/photo_steps.h"
#include "content/templates/templates.h"
#include "content/ui/feed_ui.h"
#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprites.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/level_header_ui.h"
#include "content/ui/loading_sign.h"
#include "content/ui/screens_ui.h"
#include "game/economy/unlock_system.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_markers.h"
#include "game/flow/utility.h"
#include "content/sounds/sound_effects.h"
#include "game/services/haptic_manager.h"
#include "game/services/mission_analytics.h"
#include "game/services/save_warning.h"
#include "game/services/sound_manager.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

GameObject& Backdrop(const std::string& name, Transform& parent, Color color, Vec3 position, Vec3 scale) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().localPosition = position;
  g.transform().localScale = scale;
  g.AddComponent<MeshFilter>().sharedMesh = primitives::Cube(1.0f);
  auto material = Material::Create(shaders::kLit, name);
  material->SetColor("_BaseColor", color);
  g.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return g;
}

GameObject& Room(const std::string& name, Color wall, Color floor) {
  GameObject& room = GameObject::Create(name);
  Backdrop("Floor", room.transform(), floor, {0, -0.05f, 1.0f}, {8, 0.1f, 7});
  Backdrop("BackWall", room.transform(), wall, {0, 2.5f, 3.0f}, {8, 5, 0.1f});
  return room;
}

// On a camera riding on another: keeps its lens the same as the one it rides on, which the
// camera brain changes with each live step camera.
class SameLens : public Component {
 protected:
  void LateUpdate() override {
    Camera* own = GetComponent<Camera>();
    Transform* parent = transform().parent();
    Camera* lead = parent ? parent->gameObject().GetComponent<Camera>() : nullptr;
    if (!own || !lead) return;
    own->fieldOfView = lead->fieldOfView;
    own->nearClipPlane = lead->nearClipPlane;
    own->farClipPlane = lead->farClipPlane;
  }
};

}  // namespace

namespace {

// Which styling options start locked, which of those a rewarded video opens and what the others
// cost. Every list is as long as its panel: 9 hair styles, 7 necklaces, 12 fabrics and 12
// colours per garment, 5 of each belt and of the shoes, 6 poses and 6 backdrops.
// A day pays 3,000 for a good result (9,000 after the video, 1,000 for a poor one), so an option
// takes most of a day's pay, the dearest more than one: each is a choice against the room's next
// upgrade. A colour is priced per garment kind; the shop sells it for all three at once.
void AuthorStylingLocks(game::UnlockableItems& r) {
  r.itemList.hairListLocked = {false, false, false, false, true, false, true, true, true};
  r.itemRewardedAds.hairRewardedLocked = {false, false, false, false, false, false, true, false, true};
  r.hairCostList = {0, 0, 0, 0, 2500, 0, 0, 4000, 0};
  r.itemList.accessoryListLocked = {false, false, true, false, true, true, false};
  r.itemRewardedAds.acceRewardedLocked = {false, false, false, false, true, false, false};
  r.accessoryCostList = {0, 0, 2000, 0, 0, 3500, 0};
  const std::vector<bool> fabricLocks = {false, false, false, false, true, false, true, true, false, true, true, false};
  const std::vector<bool> fabricAds = {false, false, false, false, false, false, true, false, false, true, false, false};
  const std::vector<int> fabricCosts = {0, 0, 0, 0, 2000, 0, 0, 3500, 0, 0, 3000, 0};
  const std::vector<bool> colourLocks = {false, false, false, false, false, false, true, false, true, true, false, true};
  const std::vector<bool> colourAds = {false, false, false, false, false, false, false, false, true, false, false, true};
  const std::vector<int> colourCosts = {0, 0, 0, 0, 0, 0, 800, 0, 0, 1200, 0, 0};
  r.itemList.topTextureListLocked = r.itemList.bottomTextureListLocked = r.itemList.dressTextureListLocked = fabricLocks;
  r.itemRewardedAds.topTexRewardedLocked = r.itemRewardedAds.botTexRewardedLocked =
      r.itemRewardedAds.dresTexRewardedLocked = fabricAds;
  r.topTextureCostList = r.bottomTextureCostList = r.dressTextureCostList = fabricCosts;
  r.itemList.topColorListLocked = r.itemList.bottomColorListLocked = r.itemList.dressColorListLocked = colourLocks;
  r.itemRewardedAds.topColRewardedLocked = r.itemRewardedAds.botColRewardedLocked =
      r.itemRewardedAds.dresColRewardedLocked = colourAds;
  r.topColorCostList = r.bottomColorCostList = r.dressColorCostList = colourCosts;
  r.itemList.waistBeltListLocked = {false, false, true, true, false};
  r.itemRewardedAds.waistRewardedLocked = {false, false, false, true, false};
  r.waistBeltCostList = {0, 0, 2000, 0, 0};
  r.itemList.hipBeltListLocked = {false, false, true, false, true};
  r.itemRewardedAds.hipRewardedLocked = {false, false, true, false, false};
  r.hipBeltCostList = {0, 0, 0, 0, 2500};
  r.itemList.shoeListLocked = {false, false, true, false, true};
  r.itemRewardedAds.shoeRewardedLocked = {false, false, false, false, true};
  r.shoeCostList = {0, 0, 2500, 0, 0};
  r.itemList.poseListLocked = r.itemList.backdropListLocked = {false, false, false, true, true, true};
  r.itemRewardedAds.poseRewardedLocked = r.itemRewardedAds.backDropRewardedLocked = {false, false, false, false, true, false};
  r.poseCostList = {0, 0, 0, 2000, 0, 4500};
  r.backdropCostList = {0, 0, 0, 2500, 0, 5000};
}

}  // namespace

void BuildGameScene(const game::LevelCatalogue& catalogue) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().localPosition = {0, 1.25f, -3.4f};
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = Color(0.99f, 0.9f, 0.92f, 1.0f);
  camera.fieldOfView = 45.0f;
  cameraObject.AddComponent<CameraBrain>().defaultBlend = 1.0f;
  camera.cullingMask = ~(1 << kOverUiLayer);
  // Rides on the main camera and sees only the over-UI effects; a canvas switched to render
  // through it shows them over its UI.
  GameObject& canvasCameraObject = GameObject::Create("CanvasCamera", &cameraObject.transform());
  auto& canvasCamera = canvasCameraObject.AddComponent<Camera>();
  canvasCamera.fieldOfView = camera.fieldOfView;
  canvasCamera.clearFlags = CameraClearFlags::Depth;
  canvasCamera.cullingMask = 1 << kOverUiLayer;
  canvasCamera.depth = camera.depth + 1.0f;
  canvasCameraObject.AddComponent<SameLens>();
  BuildEmojiOverlay(cameraObject.transform());

  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({40, 30, 0});
  sun.AddComponent<Light>().intensity = 0.9f;

  GameObject& mainGame = Room("MainGameEnvironment", Color(0.93f, 0.86f, 0.98f), Color(0.84f, 0.74f, 0.66f));
  GameObject& menu = Room("MenuEnvironment", Color(0.98f, 0.9f, 0.86f), Color(0.8f, 0.7f, 0.62f));
  GameObject& thrift = GameObject::Create("ThriftShop");
  mainGame.SetActive(false);
  menu.SetActive(false);

  GameObject::Create("Utility").AddComponent<game::Utility>();
  auto& sound = GameObject::Create("SoundManager").AddComponent<game::SoundManager>();
  for (const AudioClip& clip : EffectClips()) sound.sounds.push_back(SoundObject(clip, false));
  for (const AudioClip& clip : HappyVoiceClips()) sound.girlhappySounds.push_back(SoundObject(clip, false));
  for (const AudioClip& clip : SadVoiceClips()) sound.girlSadSounds.push_back(SoundObject(clip, false));
  sound.steamerSFX = SoundObject(SteamerLoop(), true, 0.5f);
  sound.painterSFX = SoundObject(PainterLoop(), true, 0.5f);
  sound.printerSFX = SoundObject(PrinterLoop(), true, 0.5f);
  GameObject::Create("HapticManager").AddComponent<game::HapticManager>();
  GameObject::Create("MissionAnalytics").AddComponent<game::MissionAnalytics>();
  auto& unlocks = GameObject::Create("UnlockSystem").AddComponent<game::UnlockSystem>();
  unlocks.unlockables = {{3, nullptr, nullptr, nullptr, nullptr, game::Unlockable::painter},
                         {8, nullptr, nullptr, nullptr, nullptr, game::Unlockable::texturePainter},
                         {14, nullptr, nullptr, nullptr, nullptr, game::Unlockable::iron},
                         {22, nullptr, nullptr, nullptr, nullptr, game::Unlockable::XL_Tag}};

  // Characters 0-3 are free, 4 and 5 are bought, 6 and 7 come with a rewarded ad.
  auto& registry = GameObject::Create("UnlockableItems").AddComponent<game::UnlockableItems>();
  registry.itemList.characterLocked = {false, false, false, false, true, true, true, true};
  registry.itemRewardedAds.characterRewardedLocked = {false, false, false, false, false, false, true, true};
  registry.characterCostList = {0, 0, 0, 0, 6000, 9000, 0, 0};
  AuthorStylingLocks(registry);

  // The UI canvas the screens hang under.
  Canvas& ui = MakeCanvas("UI", nullptr, 0);
  // The menu bar (pause, settings, balance), its panels, the UI controller and the no-ads notice.
  const MenuUI menuUi = BuildMenuUI(ui);
  Text& balanceText = *menuUi.balanceText;

  // The day transition and the fader sit above everything.
  Canvas& transitionCanvas = MakeCanvas("TransitionCanvas", nullptr, 90);
  RectTransform& wipe = MakeStretched("Transition", transitionCanvas.transform());
  AddImage(wipe, Sprites::SoftGradient(), palette::lilac);
  auto& transition = wipe.gameObject().AddComponent<Animator>(TransitionController());
  wipe.gameObject().SetActive(false);

  Canvas& faderCanvas = MakeCanvas("FaderCanvas", nullptr, 100);
  RectTransform& cover = MakeStretched("Fader", faderCanvas.transform());
  AddImage(cover, nullptr, palette::cream);
  cover.gameObject().AddComponent<CanvasGroup>();
  AddLoadingSign(cover);
  auto& fader = cover.gameObject().AddComponent<Animator>(FaderController());

  GameObject& managerObject = GameObject::Create("GameManager");
  auto& gm = managerObject.AddComponent<game::GameManager>();
  managerObject.AddComponent<game::MainConfig>();
  gm.levels = catalogue.levels();
  gm.defaultFlea = catalogue.defaultFlea();
  gm.fleaMarket = {catalogue.defaultFlea()};
  gm.thriftShopTemplate = ThriftShopTemplate();
  gm.LevelTemplate = LevelTemplate(catalogue);
  gm.sessionChecker = SessionCheckerTemplate();
  // Enough for one colour on the first day.
  gm.balance = 1000;
  gm.balanceText = balanceText;
  gm.fader = fader;
  gm.transitionAnim = transition;
  gm.mainGameEnvironment = mainGame;
  gm.menuEnvironment = menu;
  gm.thriftShop = thrift;
  // The shop stands in the menu room; the thrift shop's street must not show round it.
  gm.deactiveObjects.emplace_back(thrift);
  gm.materialLibrary = [](const std::string& name) { return FabricByName(name); };
  const LevelHeader header = BuildLevelHeader(ui.transform());
  gm.levelTracker = header.levelTracker;
  gm.levelSlider = header.levelSlider;
  gm.levelSliderText = header.levelSliderText;
  gm.levelText = header.levelText;
  gm.levelTrackerIcon = header.levelTrackerIcon;
  gm.toolNotif = header.toolNotif;
  gm.unlockablesParent = header.unlockablesParent;
  gm.levelTexts = header.levelTexts;
  gm.giftImages = header.giftImages;
  gm.levelTrackerSliderValues = header.levelTrackerSliderValues;
  for (game::UnlockInfo& u : unlocks.unlockables)
    if (const size_t kind = size_t(u.unlockType); kind < UnlockableIcons().size()) {
      u.smallIcon = UnlockableIcons()[kind].icon;
      u.smallIconShadow = UnlockableIcons()[kind].shadow;
    }
  // The manager's screens sit above the current content's step canvas.
  Canvas& screens = MakeCanvas("ScreensCanvas", nullptr, 30);
  const AvatarPanel avatars = BuildAvatarPanel(screens.transform());
  gm.avatarPanel = avatars.panel;
  gm.character = avatars.character;
  gm.characterGroupParent = avatars.characterGroupParent;
  gm.noAdsCanvas = menuUi.noAdsCanvas;
  BuildManagerScreens(gm, screens.transform());
  registry.canvasParent = ui.gameObject();

  // The balance and the room. Its panel sits above the menus; the game manager's object (with
  // the current content) steps aside while the room shows.
  auto& upgrades = GameObject::Create("UpgradeManager").AddComponent<game::UpgradeManager>();
  Canvas& roomCanvas = MakeCanvas("RoomCanvas", nullptr, 25);
  BuildRoom(upgrades, roomCanvas.transform());
  upgrades.gameMainObject = managerObject;
  upgrades.persistentPanel = menuUi.menuBar;
  upgrades.noAdsCanvas = NoAdsTemplate();
  BuildPhotoStudio(gm, registry);
  BuildFeedUI();
  registry.notEnoughMoney = NotEnoughMoneyTemplate();

  // Said on screen when progress cannot be saved: below the menu bar, clear of the buttons at
  // the side, and taking no taps, so play goes on under it.
  Canvas& warningCanvas = MakeCanvas("SaveWarningCanvas", nullptr, 80);
  RectTransform& warning = MakeRect("SaveWarning", warningCanvas.transform(), {0.5f, 1.0f}, {0, -190}, {600, 130});
  AddImage(warning, Sprites::RoundedRect(40), Color(0.23f, 0.16f, 0.30f, 0.92f)).raycastTarget = false;
  AddText(MakeStretched("Text", warning), game::SaveWarning::kText, 40, Color(1, 1, 1, 1),
          TextAnchor::MiddleCenter, true)
      .raycastTarget = false;
  warning.gameObject().SetActive(false);
  warningCanvas.gameObject().AddComponent<game::SaveWarning>().notice = warning.gameObject();
}

}  // namespace content
