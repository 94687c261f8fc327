/*
 * Turns command-line words into an Options value and builds the help text from the same table.
 * Flags() holds one row per flag, whose apply function checks the value and writes it into
 * Options. ParseOptions finds the row, collects the value and calls apply, stopping at the first
 * error. FlagDocs copies the rows' texts and HelpText lays them out, so a new row is parsed and
 * documented without other changes here. A repeated flag simply assigns again, so its last value
 * stays.
 */
#include "app/options.h"

#include <charconv>

#include "publisher/local/local_services_config.h"
#include <functional>
#include <sstream>

namespace app {
namespace {

// One row of the table. Whether `argument` is null also steers parsing: it decides if ParseOptions
// takes a value for the flag or refuses one.
struct Flag {
  const char* name;
  const char* argument;  // null: a switch
  const char* help;
  // A switch is called with an empty string. An empty result means success; any other text ends
  // the parse and becomes ParseResult::error.
  std::function<std::string(Options&, const std::string&)> apply;  // returns an error
};

// Accepts only text that is a number from end to end: "12" passes, while "12px", "+12", " 12" and
// "" fail. A number too large for long fails through `ec`. `out` may already hold an out-of-range
// number when the result is false, so callers must use it only after success.
bool ParseInt(const std::string& text, long lo, long hi, long& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

const std::vector<Flag>& Flags() {
  // Built once, on the first call, and never changed, so the Flag pointer ParseOptions holds stays
  // valid.
  static const std::vector<Flag> flags = {
      {"--help", nullptr, "print a summary of the flags and exit",
       [](Options& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
      {"--version", nullptr, "print the version and exit",
       [](Options& o, const std::string&) {
         o.version = true;
         return std::string();
       }},
      {"--data-dir", "DIR", "keep saved progress and pictures in DIR (default: $XDG_DATA_HOME/hemloft)",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--data-dir needs a folder");
         o.dataDir = v;
         return std::string();
       }},
      {"--assets", "DIR", "read the game's data files from DIR (default: the installed ones)",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--assets needs a folder");
         o.assetsDir = v;
         return std::string();
       }},
      {"--fullscreen", nullptr, "start in a full-screen window",
       [](Options& o, const std::string&) {
         o.fullscreen = true;
         return std::string();
       }},
      {"--size", "WxH", "window size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         size_t x = v.find('x');
         long w = 0, h = 0;
         // "540x960" splits into "540" and "960"; "540x960x2" fails because "960x2" is not a whole
         // number. Width and height are stored only after both sides pass, so a bad height leaves
         // the old size intact.
         if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 16384, w) ||
             !ParseInt(v.substr(x + 1), 64, 16384, h))
           return "--size expects WxH with each side between 64 and 16384, got '" + v + "'";
         o.width = int(w);
         o.height = int(h);
         return std::string();
       }},
      {"--headless", nullptr, "run without a window (rendering offscreen)",
       [](Options& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--screenshot", "FILE", "write the window's image as a PNG after the run",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--screenshot needs a file name");
         o.screenshot = v;
         return std::string();
       }},
      {"--screenshot-every", "N", "with --screenshot: also write FILE's name plus the frame number every N frames",
       [](Options& o, const std::string& v) {
         long n = 0;
         // Zero is refused, so "no series" can only be had by leaving the flag out.
         if (!ParseInt(v, 1, 100000000, n)) return "--screenshot-every expects a positive number, got '" + v + "'";
         o.screenshotEvery = int(n);
         return std::string();
       }},
      {"--frames", "N", "stop after N frames",
       [](Options& o, const std::string& v) {
         long n = 0;
         if (!ParseInt(v, 1, 100000000, n))
           return "--frames expects a whole number from 1 to 100000000, got '" + v + "'";
         o.frames = int(n);
         return std::string();
       }},
      {"--autoplay", nullptr, "let the built-in player play the game",
       [](Options& o, const std::string&) {
         o.autoplay = true;
         return std::string();
       }},
      {"--autoplay-style", "STYLE",
       "with --autoplay: default (presses where the game listens) or person (plays from what is "
       "drawn, at a hand's pace)",
       [](Options& o, const std::string& v) {
         if (v == "default") o.autoplayStyle = AutoplayStyle::Default;
         else if (v == "person") o.autoplayStyle = AutoplayStyle::Person;
         else return "--autoplay-style expects default or person, got '" + v + "'";
         return std::string();
       }},
      {"--days", "N", "with --autoplay: play N days, then stop (default 1)",
       [](Options& o, const std::string& v) {
         long n = 0;
         if (!ParseInt(v, 1, 100000, n))
           return "--days expects a whole number from 1 to 100000, got '" + v + "'";
         o.days = int(n);
         return std::string();
       }},
      {"--report", "FILE", "with --autoplay: write timing and memory figures as JSON",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--report needs a file name");
         o.report = v;
         return std::string();
       }},
      {"--frame-log", "FILE", "write one CSV line per frame: its time, where it went and what it drew",
       [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--frame-log needs a file name");
         o.frameLog = v;
         return std::string();
       }},
      {"--seed", "S", "seed for every random choice, to repeat a run",
       [](Options& o, const std::string& v) {
         long n = 0;
         // The upper limit is the largest 32-bit unsigned value, so the cast below keeps the
         // number whole.
         if (!ParseInt(v, 0, 4294967295L, n)) return "--seed expects a number, got '" + v + "'";
         o.seed = unsigned(n);
         // The default seed is 1 too, so this flag is what tells an explicit "--seed 1" from no
         // seed at all.
         o.seedGiven = true;
         return std::string();
       }},
      {"--ads", "MODE", "advertisement fill: ready, none or random:P (P from 0 to 1)",
       [](Options& o, const std::string& v) {
         std::string error;
         // The parsed mode serves only as a check; Options keeps the text as typed.
         if (!publisher::LocalServicesConfig::ParseFillMode(v, &error)) return "--ads: " + error;
         o.ads = v;
         return std::string();
       }},
      {"--ad-start-delay", "S", "seconds after start before the first interstitial (default 30)",
       [](Options& o, const std::string& v) {
         std::string error;
         auto s = publisher::LocalServicesConfig::ParseSeconds(v, &error);
         if (!s) return "--ad-start-delay: " + error;
         o.adStartDelay = *s;
         return std::string();
       }},
      {"--ad-gap", "S", "least seconds between two interstitials (default 45)",
       [](Options& o, const std::string& v) {
         std::string error;
         auto s = publisher::LocalServicesConfig::ParseSeconds(v, &error);
         if (!s) return "--ad-gap: " + error;
         o.adMinGap = *s;
         return std::string();
       }},
  };
  return flags;
}

}  // namespace

// On failure the result still carries the options applied before the bad word, so callers must
// look at `error` before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--report=a=b" gives the value "a=b". Words without leading
    // dashes are left whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : Flags())
      if (arg == f.name) flag = &f;
    if (!flag) {
      r.error = "unknown option '" + args[i] + "' (see --help)";
      return r;
    }
    // The next word is taken whatever it looks like: "--report --days" names the file "--days".
    // `inlineValue` keeps "--report=" from taking that word; its empty value goes to apply, which
    // refuses it.
    if (flag->argument && !inlineValue) {
      if (i + 1 >= args.size()) {
        r.error = std::string(flag->name) + " needs a value: " + flag->argument;
        return r;
      }
      // Advancing `i` here keeps the loop from reading the value as a flag.
      value = args[++i];
    } else if (!flag->argument && inlineValue) {
      // This also refuses an empty value, as in "--help=".
      r.error = std::string(flag->name) + " takes no value";
      return r;
    }
    if (std::string err = flag->apply(r.options, value); !err.empty()) {
      r.error = err;
      return r;
    }
  }
  return r;
}

std::vector<FlagDoc> FlagDocs() {
  std::vector<FlagDoc> docs;
  // A null argument must become an empty string first, since a string_view cannot be built from a
  // null pointer. The views point at string literals, so they outlive the returned vector.
  for (const Flag& f : Flags()) docs.push_back({f.name, f.argument ? f.argument : "", f.help});
  return docs;
}

std::string HelpText() {
  std::ostringstream out;
  out << "Usage: hemloft [options]\n\nOptions:\n";
  for (const FlagDoc& f : FlagDocs()) {
    std::string left = "  " + std::string(f.name);
    if (!f.argument.empty()) left += " " + std::string(f.argument);
    out << left;
    // Pads the left part to 24 columns: "  --size WxH" is 12 long and gets 12 spaces. A longer
    // left part gets no padding, and the single space written next still separates it from the
    // help.
    for (size_t n = left.size(); n < 24; ++n) out << ' ';
    out << ' ' << f.help << '\n';
  }
  return out.str();
}

}  // namespace app
