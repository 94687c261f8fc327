/*
 * Feeds argument lists to ParseOptions and checks the two halves of its result: the error text and
 * the options. An empty error means the list was accepted, so the tests of good input check it
 * before they rely on the values. Bad input is judged by the error text alone. The last test
 * searches the help text for flag names. Each call parses its own list, so no state passes between
 * the tests.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using app::ParseOptions;

namespace {

TEST(OptionsTest, DefaultsWithNoArguments) {
  // The list holds no program name, so an empty one stands for a run without flags.
  auto r = ParseOptions({});
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(r.options.width, 540);
  EXPECT_EQ(r.options.height, 960);
  EXPECT_FALSE(r.options.autoplay);
}

TEST(OptionsTest, ValuesInBothSpellings) {
  // A value may be the next argument or follow '=' in the same one; both forms are mixed in one
  // list to show that neither disturbs its neighbours.
  auto r = ParseOptions({"--size", "720x1280", "--data-dir=/tmp/x", "--autoplay", "--days", "30",
                         "--seed=7", "--screenshot", "a.png", "--frames", "3", "--assets", "/opt/data",
                         "--screenshot-every", "30", "--frame-log=frames.csv"});
  // ASSERT stops the test here, because the fields dereferenced below need a successful parse to
  // hold a value.
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.width, 720);
  EXPECT_EQ(r.options.height, 1280);
  EXPECT_EQ(*r.options.dataDir, "/tmp/x");
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.days, 30);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(*r.options.screenshot, "a.png");
  EXPECT_EQ(r.options.frames, 3);
  EXPECT_EQ(*r.options.assetsDir, "/opt/data");
  EXPECT_TRUE(ParseOptions({"--version"}).options.version);
  EXPECT_EQ(r.options.screenshotEvery, 30);
  EXPECT_EQ(*r.options.frameLog, "frames.csv");
  // The list above has --autoplay but no --autoplay-style, so switching the bot on leaves the
  // style at its default.
  EXPECT_EQ(r.options.autoplayStyle, app::AutoplayStyle::Default);
  EXPECT_EQ(ParseOptions({"--autoplay-style", "person"}).options.autoplayStyle, app::AutoplayStyle::Person);
  EXPECT_EQ(ParseOptions({"--autoplay-style=default"}).options.autoplayStyle, app::AutoplayStyle::Default);
  auto ads = ParseOptions({"--ads", "random:0.25", "--ad-start-delay", "0", "--ad-gap=2.5"});
  ASSERT_TRUE(ads.error.empty()) << ads.error;
  // The setting is kept as the text given, although parsing also checks it: random:1.5 is refused
  // in the test below.
  EXPECT_EQ(*ads.options.ads, "random:0.25");
  // Zero is the lowest delay accepted and must arrive as a set value, not as an absent one.
  EXPECT_DOUBLE_EQ(*ads.options.adStartDelay, 0.0);
  EXPECT_DOUBLE_EQ(*ads.options.adMinGap, 2.5);
}

TEST(OptionsTest, BadInputIsAnErrorNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // A part of the expected error, matched as a substring. Limits are probed one step outside:
    // 100001 days against a maximum of 100000, or a delay of 601 against 600.
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option"},
      {{"--size", "540"}, "--size expects WxH"},
      {{"--size", "10x10"}, "between 64"},
      {{"--size", "axb"}, "--size"},
      {{"--days", "0"}, "--days expects a whole number from 1 to 100000"},
      {{"--days", "100001"}, "from 1 to 100000"},
      {{"--frames", "100000001"}, "--frames expects a whole number from 1 to 100000000"},
      {{"--ad-start-delay", "601"}, "from 0 to 600"},
      {{"--days", "3d"}, "--days"},
      {{"--frames"}, "needs a value"},
      {{"--screenshot-every", "0"}, "--screenshot-every expects a positive number"},
      {{"--autoplay=yes"}, "takes no value"},
      {{"--seed", "-1"}, "--seed"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--assets="}, "--assets needs a folder"},
      {{"--frame-log="}, "--frame-log needs a file name"},
      {{"--version=2"}, "takes no value"},
      {{"--ads", "sometimes"}, "--ads:"},
      {{"--ads", "random:1.5"}, "--ads:"},
      {{"--ad-gap", "-3"}, "--ad-gap:"},
      {{"--autoplay-style", "robot"}, "--autoplay-style expects default or person, got 'robot'"},
  };
  for (auto& c : cases) {
    auto r = ParseOptions(c.args);
    // An empty error contains none of these texts, so bad input that was accepted fails here too.
    // The message prints args[0], so every case needs at least one argument.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

TEST(OptionsTest, HelpListsEveryFlag) {
  std::string help = app::HelpText();
  // EXPECT keeps the loop going, so one run reports every listed flag that the help lacks.
  for (const char* f : {"--help", "--version", "--assets", "--data-dir", "--fullscreen", "--size", "--screenshot", "--frames",
                        "--autoplay", "--days", "--report", "--seed", "--ads", "--ad-start-delay",
                        "--ad-gap", "--screenshot-every", "--frame-log"})
    EXPECT_NE(help.find(f), std::string::npos) << f;
}

}  // namespace
