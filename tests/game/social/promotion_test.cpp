/*
 * Covers the panel that advertises other games, the panel shown when no ad is available, and the
 * recap's advertisement notice. The page opener is a process-wide hook, replaced here by one that
 * records addresses, so no browser starts. Store addresses come from the recording services, keyed
 * by game name.
 */
#include "game/economy/other_games_video_promotion.h"

#include <gtest/gtest.h>

#include "engine/core/headless_runner.h"
#include "engine/core/objects.h"
#include "engine/ui/text.h"
#include "engine/video/video_surface.h"
#include "game/economy/level20_ads.h"
#include "game/economy/no_available_ads.h"
#include "game/services/policy_setting_setup.h"
#include "game/social/outro.h"
#include "publisher/recording_services.h"

using namespace engine;
using namespace game;

namespace {

class PromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    publisher::Services::Use(&services);
    // Kept so that TearDown can put it back; the replacement captures this fixture and must not
    // outlive it.
    saved_ = PolicySettingSetup::opener();
    PolicySettingSetup::opener() = [this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    };
  }
  void TearDown() override {
    PolicySettingSetup::opener() = saved_;
    publisher::Services::Use(nullptr);
  }
  OtherGamesVideoPromotion& Make(const std::string& game) {
    GameObject& g = GameObject::Create("Promotion");
    auto& surface = g.AddComponent<VideoSurface>();
    auto& p = g.AddComponent<OtherGamesVideoPromotion>();
    p.videoPlayer = surface;
    p.gameNameText = GameObject::Create("Name").AddComponent<Text>();
    Image frame(8, 8, 3);
    // The authored address differs from what the tests configure, so its use would show up in
    // opened.
    p.promotions = {VideoPromotion{game, "", "https://authored.example/not-used", VideoClip::FromFrames({frame, frame}, 10, "clip")}};
    return p;
  }
  publisher::RecordingServices services;
  PolicySettingSetup::Opener saved_;
  std::vector<std::string> opened;
  HeadlessRunner runner;
};

TEST_F(PromotionTest, PlaysTheChosenVideoAndOpensOnlyItsConfiguredHttpsPage) {
  services.promotionStoreUrls["Knit Rush"] = "https://store.example/knit-rush";
  auto& p = Make("Knit Rush");
  // Called before any frame has run, when no promotion has been picked yet; the call has to be
  // harmless in that state.
  p.OpenPromotionURL();
  EXPECT_TRUE(opened.empty()) << "nothing is chosen before it starts";
  runner.Step(3);
  ASSERT_NE(p.currentPromotion, nullptr);
  EXPECT_EQ(p.gameNameText->text, "Knit Rush");
  EXPECT_TRUE(p.videoPlayer->player.isPlaying());
  p.OpenPromotionURL();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/knit-rush"});
}

TEST_F(PromotionTest, WithoutAConfiguredPageNothingOpens) {
  auto& p = Make("Unknown Game");
  runner.Step(3);
  // No address was configured for this name, so the call leaves a log message and opens nothing.
  p.OpenPromotionURL();
  EXPECT_TRUE(opened.empty()) << "the authored address is never used";
  EXPECT_TRUE(runner.logs().Contains("No store page is configured"));
}

TEST_F(PromotionTest, ClosingTheNoAdsPanelRemovesItsRoot) {
  GameObject& panel = GameObject::Create("NoAdsCanvas");
  GameObject& button = GameObject::Create("Canvas", &panel.transform());
  button.AddComponent<NoAvailableAds>().DestroyParent();
  // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
  // the panel goes, where a plain reference would dangle.
  Ref<GameObject> root(panel);
  runner.Step();
  EXPECT_FALSE(root);
}

TEST_F(PromotionTest, TheAdNoticeFollowsItsSettingAndMovesTheRecapHeader) {
  // Each pass builds its own recap, so the second result does not depend on what the first left
  // behind. The one setting drives both the notice and the flag on the outro.
  for (bool on : {false, true}) {
    GameObject& g = GameObject::Create("Recap");
    auto& outro = g.AddComponent<Outro>();
    auto& ads = g.AddComponent<Level20Ads>();
    ads.activateAds = on;
    ads.outroScript = outro;
    ads.textAds = GameObject::Create("Notice");
    runner.Step();
    EXPECT_EQ(ads.textAds->activeSelf(), on);
    EXPECT_EQ(outro.useSquidGameLose, on);
  }
}

}  // namespace
