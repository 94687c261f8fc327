/*
 * Turns text typed by testers, in a JSON settings file or as single values, into checked settings
 * for the ads, pacing, consent and web pages. Single values go through a strict decimal parser
 * that the fill and seconds parsers share. The file loader works on a copy of the caller's
 * settings, sends each key to the check for its kind, and writes the copy back only after the last
 * key has passed. Failures come back as a false or empty result plus a sentence for the caller;
 * numbers in the file that are merely too large are mostly lowered and logged instead.
 */
#include "publisher/local/local_services_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/storage/file_util.h"
#include "engine/storage/json.h"

namespace publisher {
namespace {

// A null `error` means the caller wants no message, so the parsers can report without testing the
// pointer themselves.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Digits with at most one '.', a digit on each side of it when present ("1." and ".5" are
// refused so a typo does not slip through as a different number). No sign, exponent or spaces.
std::optional<double> ParsePlainDecimal(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  const size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    if (dot == 0 || dot + 1 == text.size()) return std::nullopt;
    if (text.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
  }
  // With signs ruled out here, a parsed value can't be negative, which is why the callers test
  // only the upper bound.
  for (char c : text)
    if (c != '.' && (c < '0' || c > '9')) return std::nullopt;
  double value = 0.0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Requires the whole text to be consumed, so a number followed by leftovers is not accepted as
  // its leading part.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Puts quotes around at most the first 40 bytes for use in a message; a 45-byte text shows 40 of
// them and then "...".
std::string Quoted(std::string_view text) {
  // Settings come from files and flags a tester typed; cut them so a pasted blob stays one line.
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

std::string FillMode::ToString() const {
  switch (kind) {
    case Kind::Ready:
      return "ready";
    case Kind::None:
      return "none";
    case Kind::Random: {
      // The longest result is 7 characters of "random:" plus 13 from %g and the terminator, which
      // fits in 32.
      char buf[32];
      std::snprintf(buf, sizeof buf, "random:%g", probability);
      return buf;
    }
  }
  return "ready";
}

std::optional<FillMode> LocalServicesConfig::ParseFillMode(std::string_view text,
                                                           std::string* error) {
  if (text == "ready") return FillMode::Ready();
  if (text == "none") return FillMode::None();
  constexpr std::string_view kRandom = "random:";
  if (text.starts_with(kRandom)) {
    const std::string_view number = text.substr(kRandom.size());
    std::optional<double> p = ParsePlainDecimal(number);
    // "random:0.25" gives 0.25, and both 0 and 1 are allowed. "random:1.5" parses as a number but
    // fails this bound, while "random:" alone fails in the parser; both get the message about the
    // chance.
    if (p && *p <= 1.0) return FillMode::Random(*p);
    SetError(error, "ad fill " + Quoted(text) +
                        ": the chance after \"random:\" must be a number from 0 to 1, such as "
                        "random:0.5");
    return std::nullopt;
  }
  SetError(error, "ad fill " + Quoted(text) + " is not one of ready, none, random:P");
  return std::nullopt;
}

// Refuses what is too long instead of lowering it as the settings file does: "600" passes, "600.5"
// is an error. The 600 in the message is written out by hand and has to follow kMaxSeconds.
std::optional<double> LocalServicesConfig::ParseSeconds(std::string_view text, std::string* error) {
  std::optional<double> value = ParsePlainDecimal(text);
  if (!value || !std::isfinite(*value) || *value > kMaxSeconds) {
    SetError(error, Quoted(text) + " is not a number of seconds from 0 to 600, such as 2.5");
    return std::nullopt;
  }
  return value;
}

bool LocalServicesConfig::LoadSettingsFile(const std::filesystem::path& path,
                                           LocalServicesConfig& config, std::string* error) {
  const std::string where = "publisher settings " + path.string();
  std::string readError;
  std::optional<std::string> text = engine::ReadFile(path, &readError, kMaxSettingsFileBytes);
  if (!text) {
    SetError(error, where + ": " + readError);
    return false;
  }
  std::string parseError;
  std::optional<engine::Json> json = engine::ParseJson(*text, &parseError);
  if (!json) {
    SetError(error, where + " is damaged: " + parseError);
    return false;
  }
  if (!json->is_object()) {
    SetError(error, where + ": expected a JSON object of settings");
    return false;
  }

  // Filled in a copy, so a bad value anywhere leaves every setting as it was.
  LocalServicesConfig next = config;
  // Checks one duration and stores it in `out`. A wrong type or a negative number fails the load,
  // but too large a number is lowered and the load goes on: "rewardedSeconds" of 90 becomes 60.
  auto seconds = [&](const std::string& key, const engine::Json& value, double& out,
                     double limit = kMaxSeconds) {
    // The type test has to come first, because the value may only be read as a double once it is
    // known to be a number.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
      SetError(error, where + ": \"" + key + "\" must be a number of seconds, 0 or more");
      return false;
    }
    out = value.get<double>();
    if (out > limit) {
      char shown[32], allowed[32];
      std::snprintf(shown, sizeof shown, "%g", out);
      std::snprintf(allowed, sizeof allowed, "%g", limit);
      engine::Log(where + ": \"" + key + "\" of " + shown + " s is more than the " + allowed +
                  " s allowed; using " + allowed);
      out = limit;
    }
    return true;
  };
  // A whole number 0..limit; more is lowered to the limit with a log line.
  auto whole = [&](const std::string& key, const engine::Json& value, int& out, int limit,
                   const char* unit) {
    // A number with a fraction part, even 2.0, is not an integer to the JSON library and is
    // refused.
    const bool ok = value.is_number_unsigned() ||
                    (value.is_number_integer() && value.get<std::int64_t>() >= 0);
    if (!ok) {
      SetError(error, where + ": \"" + key + "\" must be a whole number of " + unit + ", 0 or more");
      return false;
    }
    // Compared in 64 bits before narrowing to int, so a huge count can't wrap: 5000000000 for
    // "interstitialsPerLevel" ends up as 100.
    const std::uint64_t n = value.get<std::uint64_t>();
    const std::uint64_t most = std::uint64_t(limit);
    if (n > most)
      engine::Log(where + ": \"" + key + "\" of " + std::to_string(n) + " is more than the " +
                  std::to_string(most) + " allowed; using " + std::to_string(most));
    out = int(std::min(n, most));
    return true;
  };
  for (const auto& [key, value] : json->items()) {
    if (key == "ads") {
      if (!value.is_string()) {
        SetError(error, where + ": \"ads\" must be a text (ready, none or random:P)");
        return false;
      }
      // Collected separately so that the file name and key can be put in front of the parser's own
      // sentence.
      std::string fillError;
      std::optional<FillMode> fill = ParseFillMode(value.get<std::string>(), &fillError);
      if (!fill) {
        SetError(error, where + ": \"ads\": " + fillError);
        return false;
      }
      next.fill = *fill;
    } else if (key == "interstitialStartDelaySeconds") {
      if (!seconds(key, value, next.startDelay)) return false;
    } else if (key == "interstitialMinGapSeconds") {
      if (!seconds(key, value, next.minGap)) return false;
    } else if (key == "interstitialCountdownSeconds") {
      if (!seconds(key, value, next.interstitialCountdown, kMaxInterstitialSeconds)) return false;
    } else if (key == "rewardedSeconds") {
      if (!seconds(key, value, next.rewardedDuration, kMaxRewardedSeconds)) return false;
    } else if (key == "interstitialFirstAfterLevels") {
      if (!whole(key, value, next.firstAfterLevels, kMaxFirstAfterLevels, "levels")) return false;
    } else if (key == "interstitialsPerLevel") {
      if (!whole(key, value, next.interstitialsPerLevel, kMaxInterstitialsPerLevel, "ads"))
        return false;
    } else if (key == "seed") {
      const bool inRange = value.is_number_unsigned() ||
                           (value.is_number_integer() && value.get<std::int64_t>() >= 0);
      // A seed above the 32-bit range is an error, not lowered like the counts, since another seed
      // would silently give a different run.
      if (!inRange || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        SetError(error, where + ": \"seed\" must be a whole number from 0 to 4294967295");
        return false;
      }
      next.seed = static_cast<std::uint32_t>(value.get<std::uint64_t>());
    } else if (key == "consent") {
      const std::optional<ConsentState> state =
          value.is_string() ? ParseConsentStateName(value.get<std::string>()) : std::nullopt;
      // A value that is not a string or not a known name is nullopt, which differs from both
      // states and so lands here too, along with real names such as "PA".
      if (state != ConsentState::UA && state != ConsentState::NE) {
        SetError(error, where +
                            ": \"consent\" may only be \"UA\" or \"NE\" (the other states "
                            "come from the player's answer)");
        return false;
      }
      next.consentOverride = state;
    } else if (key == "privacyPolicyUrl" || key == "termsOfUseUrl") {
      // Handed to the system opener later, so only a plain https address gets in.
      const std::string url = value.is_string() ? value.get<std::string>() : std::string();
      const bool https = url.size() > 8 && (url.compare(0, 8, "https://") == 0);
      if (!https || !engine::Application::IsOpenableURL(url)) {
        SetError(error, where + ": \"" + key + "\" must be an https address without spaces or quotes");
        return false;
      }
      (key == "privacyPolicyUrl" ? next.privacyPolicyUrl : next.termsOfUseUrl) = url;
    } else if (key == "promotionStoreUrls") {
      // Store pages of the promoted games, by game name; the same rule as the policy pages.
      if (!value.is_object()) {
        SetError(error, where + ": \"promotionStoreUrls\" must be an object of game names and https addresses");
        return false;
      }
      // The file's list replaces the one passed in and is not merged with it; without this key the
      // earlier list stays.
      next.promotionStoreUrls.clear();
      for (const auto& [game, address] : value.items()) {
        const std::string url = address.is_string() ? address.get<std::string>() : std::string();
        if (url.size() <= 8 || url.compare(0, 8, "https://") != 0 || !engine::Application::IsOpenableURL(url)) {
          SetError(error, where + ": the store page of " + Quoted(game) +
                              " must be an https address without spaces or quotes");
          return false;
        }
        next.promotionStoreUrls[game] = url;
      }
    } else {
      // Failing on unknown keys makes a misspelt setting show up instead of quietly leaving its
      // default in place.
      SetError(error, where + ": unknown setting " + Quoted(key));
      return false;
    }
  }
  // The only write to the caller's object. Settings the file doesn't name keep the values they
  // came in with, including the completedLevels callback, which no key can set.
  config = next;
  return true;
}

const char* ConsentStateName(ConsentState state) {
  switch (state) {
    case ConsentState::UA:
      return "UA";
    case ConsentState::NPA:
      return "NPA";
    case ConsentState::PA:
      return "PA";
    case ConsentState::NE:
      return "NE";
    case ConsentState::UNKNOWN:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

// Compares against ConsentStateName, so the spellings live in one place and case matters. A new
// state must be added to this list as well as to that switch. "UNKNOWN" is a valid name and gives
// a state, unlike nullopt for an unrecognised text.
std::optional<ConsentState> ParseConsentStateName(std::string_view name) {
  for (ConsentState s : {ConsentState::UA, ConsentState::NPA, ConsentState::PA, ConsentState::NE,
                         ConsentState::UNKNOWN})
    if (name == ConsentStateName(s)) return s;
  return std::nullopt;
}

}  // namespace publisher
