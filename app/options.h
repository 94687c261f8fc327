#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay_style.h"

namespace app {

// Everything the command line can set. Defaults are what a player gets from a plain start.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> dataDir;
  // The game's data files (the catalogue); unset: found from the executable's place.
  std::optional<std::string> assetsDir;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  bool headless = false;
  std::optional<std::string> screenshot;
  // With a screenshot: a series of pictures along the run, one every N frames (0: none).
  int screenshotEvery = 0;
  int frames = 0;  // 0: run until the window closes
  bool autoplay = false;
  AutoplayStyle autoplayStyle = AutoplayStyle::Default;
  int days = 1;
  std::optional<std::string> report;
  // A CSV line per frame: its time and where it went.
  std::optional<std::string> frameLog;
  unsigned seed = 1;
  bool seedGiven = false;
  // Advertisement fill ("ready", "none" or "random:P") and interstitial pacing in seconds; unset
  // values come from publisher.json in the data folder, else the package's defaults.
  std::optional<std::string> ads;
  std::optional<double> adStartDelay;
  std::optional<double> adMinGap;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};

// One command-line flag as --help and the manual page show it.
struct FlagDoc {
  std::string_view name;      // "--size"
  std::string_view argument;  // "WxH"; empty for a switch
  std::string_view help;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// Every flag in the order --help lists them; the one table behind the help text and the manual.
std::vector<FlagDoc> FlagDocs();
// The --help text: every flag with its argument and meaning.
std::string HelpText();

}  // namespace app
