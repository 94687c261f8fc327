// The game scene's menu as the player meets it: taps on the bar open the pause and settings
// panels, the settings switches drive the sound and haptic managers, the privacy buttons follow
// the consent state and open only configured https pages, and the no-ads notice closes whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/ui/menu_ui.h"
#include "content/ui/ui_builder.h"
#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/economy/no_available_ads.h"
#include "game/flow/ui_controller.h"
#include "game/services/haptic_manager.h"
#include "game/services/policy_setting_setup.h"
#include "game/services/sound_manager.h"
#include "game/services/toggle_buttons.h"
#include "publisher/recording_services.h"

using namespace engine;
using publisher::ConsentState;

namespace {

class MenuUITest : public ::testing::Test {
 protected:
  // The store, services and opener are reached through shared hooks, so the test's own are put in
  // place before the managers and the menu are created.
  void SetUp() override {
    SetLogEcho(false);
    Prefs::Use(&store);
    publisher::Services::Use(&services);
    system_ = game::PolicySettingSetup::opener();
    game::PolicySettingSetup::opener() = [this](std::string_view url) {
      // The address is only noted and success reported, so no browser starts during the tests.
      opened.emplace_back(url);
      return true;
    };
    sound = &GameObject::Create("SoundManager").AddComponent<game::SoundManager>();
    haptics = &GameObject::Create("HapticManager").AddComponent<game::HapticManager>();
    menu = content::BuildMenuUI(content::ui::MakeCanvas("UI", nullptr, 0));
    runner.Step();
  }
  void TearDown() override {
    // The test's opener captures this fixture, so the saved one has to return before the fixture
    // is destroyed.
    game::PolicySettingSetup::opener() = system_;
    publisher::Services::Use(nullptr);
    Prefs::Use(nullptr);
    SetLogEcho(true);
  }

  // A tap in the middle of the button, through the event system like a finger.
  void Tap(const Ref<Button>& button) {
    ASSERT_TRUE(button);
    auto* rect = dynamic_cast<RectTransform*>(&button->transform());
    ASSERT_NE(rect, nullptr);
    const auto c = rect->GetWorldCorners();
    runner.Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
  }
  // A button that is itself active still counts as hidden while its panel is closed, because the
  // whole chain of parents must be active.
  bool Shown(const Ref<Button>& button) const { return button && button->gameObject().activeInHierarchy(); }

  // Members are destroyed in reverse order, so the runner goes before the store and services
  // declared above it.
  KeyValueStore store;
  publisher::RecordingServices services;
  HeadlessRunner runner;
  game::SoundManager* sound = nullptr;
  game::HapticManager* haptics = nullptr;
  content::MenuUI menu;
  std::vector<std::string> opened;
  game::PolicySettingSetup::Opener system_;
};

TEST_F(MenuUITest, PauseButtonStopsTheGameUntilResume) {
  Tap(menu.pauseButton);
  EXPECT_TRUE(menu.pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.0f);
  // The shade keeps the bar behind it out of reach.
  Tap(menu.settingsButton);
  EXPECT_FALSE(menu.settingsPanel->activeSelf());
  Tap(menu.pauseResumeButton);
  EXPECT_FALSE(menu.pausePanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(MenuUITest, SettingsOpenPauseOnceOpenAndResumeOnClose) {
  Tap(menu.settingsButton);
  EXPECT_TRUE(menu.settingsPanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);  // still opening
  // The pause is delayed: time still runs right after the tap and has stopped by half a second
  // later.
  runner.RunFor(0.5f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  Tap(menu.settingsCloseButton);
  EXPECT_FALSE(menu.settingsPanel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  // Waiting out the delay once more shows that no late pause arrives after the panel was closed.
  runner.RunFor(0.5f);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(MenuUITest, PrivacyButtonsFollowTheConsentStateEachTimeTheSettingsOpen) {
  struct Case {
    ConsentState state;
    bool privacySettings;
  } cases[] = {{ConsentState::NPA, true}, {ConsentState::UA, false}, {ConsentState::PA, true},
               {ConsentState::NE, false}, {ConsentState::UNKNOWN, false}, {ConsentState::NPA, true}};
  // NPA and PA show the privacy settings button alone; UA, NE and UNKNOWN show the policy and
  // terms buttons instead. NPA comes again at the end so that the switch back is covered too.
  for (const Case& c : cases) {
    // The state changes while the panel is closed, so opening it is what has to refresh the
    // buttons.
    services.consent = c.state;
    Tap(menu.settingsButton);
    ASSERT_TRUE(menu.settingsPanel->activeSelf());
    EXPECT_EQ(Shown(menu.privacySettingsButton), c.privacySettings) << int(c.state);
    EXPECT_EQ(Shown(menu.privacyPolicyButton), !c.privacySettings) << int(c.state);
    EXPECT_EQ(Shown(menu.termsOfUseButton), !c.privacySettings) << int(c.state);
    if (c.privacySettings) {
      // Earlier recorded calls are dropped, so the count of one belongs to this tap.
      services.Clear();
      Tap(menu.privacySettingsButton);
      EXPECT_EQ(services.CallsOf("ShowPrivacySettings").size(), 1u);
    }
    // Each round ends with the panel closed, so the next tap on the bar opens it afresh.
    Tap(menu.settingsCloseButton);
  }
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The logged text may be just a piece of the message.
struct PageCase {
  const char* name;
  std::string policy, terms;
  bool opens;
  const char* logged;  // expected in the log when it does not open
};

class PolicyPageTest : public MenuUITest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PolicyPageTest, OnlyAConfiguredHttpsAddressReachesTheOpener) {
  const PageCase& c = GetParam();
  // Under UA the policy and terms buttons are the ones shown, so both taps below can reach them.
  services.consent = ConsentState::UA;
  services.privacyPolicyUrl = c.policy;
  services.termsOfUseUrl = c.terms;
  Tap(menu.settingsButton);
  Tap(menu.privacyPolicyButton);
  Tap(menu.termsOfUseButton);
  if (c.opens) {
    // The whole list is compared, so each page must open exactly once, policy before terms.
    EXPECT_EQ(opened, (std::vector<std::string>{c.policy, c.terms}));
  } else {
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(runner.logs().Contains(c.logged)) << c.logged;
  }
}

// The last case starts with https and still must not open, so a check of the prefix alone would
// fail here.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PolicyPageTest,
    ::testing::Values(
        PageCase{"Https", "https://studio.example/privacy", "https://studio.example/terms", true, ""},
        PageCase{"PlainHttp", "http://studio.example/privacy", "http://studio.example/terms", false,
                 "Not opening the privacy policy page http://studio.example/privacy: only https"},
        PageCase{"NotConfigured", "", "", false, "No terms of use page is configured"},
        PageCase{"OtherScheme", "file:///etc/passwd", "javascript:alert(1)", false, "only https addresses"},
        PageCase{"ShellLookalike", "https://a.example/;rm -rf ~", "https://a.example/$(id)'", false,
                 "only https addresses"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(MenuUITest, SettingsSwitchesDriveSoundAndVibrationAndShowIt) {
  Tap(menu.settingsButton);
  // The sprite is read anew on each call, so the same helper serves before and after the taps.
  auto shown = [](const Ref<Button>& b) { return b->GetComponent<UIImage>()->sprite; };
  EXPECT_EQ(shown(menu.muteButton), menu.mute->sprite_NotMuted);
  EXPECT_EQ(shown(menu.vibrationButton), menu.vibration->sprite_NotMuted);
  Tap(menu.muteButton);
  Tap(menu.vibrationButton);
  EXPECT_TRUE(sound->muted);
  EXPECT_TRUE(haptics->isBlocked);
  // Both choices must also reach the store as 1, not just the managers' own flags.
  EXPECT_EQ(store.GetInt("isMuted"), 1);
  EXPECT_EQ(store.GetInt("hapticBlocked"), 1);
  EXPECT_EQ(shown(menu.muteButton), menu.mute->sprite_Muted);
  EXPECT_EQ(shown(menu.vibrationButton), menu.vibration->sprite_Muted);
  // The two looks differ, so the player can tell.
  EXPECT_NE(menu.mute->sprite_Muted, menu.mute->sprite_NotMuted);
}

TEST_F(MenuUITest, NoAdsOkRemovesTheWholeNoticeAndNothingElse) {
  ASSERT_TRUE(menu.noAdsCanvas);
  GameObject& notice = Instantiate(menu.noAdsCanvas);
  // A Ref turns false once its object is destroyed, which the plain reference cannot tell; the
  // check after the OK tap relies on it.
  Ref<GameObject> root = &notice;
  runner.Step();
  bool saysSo = false;
  for (Text* t : notice.GetComponentsInChildren<Text>())
    if (t->text.find("No ad available") != std::string::npos) saysSo = true;
  EXPECT_TRUE(saysSo);
  Button* ok = nullptr;
  // The button is picked by its object's name, so renaming OK in the notice leaves the pointer
  // null and stops the test at the assert.
  for (Button* b : notice.GetComponentsInChildren<Button>())
    if (b->name() == "OK") ok = b;
  ASSERT_NE(ok, nullptr);
  // The closer sits on a direct child of the root, as the offers expect.
  auto* closer = notice.GetComponentInChildren<game::NoAvailableAds>();
  ASSERT_NE(closer, nullptr);
  // If the closer sat deeper, destroying its parent would take away only a part of the notice and
  // leave the root standing.
  EXPECT_EQ(closer->transform().parent(), &notice.transform());
  Tap(Ref<Button>(ok));
  // One more frame lets the removal take effect before the root is looked at.
  runner.Step();
  EXPECT_FALSE(root);
  EXPECT_TRUE(menu.menuBar);
  EXPECT_EQ(Time::timeScale, 1.0f);
  // Two offers in a row: each copy closes on its own.
  GameObject& a = Instantiate(menu.noAdsCanvas);
  Ref<GameObject> b = &Instantiate(menu.noAdsCanvas);
  // The closer is called directly, since both copies lie at the same place and a tap could land on
  // the other. The reference a must not be used after this.
  a.GetComponentInChildren<game::NoAvailableAds>()->DestroyParent();
  runner.Step();
  EXPECT_TRUE(b);
}

}  // namespace
