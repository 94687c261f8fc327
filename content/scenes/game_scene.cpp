// The game scene (index 1): one day. The game manager, the three environments, the camera that
// follows the live step camera, the UI canvas, the fader and the day transition.

#include "content/ui/emoji_overlay.h"
#include "content/animations.h"
#include "content/scenes/scenes.h"
#include "content/templates/templates.h"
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
#include "engine/ui/sprites.h"
#include "content/ui/avatar_panel.h"
#include "content/ui/level_header_ui.h"
#include "content/ui/screens_ui.h"
#include "game/economy/unlock_system.h"
#include "game/economy/unlockable_items.h"
#include "game/flow/game_manager.h"
#include "game/flow/utility.h"
#include "content/sounds/sound_effects.h"
#include "game/services/haptic_manager.h"
#include "game/services/mission_analytics.h"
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

}  // namespace

void BuildGameScene(const game::LevelCatalogue& catalogue) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().localPosition = {0, 1.25f, -3.4f};
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = Color(0.99f, 0.9f, 0.92f, 1.0f);
  camera.fieldOfView = 45.0f;
  cameraObject.AddComponent<CameraBrain>().defaultBlend = 1.0f;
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
  registry.characterCostList = {0, 0, 0, 0, 300, 500, 0, 0};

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
  auto& fader = cover.gameObject().AddComponent<Animator>(FaderController());

  GameObject& managerObject = GameObject::Create("GameManager");
  auto& gm = managerObject.AddComponent<game::GameManager>();
  gm.levels = catalogue.levels();
  gm.defaultFlea = catalogue.defaultFlea();
  gm.fleaMarket = {catalogue.defaultFlea()};
  gm.thriftShopTemplate = ThriftShopTemplate();
  gm.LevelTemplate = LevelTemplate(catalogue);
  gm.sessionChecker = SessionCheckerTemplate();
  gm.balance = 200;
  gm.balanceText = balanceText;
  gm.fader = fader;
  gm.transitionAnim = transition;
  gm.mainGameEnvironment = mainGame;
  gm.menuEnvironment = menu;
  gm.thriftShop = thrift;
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
  registry.notEnoughMoney = NotEnoughMoneyTemplate();
}

}  // namespace content
