// Fill-mode text, seconds and the publisher.json settings file: what is accepted, and that
// anything wrong is refused with a sentence naming it while the settings stay as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "publisher/local/ad_fill.h"
#include "publisher/local/local_services_config.h"
#include "publisher_test_util.h"
#include "tests/support/param_names.h"

namespace publisher::testing {
namespace {

// One row of the accept table. Equality is judged on the parsed mode, not on its spelling:
// "random:1" and "random:1.000" must both give FillMode::Random(1.0).
struct GoodFill {
  const char* text;
  FillMode expected;
};

class GoodFillModeTest : public ::testing::TestWithParam<GoodFill> {};

TEST_P(GoodFillModeTest, Parses) {
  std::string error;
  // The result may hold no mode, so the ASSERT below has to end the test before *mode is read; an
  // EXPECT there would go on and dereference an empty result.
  auto mode = LocalServicesConfig::ParseFillMode(GetParam().text, &error);
  ASSERT_TRUE(mode) << error;
  EXPECT_EQ(*mode, GetParam().expected);
  // What it prints reads back as the same mode (the app echoes it in its help and logs).
  EXPECT_EQ(LocalServicesConfig::ParseFillMode(mode->ToString(), nullptr), mode);
}

// Each text becomes part of a test name through TestName, and GoogleTest needs those names to be
// unique within the suite, so a new row must not reduce to the name of an existing one.
INSTANTIATE_TEST_SUITE_P(Texts, GoodFillModeTest,
                         ::testing::Values(GoodFill{"ready", FillMode::Ready()},
                                           GoodFill{"none", FillMode::None()},
                                           GoodFill{"random:0", FillMode::Random(0.0)},
                                           GoodFill{"random:1", FillMode::Random(1.0)},
                                           GoodFill{"random:1.000", FillMode::Random(1.0)},
                                           GoodFill{"random:0.25", FillMode::Random(0.25)}),
    [](const auto& info) { return hemloft::testing::TestName(info.param.text); });

class BadFillModeTest : public ::testing::TestWithParam<const char*> {};

// The parameter is the bare text. A refusal has to come back both as an empty result and as a
// filled error string.
TEST_P(BadFillModeTest, IsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(LocalServicesConfig::ParseFillMode(GetParam(), &error));
  EXPECT_FALSE(error.empty());
  // Either sentence will do, the one listing the modes or the one giving the range; the test does
  // not fix which text earns which. Rewording these messages in the parser means changing the
  // fragments here.
  const bool explains = error.find("ready, none") != std::string::npos ||
                        error.find("from 0 to 1") != std::string::npos;
  EXPECT_TRUE(explains) << error;
}

// The texts cover wrong case, spaces on either side, a missing number, values just outside the
// range (1.0001, -0.1), signs, a missing digit on either side of the point, exponents, nan and
// inf, and a decimal comma. The index in front of each name keeps the names distinct even where
// TestName turns two texts into the same word.
INSTANTIATE_TEST_SUITE_P(Texts, BadFillModeTest,
                         ::testing::Values("", "Ready", " ready", "ready ", "always", "random",
                                           "random:", "random:1.5", "random:1.0001", "random:-0.1",
                                           "random:+0.5", "random:.5", "random:1.", "random:0..5",
                                           "random:0.5x", "random:1e-1", "random:nan", "random:inf",
                                           "random: 0.5", "random:0,5"),
    [](const auto& info) { return std::to_string(info.index) + "_" + hemloft::testing::TestName(info.param); });

TEST(ParseSecondsTest, AcceptsPlainNonNegativeDecimalsOnly) {
  // The result is compared without being unwrapped: an empty one equals no number, so a failed
  // parse shows up as a failed expectation and not as a bad dereference.
  EXPECT_EQ(LocalServicesConfig::ParseSeconds("0", nullptr), 0.0);
  EXPECT_EQ(LocalServicesConfig::ParseSeconds("2.5", nullptr), 2.5);
  EXPECT_EQ(LocalServicesConfig::ParseSeconds("45", nullptr), 45.0);
  for (const char* bad : {"", "-1", "1e3", "abc", "3s", " 3", "nan"}) {
    // Declared inside the loop so that the message of an earlier text cannot satisfy the check for
    // a later one.
    std::string error;
    EXPECT_FALSE(LocalServicesConfig::ParseSeconds(bad, &error)) << bad;
    EXPECT_NE(error.find("seconds"), std::string::npos) << error;
  }
}

TEST(AdFillTest, RandomFillRepeatsForASeedAndFollowsItsChance) {
  // Builds a fresh AdFill on each call, so every string starts from the seed's first draw. Answers
  // become '1' or '0', which lets whole sequences be compared at once.
  auto draws = [](double p, std::uint32_t seed) {
    AdFill fill(FillMode::Random(p), seed);
    std::string s;
    for (int i = 0; i < 400; ++i) s += fill.QueryRewarded() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(draws(0.5, 3), draws(0.5, 3));
  EXPECT_NE(draws(0.5, 3), draws(0.5, 4));
  // With 400 draws at 0.5 the standard deviation of the share is 0.025, so 0.08 is a little over
  // three of them, or roughly 168 to 232 ones. The seed is fixed, so the outcome does not vary
  // between runs.
  for (double p : {0.1, 0.5, 0.9}) {
    const std::string s = draws(p, 11);
    const double share = double(std::count(s.begin(), s.end(), '1')) / double(s.size());
    EXPECT_NEAR(share, p, 0.08) << p;
  }
  // At the two ends of the range no tolerance is allowed: one stray answer in 400 fails.
  EXPECT_EQ(draws(0.0, 5), std::string(400, '0'));
  EXPECT_EQ(draws(1.0, 5), std::string(400, '1'));
}

// Were the show to make its own independent draw, it would agree with the query only half the time
// at this chance, so 50 matches in a row would be practically impossible.
TEST(AdFillTest, AShowUsesTheAnswerOfTheQueryBeforeIt) {
  AdFill fill(FillMode::Random(0.5), 21);
  for (int i = 0; i < 50; ++i) {
    const bool ready = fill.QueryRewarded();
    EXPECT_EQ(fill.TakeRewarded(), ready) << i;
  }
}

// --- Settings file --------------------------------------------------------------------------

class SettingsFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is flushed and closed before the path is returned and
  // can be read at once. Binary mode keeps line ends as written. A second call in the same test
  // replaces the earlier content.
  std::filesystem::path Write(const std::string& text) {
    const auto path = dir_ / LocalServices::kSettingsFileName;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  ScratchDir dir_;
};

TEST_F(SettingsFileTest, EveryKeyIsApplied) {
  const auto path = Write(R"({
    "ads": "random:0.3",
    "interstitialStartDelaySeconds": 5,
    "interstitialMinGapSeconds": 12.5,
    "interstitialCountdownSeconds": 0,
    "rewardedSeconds": 2,
    "interstitialFirstAfterLevels": 3,
    "interstitialsPerLevel": 2,
    "seed": 4294967295,
    "consent": "NE",
    "privacyPolicyUrl": "https://studio.example/privacy",
    "termsOfUseUrl": "https://studio.example/terms?lang=en"
  })");
  LocalServicesConfig config;
  std::string error;
  ASSERT_TRUE(LocalServicesConfig::LoadSettingsFile(path, config, &error)) << error;
  // The JSON keys and the fields they fill have different names: "ads" goes to fill,
  // "rewardedSeconds" to rewardedDuration.
  EXPECT_EQ(config.fill, FillMode::Random(0.3));
  EXPECT_EQ(config.startDelay, 5.0);
  EXPECT_EQ(config.minGap, 12.5);
  EXPECT_EQ(config.interstitialCountdown, 0.0);
  EXPECT_EQ(config.rewardedDuration, 2.0);
  EXPECT_EQ(config.firstAfterLevels, 3);
  EXPECT_EQ(config.interstitialsPerLevel, 2);
  // The largest 32-bit unsigned value; the SeedTooLarge row further down is exactly one more and
  // must be refused.
  EXPECT_EQ(config.seed, 4294967295u);
  EXPECT_EQ(config.consentOverride, ConsentState::NE);
  EXPECT_EQ(config.privacyPolicyUrl, "https://studio.example/privacy");
  EXPECT_EQ(config.termsOfUseUrl, "https://studio.example/terms?lang=en");
}

TEST_F(SettingsFileTest, KeysLeftOutKeepTheirValues) {
  LocalServicesConfig config;
  // Set before loading, because the loader writes into the config it is given: a key that is
  // absent must leave this 7.0 alone.
  config.minGap = 7.0;
  ASSERT_TRUE(LocalServicesConfig::LoadSettingsFile(Write(R"({"ads":"none"})"), config, nullptr));
  EXPECT_EQ(config.fill, FillMode::None());
  EXPECT_EQ(config.minGap, 7.0);
  // Compared with a fresh config and not with a number, so changing the default does not break the
  // test.
  EXPECT_EQ(config.startDelay, LocalServicesConfig{}.startDelay);
}

// Like the durations, a count past its limit is lowered to it and said so, not refused.
TEST_F(SettingsFileTest, FirstLevelsPastTheLimitAreLoweredToIt) {
  struct Case {
    const char* text;
    bool logged;
  };
  // The limit itself passes silently, and one past it is lowered with a log line. The last value
  // is 2^64 - 1, which would typically turn into -1 if it were narrowed to a signed int before
  // being compared with the limit.
  for (const Case& c :
       {Case{"10000", false}, Case{"10001", true}, Case{"18446744073709551615", true}}) {
    SCOPED_TRACE(c.text);
    LocalServicesConfig config;
    // A new capture for each row, in place before the load, so a line logged for one row is not
    // counted for the next.
    engine::LogCapture cap;
    ASSERT_TRUE(LocalServicesConfig::LoadSettingsFile(
        Write(std::string(R"({"interstitialFirstAfterLevels": )") + c.text + "}"), config,
        nullptr));
    EXPECT_EQ(config.firstAfterLevels, 10000);
    EXPECT_EQ(cap.Contains("using 10000"), c.logged) << ::testing::PrintToString(cap.lines());
  }
}

// One refused file. The name is used directly as the test name, so it must be unique and free of
// spaces and punctuation. errorMentions is a fragment the message must contain, usually the
// offending key.
struct BadSettings {
  const char* name;
  const char* text;  // null: no file at all
  const char* errorMentions;
};

// SettingsFileTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BadSettingsFileTest : public SettingsFileTest,
                            public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BadSettingsFileTest, IsRefusedAndChangesNothing) {
  const BadSettings& c = GetParam();
  // A null text writes nothing and points at a path that was never created, whereas "" writes a
  // real but empty file, which must be reported as damaged.
  const auto path = c.text ? Write(c.text) : dir_ / "missing.json";
  LocalServicesConfig config;
  // Values are put in beforehand so that a loader which resets the config, or applies keys as it
  // reads them, is caught. In the UnknownKey row a gap of 1 comes before the bad key, yet minGap
  // must still be 9.0.
  config.fill = FillMode::None();
  config.minGap = 9.0;
  std::string error;
  EXPECT_FALSE(LocalServicesConfig::LoadSettingsFile(path, config, &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
  EXPECT_EQ(config.fill, FillMode::None());
  EXPECT_EQ(config.minGap, 9.0);
  EXPECT_EQ(config.startDelay, LocalServicesConfig{}.startDelay);
  // Matters for the NegativeSeconds row, where a valid seed of 2 stands ahead of the refused
  // duration.
  EXPECT_EQ(config.seed, LocalServicesConfig{}.seed);
  EXPECT_EQ(config.firstAfterLevels, LocalServicesConfig{}.firstAfterLevels);
  EXPECT_EQ(config.interstitialsPerLevel, LocalServicesConfig{}.interstitialsPerLevel);
}

// Numbers must be real JSON numbers: "30" in quotes and true are refused for seconds. Counts and
// the seed must also be whole and not negative. The seed 4294967296 is 2^32, which would wrap to 0
// in 32 bits if it were let through.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFileTest,
    ::testing::Values(
        BadSettings{"Missing", nullptr, "missing.json"},
        BadSettings{"Damaged", R"({"ads": "ready", )", "damaged"},
        BadSettings{"Empty", "", "damaged"}, BadSettings{"NotAnObject", R"(["ready"])", "object"},
        // A good key before the bad one must not be applied either.
        BadSettings{"UnknownKey", R"({"interstitialMinGapSeconds": 1, "adz": "none"})", "\"adz\""},
        BadSettings{"BadFill", R"({"ads": "sometimes"})", "sometimes"},
        BadSettings{"FillNotText", R"({"ads": 1})", "\"ads\""},
        BadSettings{"NegativeSeconds", R"({"seed": 2, "rewardedSeconds": -1})", "rewardedSeconds"},
        BadSettings{"SecondsAsText", R"({"interstitialStartDelaySeconds": "30"})",
                    "interstitialStartDelaySeconds"},
        BadSettings{"SecondsAsBool", R"({"interstitialCountdownSeconds": true})",
                    "interstitialCountdownSeconds"},
        BadSettings{"NegativeFirstLevels", R"({"interstitialFirstAfterLevels": -1})",
                    "interstitialFirstAfterLevels"},
        BadSettings{"FractionalFirstLevels", R"({"interstitialFirstAfterLevels": 1.5})",
                    "interstitialFirstAfterLevels"},
        BadSettings{"FirstLevelsAsText", R"({"interstitialFirstAfterLevels": "1"})",
                    "interstitialFirstAfterLevels"},
        BadSettings{"NegativePerLevel", R"({"interstitialsPerLevel": -1})", "interstitialsPerLevel"},
        BadSettings{"FractionalPerLevel", R"({"interstitialsPerLevel": 0.5})",
                    "interstitialsPerLevel"},
        BadSettings{"NegativeSeed", R"({"seed": -1})", "seed"},
        BadSettings{"SeedTooLarge", R"({"seed": 4294967296})", "seed"},
        BadSettings{"FractionalSeed", R"({"seed": 1.5})", "seed"},
        BadSettings{"ConsentFromTheDialog", R"({"consent": "PA"})", "consent"},
        BadSettings{"ConsentUnknownName", R"({"consent": "yes"})", "consent"},
        // The pages go to the system opener: plain https only, nothing it could misread.
        BadSettings{"PolicyOverHttp", R"({"privacyPolicyUrl": "http://studio.example/privacy"})",
                    "privacyPolicyUrl"},
        BadSettings{"PolicyAsFile", R"({"privacyPolicyUrl": "file:///etc/passwd"})", "privacyPolicyUrl"},
        BadSettings{"TermsWithSpace", R"({"termsOfUseUrl": "https://a.example/x y"})", "termsOfUseUrl"},
        BadSettings{"TermsWithQuote", R"({"termsOfUseUrl": "https://a.example/\"x"})", "termsOfUseUrl"},
        BadSettings{"TermsNoHost", R"({"termsOfUseUrl": "https://"})", "termsOfUseUrl"},
        BadSettings{"TermsNotText", R"({"termsOfUseUrl": 5})", "termsOfUseUrl"}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return info.param.name; });

}  // namespace
}  // namespace publisher::testing
