#include "content/ui/menu_ui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/art/canvas.h"
#include "content/ui/panel_pop.h"
#include "content/ui/ui_builder.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprites.h"
#include "game/economy/balance_updater.h"
#include "game/economy/no_available_ads.h"
#include "game/flow/ui_controller.h"
#include "game/services/policy_setting_setup.h"
#include "game/services/toggle_buttons.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

// Above the step canvas (1), under the day transition (90) and the fader (100).
constexpr int kPanelOrder = 60;
// Above the panels: an offer may be made from a screen with its own shade.
constexpr int kNoAdsOrder = 80;

// ---- icons, painted once per run ----

float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// An RGBA sprite from a colour function of the pixel centre (origin bottom-left).
std::shared_ptr<Sprite> Painted(const std::string& key, int w, int h, const std::function<Color(Vec2)>& paint) {
  static auto* cache = new std::map<std::string, std::shared_ptr<Sprite>>();
  auto& slot = (*cache)[key];
  if (slot) return slot;
  content::Canvas c(w, h);
  c.Apply([&paint](int x, int y, const Color&) { return paint(Vec2(float(x) + 0.5f, float(y) + 0.5f)); });
  slot = c.ToSprite(key);
  return slot;
}

Color White(float alpha) { return Color(1, 1, 1, alpha); }

// A switch: the track in its state's colour with the knob at its end. Drawn in colour, so the
// image that shows it stays white.
std::shared_ptr<Sprite> SwitchSprite(bool on) {
  return Painted(on ? "menu/switch-on" : "menu/switch-off", 176, 96, [on](Vec2 p) {
    const Color track = on ? palette::pink : Color(0.80f, 0.77f, 0.84f, 1.0f);
    const float trackA = Coverage(SdRoundedBox(p, {88, 48}, {86, 46}, 46));
    const Vec2 knob(on ? 128.0f : 48.0f, 48.0f);
    const float knobA = Coverage(glm::length(p - knob) - 36.0f);
    const float shadowA = 0.25f * Coverage(glm::length(p - (knob + Vec2(0, -3))) - 38.0f);
    Color c = track;
    c.a = trackA;
    auto over = [&](Color top, float a) {
      const float outA = a + c.a * (1.0f - a);
      if (outA <= 0.0f) return;
      c.r = (top.r * a + c.r * c.a * (1.0f - a)) / outA;
      c.g = (top.g * a + c.g * c.a * (1.0f - a)) / outA;
      c.b = (top.b * a + c.b * c.a * (1.0f - a)) / outA;
      c.a = outA;
    };
    over(palette::ink, shadowA * trackA);
    over(Color::white(), knobA);
    return c;
  });
}

std::shared_ptr<Sprite> PauseIcon() {
  return Painted("menu/pause", 96, 96, [](Vec2 p) {
    const float d = std::min(SdRoundedBox(p, {34, 48}, {9, 30}, 6), SdRoundedBox(p, {62, 48}, {9, 30}, 6));
    return White(Coverage(d));
  });
}

std::shared_ptr<Sprite> GearIcon() {
  return Painted("menu/gear", 96, 96, [](Vec2 p) {
    const Vec2 d = p - Vec2(48.0f);
    const float r = glm::length(d);
    // Eight teeth: the outline steps between two radii, softened so the steps are not jagged.
    const float wave = std::clamp((std::cos(8.0f * std::atan2(d.y, d.x)) - 0.1f) * 3.0f, 0.0f, 1.0f);
    const float outer = 31.0f + 10.0f * wave;
    return White(Coverage(r - outer) * Coverage(13.0f - r));
  });
}

// ---- widgets ----

Button& RoundButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, float size,
                    std::shared_ptr<Sprite> icon) {
  RectTransform& rect = MakeRect(name, parent, anchor, position, {size, size});
  AddImage(rect, Sprites::Circle(128), White(0.92f));
  Button& button = rect.gameObject().AddComponent<Button>();
  RectTransform& iconRect = MakeRect("Icon", rect, {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
  AddImage(iconRect, std::move(icon), palette::ink).raycastTarget = false;
  return button;
}

Button& TextButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& label, Color fill, Color ink, float fontSize = 46) {
  RectTransform& rect = MakeRect(name, parent, anchor, position, size);
  AddImage(rect, Sprites::RoundedRect(int(std::min(size.x, size.y) * 0.5f) - 4), fill);
  Button& button = rect.gameObject().AddComponent<Button>();
  AddText(MakeStretched("Label", rect), label, fontSize, ink, TextAnchor::MiddleCenter, true);
  return button;
}

// A panel: a shade over the whole screen (it also keeps taps from the game behind) and a card in
// the middle with its title. Hidden until opened.
RectTransform& Panel(const std::string& name, Transform& parent, const std::string& title, Vec2 cardSize,
                     GameObject*& root) {
  RectTransform& shade = MakeStretched(name, parent);
  AddImage(shade, nullptr, palette::shade);
  RectTransform& card = MakeRect("Card", shade, {0.5f, 0.5f}, {0, 0}, cardSize);
  AddImage(card, Sprites::RoundedRect(56), palette::cream);
  AddText(MakeRect("Title", card, {0.5f, 1.0f}, {0, -70}, {cardSize.x - 80, 110}), title, 72, palette::ink,
          TextAnchor::MiddleCenter, true);
  card.gameObject().AddComponent<CanvasGroup>();
  card.gameObject().AddComponent<PanelPop>();
  shade.gameObject().SetActive(false);
  root = &shade.gameObject();
  return card;
}

// A labelled row of the settings card with a switch at its right end.
Button& SwitchRow(const std::string& name, RectTransform& card, float y, const std::string& label) {
  RectTransform& row = MakeRect(name + "Row", card, {0.5f, 1.0f}, {0, y}, {720, 120});
  AddText(MakeRect("Label", row, {0.0f, 0.5f}, {0, 0}, {440, 100}), label, 52, palette::ink,
          TextAnchor::MiddleLeft);
  RectTransform& knob = MakeRect(name, row, {1.0f, 0.5f}, {0, 0}, {176, 96});
  AddImage(knob, SwitchSprite(true), Color::white());
  return knob.gameObject().AddComponent<Button>();
}

}  // namespace

Template NoAdsTemplate() {
  return Template{"NoAdsCanvas", [](GameObject& root) {
    // The component sits on a direct child of the root, so its close removes the whole copy.
    engine::Canvas& canvas = MakeCanvas("Canvas", &root.transform(), kNoAdsOrder);
    auto& closer = canvas.gameObject().AddComponent<game::NoAvailableAds>();
    AddImage(MakeStretched("Shade", canvas.transform()), nullptr, palette::shade);
    RectTransform& card = MakeRect("Card", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {820, 560});
    AddImage(card, Sprites::RoundedRect(56), palette::cream);
    AddText(MakeRect("Title", card, {0.5f, 1.0f}, {0, -80}, {740, 100}), "Oops!", 72, palette::pink,
            TextAnchor::MiddleCenter, true);
    AddText(MakeRect("Message", card, {0.5f, 0.5f}, {0, 20}, {740, 140}), "No ad available right now.\nPlease try again later.",
            46, palette::ink);
    Button& ok = TextButton("OK", card, {0.5f, 0.0f}, {0, 70}, {360, 120}, "OK", palette::pink, palette::cream, 56);
    Ref<game::NoAvailableAds> target = &closer;
    ok.onClick.AddListener([target] {
      if (auto* c = target.get()) c->DestroyParent();
    });
  }};
}

MenuUI BuildMenuUI(engine::Canvas& ui) {
  MenuUI menu;
  auto& controller = GameObject::Create("UIController").AddComponent<game::UIController>();
  menu.controller = &controller;

  RectTransform& root = MakeStretched("Menu", ui.transform());

  // The bar: pause and settings at the top left, the balance pill at the top right.
  RectTransform& bar = MakeStretched("MenuBar", root);
  menu.menuBar = &bar.gameObject();
  Button& pause = RoundButton("Pause", bar, {0.0f, 1.0f}, {40, -60}, 100, PauseIcon());
  Button& settings = RoundButton("Settings", bar, {0.0f, 1.0f}, {160, -60}, 100, GearIcon());
  menu.pauseButton = &pause;
  menu.settingsButton = &settings;
  // Wide enough for "999,999" beside the coin; a longer figure shrinks to fit.
  RectTransform& balancePill = MakeRect("Balance", bar, {1.0f, 1.0f}, {-40, -60}, {330, 90});
  AddImage(balancePill, Sprites::RoundedRect(44), Color(1, 1, 1, 0.92f));
  RectTransform& coin = MakeRect("Coin", balancePill, {0.0f, 0.5f}, {18, 0}, {56, 56});
  AddImage(coin, Sprites::Circle(64), Color(1.0f, 0.8f, 0.25f, 1.0f));
  menu.balanceText = &AddText(MakeRect("Amount", balancePill, {1.0f, 0.5f}, {-22, 0}, {224, 80}), "0", 46,
                              palette::ink, TextAnchor::MiddleRight, true);
  FitFigure(*menu.balanceText, 46);
  balancePill.gameObject().AddComponent<game::BalanceUpdater>().balanceText = menu.balanceText;

  // The panels have a canvas of their own above the step canvas of the current content, so the
  // step's hints and buttons stay under the shade.
  engine::Canvas& panels = MakeCanvas("MenuPanels", nullptr, kPanelOrder);
  Transform& panelRoot = panels.transform();

  // Pause: a card with one way back.
  GameObject* pausePanel = nullptr;
  RectTransform& pauseCard = Panel("PausePanel", panelRoot, "Paused", {760, 520}, pausePanel);
  menu.pausePanel = pausePanel;
  Button& pauseResume =
      TextButton("Resume", pauseCard, {0.5f, 0.0f}, {0, 90}, {460, 130}, "Resume", palette::pink, palette::cream, 56);
  menu.pauseResumeButton = &pauseResume;

  // Settings: the two switches, the privacy buttons and the way back.
  GameObject* settingsPanel = nullptr;
  RectTransform& card = Panel("SettingsPanel", panelRoot, "Settings", {880, 1060}, settingsPanel);
  menu.settingsPanel = settingsPanel;

  Button& muteButton = SwitchRow("Sound", card, -180, "Sound");
  auto& mute = muteButton.gameObject().AddComponent<game::ToggleMuteButton>();
  // Shown on: the switch is lit while sound plays.
  mute.sprite_NotMuted = SwitchSprite(true);
  mute.sprite_Muted = SwitchSprite(false);
  Button& vibrationButton = SwitchRow("Vibration", card, -300, "Vibration");
  auto& vibration = vibrationButton.gameObject().AddComponent<game::ToggleHapticButton>();
  vibration.sprite_NotMuted = SwitchSprite(true);
  vibration.sprite_Muted = SwitchSprite(false);
  menu.muteButton = &muteButton;
  menu.vibrationButton = &vibrationButton;
  menu.mute = &mute;
  menu.vibration = &vibration;

  RectTransform& divider = MakeRect("Divider", card, {0.5f, 1.0f}, {0, -455}, {720, 4});
  AddImage(divider, nullptr, Color(palette::ink.r, palette::ink.g, palette::ink.b, 0.12f)).raycastTarget = false;

  const Color soft(1.0f, 1.0f, 1.0f, 1.0f);
  Button& privacySettings = TextButton("PrivacySettings", card, {0.5f, 1.0f}, {0, -490}, {640, 120},
                                       "Privacy settings", soft, palette::ink);
  Button& privacyPolicy = TextButton("PrivacyPolicy", card, {0.5f, 1.0f}, {0, -490}, {640, 120},
                                     "Privacy policy", soft, palette::ink);
  Button& terms =
      TextButton("TermsOfUse", card, {0.5f, 1.0f}, {0, -630}, {640, 120}, "Terms of use", soft, palette::ink);
  auto& policy = card.gameObject().AddComponent<game::PolicySettingSetup>();
  policy.PrivacySettingButton = &privacySettings.gameObject();
  policy.PrivacyPolicyButton = &privacyPolicy.gameObject();
  policy.TermsOfUseButton = &terms.gameObject();
  menu.policy = &policy;
  menu.privacySettingsButton = &privacySettings;
  menu.privacyPolicyButton = &privacyPolicy;
  menu.termsOfUseButton = &terms;

  Button& close =
      TextButton("Close", card, {0.5f, 0.0f}, {0, 90}, {460, 130}, "Resume", palette::pink, palette::cream, 56);
  menu.settingsCloseButton = &close;

  menu.noAdsCanvas = NoAdsTemplate();

  // The buttons' events.
  Ref<game::UIController> c = &controller;
  Ref<GameObject> pauseRef = pausePanel, settingsRef = settingsPanel;
  Ref<game::ToggleMuteButton> muteRef = &mute;
  Ref<game::ToggleHapticButton> vibrationRef = &vibration;
  Ref<game::PolicySettingSetup> policyRef = &policy;
  auto haptic = [c] {
    if (auto* u = c.get()) u->DoHaptic();
  };
  pause.onClick.AddListener([c, pauseRef, haptic] {
    haptic();
    if (auto* p = pauseRef.get()) p->SetActive(true);
    if (auto* u = c.get()) u->PauseGame();
  });
  auto resumeFrom = [c, haptic](Ref<GameObject> panel) {
    return [c, haptic, panel] {
      haptic();
      if (auto* p = panel.get()) p->SetActive(false);
      if (auto* u = c.get()) u->ResumeGame();
    };
  };
  pauseResume.onClick.AddListener(resumeFrom(pauseRef));
  close.onClick.AddListener(resumeFrom(settingsRef));
  MenuUI copy = menu;
  settings.onClick.AddListener([copy] { OpenSettings(copy); });
  muteButton.onClick.AddListener([muteRef, haptic] {
    if (auto* m = muteRef.get()) m->MuteUnmute();
    haptic();
  });
  // The haptic comes after the switch, so switching vibration off is not felt and on is.
  vibrationButton.onClick.AddListener([vibrationRef, haptic] {
    if (auto* v = vibrationRef.get()) v->UpdateHaptic();
    haptic();
  });
  privacySettings.onClick.AddListener([policyRef] {
    if (auto* p = policyRef.get()) p->PrivacySettingsButtonClick();
  });
  privacyPolicy.onClick.AddListener([policyRef] {
    if (auto* p = policyRef.get()) p->PrivacyPolicyButtonClick();
  });
  terms.onClick.AddListener([policyRef] {
    if (auto* p = policyRef.get()) p->TermsOfUseButtonClick();
  });
  return menu;
}

void OpenSettings(const MenuUI& menu) {
  game::UIController* controller = menu.controller.get();
  if (controller) controller->DoHaptic();
  if (GameObject* panel = menu.settingsPanel.get()) panel->SetActive(true);
  if (game::PolicySettingSetup* policy = menu.policy.get()) policy->OpenSettingPopUp();
  if (controller) controller->OpenSetting();
}

}  // namespace content
