/*
 * Tests a recording double of the publisher's services, and then two game components that call
 * those services. The double logs calls with their names and parameters and holds ad callbacks
 * back until DeliverAll, so a test decides when an answer arrives. The components reach the
 * services through a global access point, so their fixture installs the double in SetUp and
 * removes it in TearDown.
 */
#include <gtest/gtest.h>

#include "publisher/recording_services.h"

using namespace publisher;

namespace {

TEST(RecordingServicesTest, CallbacksWaitForDeliveryAndArriveOnce) {
  RecordingServices fake;
  int continued = 0;
  std::vector<bool> results;
  fake.ShowInterstitial("loc", [&] { ++continued; });
  fake.rewardEarned = false;
  fake.ShowRewardedAd("rv", [&](bool r) { results.push_back(r); });
  EXPECT_EQ(continued, 0);
  EXPECT_EQ(fake.DeliverAll(), 2);
  // Delivery empties the queue, so no callback runs a second time.
  EXPECT_EQ(fake.DeliverAll(), 0);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(fake.CallsOf("ShowRewardedAd")[0].name, "rv");
}

TEST(RecordingServicesTest, NotReadyNeverRewards) {
  RecordingServices fake;
  fake.rewardedReady = false;
  // Starts as true, so a false at the end proves that the callback did run and reported no reward.
  bool got = true;
  fake.ShowRewardedAd("x", [&](bool r) { got = r; });
  fake.DeliverAll();
  EXPECT_FALSE(got);
}

TEST(RecordingServicesTest, GetFallsBackToABuiltInFake) {
  Services::Use(nullptr);
  // With nothing installed, Get must still return an object that can be called.
  EXPECT_NO_FATAL_FAILURE(Services::Get().Setup());
  RecordingServices mine;
  Services::Use(&mine);
  Services::Get().LevelUp(3, {{"level", 3}});
  ASSERT_EQ(mine.CallsOf("LevelUp").size(), 1u);
  // std::get throws if the value is held as another type, so this checks the stored type as well
  // as the number.
  EXPECT_EQ(std::get<std::int32_t>(mine.CallsOf("LevelUp")[0].params[0].second), 3);
  // The double is a local, and the global pointer to it must be dropped before it goes out of
  // scope.
  Services::Use(nullptr);
}

}  // namespace

#include "engine/core/headless_runner.h"
#include "game/services/mission_analytics.h"
#include "game/services/policy_setting_setup.h"

namespace {

using namespace engine;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Services::Use(&fake); }
  void TearDown() override { Services::Use(nullptr); }
  RecordingServices fake;
  HeadlessRunner runner;
};

TEST_F(AnalyticsTest, OneInstanceForTheRunSetsUpTheServices) {
  auto& first = GameObject::Create("A").AddComponent<game::MissionAnalytics>();
  GameObject::Create("B").AddComponent<game::MissionAnalytics>();
  runner.Step(2);
  EXPECT_EQ(game::MissionAnalytics::instance.get(), &first);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  // A duplicate that also set up the services or asked for a banner before it was removed would
  // raise these counts.
  EXPECT_EQ(fake.CallsOf("Setup").size(), 2u);  // at creation and at start
  EXPECT_EQ(fake.CallsOf("ShowBanner").size(), 1u);
}

TEST_F(AnalyticsTest, ProgressionEventsCarryTheirTexts) {
  auto& a = GameObject::Create("A").AddComponent<game::MissionAnalytics>();
  a.MissionCompleted(3);
  a.LevelUp(4);
  a.MissionStarted(4);
  a.MissionFailed(4);
  EXPECT_EQ(std::get<std::string>(fake.CallsOf("MissionComplete")[0].params[0].second), "Level 3 completed");
  EXPECT_EQ(fake.CallsOf("LevelUp")[0].params[0].first, "level");
  EXPECT_EQ(std::get<std::string>(fake.CallsOf("MissionStarted")[0].params[0].second), "Level 4");
  EXPECT_EQ(std::get<std::string>(fake.CallsOf("MissionFailed")[0].params[0].second), "Level 4 failed");
}

TEST_F(AnalyticsTest, PolicyButtonsFollowTheConsentStateTable) {
  auto& setup = GameObject::Create("Settings").AddComponent<game::PolicySettingSetup>();
  setup.PrivacySettingButton = GameObject::Create("Privacy");
  setup.PrivacyPolicyButton = GameObject::Create("Policy");
  setup.TermsOfUseButton = GameObject::Create("Terms");
  // The settings button shows for NPA and PA alone. The other two buttons show in exactly the
  // remaining states, so the two groups are never visible together.
  struct Case {
    ConsentState state;
    bool settings;
  } cases[] = {{ConsentState::UA, false}, {ConsentState::NPA, true}, {ConsentState::PA, true},
               {ConsentState::NE, false}, {ConsentState::UNKNOWN, false}};
  // The same buttons serve all rows, so each call has to hide what the row before it showed as
  // well as show its own.
  for (const Case& c : cases) {
    fake.consent = c.state;
    setup.OpenSettingPopUp();
    EXPECT_EQ(setup.PrivacySettingButton->activeSelf(), c.settings) << int(c.state);
    EXPECT_EQ(setup.PrivacyPolicyButton->activeSelf(), !c.settings) << int(c.state);
    EXPECT_EQ(setup.TermsOfUseButton->activeSelf(), !c.settings) << int(c.state);
  }
  setup.PrivacySettingsButtonClick();
  EXPECT_EQ(fake.CallsOf("ShowPrivacySettings").size(), 1u);
  std::vector<std::string> opened;
  // The opener is shared by the whole program and its replacement captures a local, so the former
  // one is saved here and put back before the test ends. The checks in between are EXPECTs, which
  // do not return early and skip that.
  const game::PolicySettingSetup::Opener system = game::PolicySettingSetup::opener();
  game::PolicySettingSetup::opener() = [&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  };
  fake.privacyPolicyUrl = "file:///etc/passwd";
  setup.PrivacyPolicyButtonClick();
  EXPECT_TRUE(runner.logs().Contains("only https addresses are opened"));
  // The click is logged and dropped before the opener is called, so nothing is recorded.
  EXPECT_TRUE(opened.empty());
  game::PolicySettingSetup::opener() = system;
}

}  // namespace
