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
  EXPECT_EQ(fake.DeliverAll(), 0);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(fake.CallsOf("ShowRewardedAd")[0].name, "rv");
}

TEST(RecordingServicesTest, NotReadyNeverRewards) {
  RecordingServices fake;
  fake.rewardedReady = false;
  bool got = true;
  fake.ShowRewardedAd("x", [&](bool r) { got = r; });
  fake.DeliverAll();
  EXPECT_FALSE(got);
}

TEST(RecordingServicesTest, GetFallsBackToABuiltInFake) {
  Services::Use(nullptr);
  EXPECT_NO_FATAL_FAILURE(Services::Get().Setup());
  RecordingServices mine;
  Services::Use(&mine);
  Services::Get().LevelUp(3, {{"level", 3}});
  ASSERT_EQ(mine.CallsOf("LevelUp").size(), 1u);
  EXPECT_EQ(std::get<std::int32_t>(mine.CallsOf("LevelUp")[0].params[0].second), 3);
  Services::Use(nullptr);
}

}  // namespace
