// The consent dialog on first launch, the privacy settings dialog, and the answer kept in
// consent.json across launches.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/storage/file_util.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "publisher_test_util.h"
#include "tests/support/param_names.h"

namespace publisher::testing {
namespace {

using Option = ConsentDialog::Option;

// Adds a restart to the services fixture. The data folder belongs to the fixture and not to the
// services, so consent.json outlives them within one test.
class ConsentTest : public ServicesFixture {
 protected:
  std::filesystem::path consentFile() const { return dir_ / LocalServices::kConsentFileName; }
  // A later launch: new services on the same data folder.
  void Relaunch(LocalServicesConfig config = QuickConfig()) {
    // The old services are destroyed first and the engine runs a frame without them. Start alone
    // would also replace them, but with no frame in between. When none have been started yet, the
    // reset does nothing.
    services_.reset();
    runner().Step();
    Start(config);
  }
};

// stored is matched as exact text in consent.json, so a change in how the file is written, even a
// space after the colon, fails these cases.
struct AnswerCase {
  Option option;
  ConsentState expected;
  const char* stored;
};

class FirstLaunchTest : public ConsentTest, public ::testing::WithParamInterface<AnswerCase> {};

// Follows one answer all the way: asked by Setup, tapped, reported, written to disk, then read by
// new services that must not ask again. UNKNOWN is the state until the tap.
TEST_P(FirstLaunchTest, TheAnswerIsReportedAndKeptForTheNextLaunch) {
  Start();
  EXPECT_EQ(services().consentDialog(), nullptr) << "only Setup asks";
  services().Setup();
  services().Setup();  // the game calls it at creation and again at start
  runner().Step();
  ASSERT_NE(services().consentDialog(), nullptr);
  // The first dialog has no close button, so the player can't leave it without choosing; the
  // privacy settings dialog does have one.
  EXPECT_EQ(services().consentButton(Option::Close), nullptr);
  EXPECT_EQ(services().GetConsentState(), ConsentState::UNKNOWN);

  TapButton(services().consentButton(GetParam().option));
  runner().Step();
  EXPECT_EQ(services().consentDialog(), nullptr);
  EXPECT_EQ(services().GetConsentState(), GetParam().expected);
  auto stored = engine::ReadFile(consentFile());
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find(GetParam().stored), std::string::npos) << *stored;

  Relaunch();
  // Checked before Setup, so the kept answer must be available as soon as the services exist.
  EXPECT_EQ(services().GetConsentState(), GetParam().expected);
  services().Setup();
  runner().Step();
  EXPECT_EQ(services().consentDialog(), nullptr) << "answered already";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FirstLaunchTest,
    ::testing::Values(AnswerCase{Option::Accept, ConsentState::PA, R"("state":"PA")"},
                      AnswerCase{Option::OnlyNecessary, ConsentState::NPA, R"("state":"NPA")"}),
    [](const auto& info) { return std::string(info.param.option == Option::Accept ? "Accept" : "OnlyNecessary"); });

TEST_F(ConsentTest, DialogTakesEveryPointerAndOutlivesASceneLoad) {
  engine::SceneManager::RegisterScene(42, "publisher-consent-scene",
                                      [] { engine::GameObject::Create("Game"); });
  Start();
  services().Setup();
  runner().Step();
  // A point near the corner of the screen, away from the buttons: the dialog has to catch presses
  // there too, or they would reach the game behind it.
  runner().Press({30.0f, 30.0f});
  runner().Step();
  EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
  runner().Release();
  engine::SceneManager::LoadScene(42);
  runner().Step(2);
  // Loading another scene must not take the dialog down, since the player has not answered. The
  // tap below then shows that its buttons still work.
  ASSERT_NE(services().consentDialog(), nullptr);
  TapButton(services().consentButton(Option::Accept));
  runner().Step();
  EXPECT_EQ(services().GetConsentState(), ConsentState::PA);
}

TEST_F(ConsentTest, PrivacySettingsShowTheChoiceAndCanChangeOrKeepIt) {
  Start();
  services().Setup();
  runner().Step();
  TapButton(services().consentButton(Option::Accept));
  runner().Step();

  // Looks the label up afresh on each call, as the dialog is created and removed during the test.
  // A missing label gives "(none)", which makes a readable failure instead of a null dereference.
  auto currentText = [&] {
    engine::GameObject* current = engine::GameObject::Find("Privacy Settings/Panel/Current");
    return current ? current->GetComponent<engine::Text>()->text : std::string("(none)");
  };
  services().ShowPrivacySettings();
  services().ShowPrivacySettings();  // a second tap while open opens nothing more
  runner().Step();
  EXPECT_NE(currentText().find("Personalised ads"), std::string::npos) << currentText();
  // Close removes the dialog and leaves the earlier answer, PA, in force. The second visit below
  // changes it to NPA, and the relaunch shows that the change was stored too.
  TapButton(services().consentButton(Option::Close));
  runner().Step();
  EXPECT_EQ(services().consentDialog(), nullptr);
  EXPECT_EQ(services().GetConsentState(), ConsentState::PA);

  services().ShowPrivacySettings();
  runner().Step();
  TapButton(services().consentButton(Option::OnlyNecessary));
  runner().Step();
  EXPECT_EQ(services().GetConsentState(), ConsentState::NPA);
  Relaunch();
  EXPECT_EQ(services().GetConsentState(), ConsentState::NPA);
}

// The contents are cut-off JSON, an unknown name, a wrong top-level type, a number for the state,
// and UNKNOWN, which is a real state but no answer. Each must count as damaged and lead to a new
// question.
TEST_F(ConsentTest, DamagedFileIsLoggedAndThePlayerIsAskedAgain) {
  for (const char* damaged :
       {"{\"state\":", "{\"state\":\"MAYBE\"}", "[]", "{\"state\":4}", "{\"state\":\"UNKNOWN\"}"}) {
    SCOPED_TRACE(damaged);
    std::ofstream(consentFile(), std::ios::binary) << damaged;
    // Without this, the message from the previous round would satisfy the check for "is damaged".
    // The file is written before Relaunch because the new services read it while starting.
    runner().logs().Clear();
    Relaunch();
    EXPECT_TRUE(runner().logs().Contains("is damaged")) << damaged;
    EXPECT_EQ(services().GetConsentState(), ConsentState::UNKNOWN);
    services().Setup();
    runner().Step();
    ASSERT_NE(services().consentDialog(), nullptr);
    TapButton(services().consentButton(Option::OnlyNecessary));
    runner().Step();
    EXPECT_EQ(services().GetConsentState(), ConsentState::NPA);
  }
}

TEST_F(ConsentTest, UnwritableFolderKeepsTheAnswerForThisRun) {
  // A plain file stands where the data folder should be, so consent.json can't be created beneath
  // it. The services are built directly because Start always passes the scratch folder.
  const auto folder = dir_ / "file-not-folder";
  std::ofstream(folder) << "x";
  services_.emplace(runner_->engine(), folder, QuickConfig(), clock_.fn());
  services().Setup();
  runner().Step();
  TapButton(services().consentButton(Option::Accept));
  runner().Step();
  EXPECT_TRUE(runner().logs().Contains("consent: can't save"));
  EXPECT_EQ(services().GetConsentState(), ConsentState::PA);
}

// A configured state counts as an answer: it is reported even before Setup, and Setup then opens
// no dialog. Neither round stores a choice, so the second one isn't affected by the first.
TEST_F(ConsentTest, ConfiguredStateIsReportedWithoutAsking) {
  for (ConsentState state : {ConsentState::UA, ConsentState::NE}) {
    LocalServicesConfig config = QuickConfig();
    config.consentOverride = state;
    Relaunch(config);
    EXPECT_EQ(services().GetConsentState(), state);
    services().Setup();
    runner().Step();
    EXPECT_EQ(services().consentDialog(), nullptr);
  }
  // The privacy dialog still lets the player choose, and the choice then holds.
  services().ShowPrivacySettings();
  runner().Step();
  TapButton(services().consentButton(Option::Accept));
  runner().Step();
  EXPECT_EQ(services().GetConsentState(), ConsentState::PA);
}

TEST_F(ConsentTest, NoAdOpensOverTheConsentDialog) {
  Start();
  services().Setup();
  runner().Step();
  int continued = 0;
  // Starts as true so that false at the end proves the callback ran and reported no reward.
  bool rewardResult = true;
  // QuickConfig sets the start delay, gap and first levels to 0, so none of them can be what holds
  // the ad back. The game's continuation must still run exactly once, or the game would wait for
  // an ad that isn't coming.
  services().ShowInterstitial("x", [&] { ++continued; });
  services().ShowRewardedAd("y", [&](bool earned) { rewardResult = earned; });
  runner().Step();
  EXPECT_FALSE(services().adShowing());
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(rewardResult);
}

}  // namespace
}  // namespace publisher::testing
