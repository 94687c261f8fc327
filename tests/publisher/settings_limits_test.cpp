// Settings files a hostile user or machine may leave: absurd durations, pipes in a file's place,
// files too large to be settings.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "publisher/local/consent_store.h"
#include "publisher/local/local_services_config.h"
#include "publisher_test_util.h"

namespace publisher::testing {
namespace {

// A stuck open would hang the suite; the alarm turns it into a failure.
class NoHang {
 public:
  // When the alarm fires, the default action of SIGALRM ends the whole process, so the tests after
  // a stuck one don't run either.
  NoHang() { ::alarm(20); }
  // Cancels the pending alarm, which would otherwise go off in the middle of a later test.
  ~NoHang() { ::alarm(0); }
};

// One row of the table. `value` is text pasted unquoted into the JSON, so spellings such as 1e308
// or 60.01 reach the parser exactly as written, and `field` selects the config member that must
// end up as `expected`.
struct DurationCase {
  const char* name;
  const char* key;
  const char* value;
  double expected;
  bool logged;
  double LocalServicesConfig::*field;
};

class DurationLimitTest : public ::testing::TestWithParam<DurationCase> {
 protected:
  ScratchDir dir_;
};

// Delays and gaps stay within ten minutes; an interstitial can always be closed after 30 s and
// a rewarded ad always pays after 60 s, so no settings file keeps a day from finishing.
TEST_P(DurationLimitTest, IsKeptWithinItsLimit) {
  const DurationCase& c = GetParam();
  const auto path = dir_ / LocalServices::kSettingsFileName;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(path) << "{\"" << c.key << "\": " << c.value << "}";
  LocalServicesConfig config;
  std::string error;
  engine::LogCapture cap;
  // A value out of range doesn't fail the load: it is replaced by the limit and the load still
  // succeeds.
  ASSERT_TRUE(LocalServicesConfig::LoadSettingsFile(path, config, &error)) << error;
  EXPECT_EQ(config.*c.field, c.expected);
  char using_[32];
  std::snprintf(using_, sizeof using_, "using %g", c.expected);
  // One comparison covers both directions. For 30.5 the log must hold the key and "using 30"; for
  // exactly 30 the two must not both appear.
  EXPECT_EQ(cap.Contains(c.key) && cap.Contains(using_), c.logged)
      << ::testing::PrintToString(cap.lines());
}

// The JustOver and AtLimit pairs pin the limit as inclusive: 60.01 becomes 60 and is logged, while
// 60 is kept without a word.
INSTANTIATE_TEST_SUITE_P(
    Settings, DurationLimitTest,
    ::testing::Values(DurationCase{"CountdownHuge", "interstitialCountdownSeconds", "1e308", 30,
                                   true, &LocalServicesConfig::interstitialCountdown},
                      DurationCase{"CountdownTenMinutes", "interstitialCountdownSeconds", "600",
                                   30, true, &LocalServicesConfig::interstitialCountdown},
                      DurationCase{"CountdownJustOver", "interstitialCountdownSeconds", "30.5", 30,
                                   true, &LocalServicesConfig::interstitialCountdown},
                      DurationCase{"CountdownAtLimit", "interstitialCountdownSeconds", "30", 30,
                                   false, &LocalServicesConfig::interstitialCountdown},
                      DurationCase{"RewardedHuge", "rewardedSeconds", "86400", 60, true,
                                   &LocalServicesConfig::rewardedDuration},
                      DurationCase{"RewardedJustOver", "rewardedSeconds", "60.01", 60, true,
                                   &LocalServicesConfig::rewardedDuration},
                      DurationCase{"RewardedAtLimit", "rewardedSeconds", "60", 60, false,
                                   &LocalServicesConfig::rewardedDuration},
                      DurationCase{"StartDelayHuge", "interstitialStartDelaySeconds", "1e20", 600,
                                   true, &LocalServicesConfig::startDelay},
                      DurationCase{"GapHuge", "interstitialMinGapSeconds", "31536000", 600, true,
                                   &LocalServicesConfig::minGap},
                      DurationCase{"GapOrdinary", "interstitialMinGapSeconds", "45", 45, false,
                                   &LocalServicesConfig::minGap}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the settings file, which pulls a large value back to its limit, the parser refuses 601
// outright and names the range in the error.
TEST(DurationLimitTest, CommandLineSecondsSayTheRange) {
  EXPECT_EQ(LocalServicesConfig::ParseSeconds("600", nullptr), 600.0);
  std::string error;
  EXPECT_FALSE(LocalServicesConfig::ParseSeconds("601", &error));
  EXPECT_NE(error.find("from 0 to 600"), std::string::npos) << error;
}

class SettingsFileTypeTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

// Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
// the guard has to be in place before either load.
TEST_F(SettingsFileTypeTest, PipeInPlaceOfEitherFileIsRefusedWithoutWaiting) {
  NoHang guard;
  const auto settings = dir_ / LocalServices::kSettingsFileName;
  const auto consent = dir_ / LocalServices::kConsentFileName;
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(consent.c_str(), 0600), 0);

  LocalServicesConfig config;
  // Set beforehand to show that a refused file leaves the config as it was.
  config.minGap = 9.0;
  std::string error;
  EXPECT_FALSE(LocalServicesConfig::LoadSettingsFile(settings, config, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(config.minGap, 9.0);

  engine::LogCapture cap;
  // Load has no error argument, so the reason for the refusal is looked for in the log.
  EXPECT_EQ(ConsentStore(consent).Load(), std::nullopt);
  EXPECT_TRUE(cap.Contains("not a regular file")) << ::testing::PrintToString(cap.lines());
}

TEST_F(SettingsFileTypeTest, OversizedFileIsRefusedUnread) {
  const auto settings = dir_ / LocalServices::kSettingsFileName;
  {
    std::ofstream out(settings);
    // Padding of 2 MiB of spaces keeps the JSON well formed, which leaves size as the only ground
    // for refusal.
    out << "{\"ads\": \"none\", \"seed\": 3" << std::string(2 << 20, ' ') << "}";
  }
  LocalServicesConfig config;
  std::string error;
  EXPECT_FALSE(LocalServicesConfig::LoadSettingsFile(settings, config, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  // The file asks for "none", so an unchanged fill shows that nothing from it was applied.
  EXPECT_EQ(config.fill, FillMode::Ready());
}

}  // namespace
}  // namespace publisher::testing
