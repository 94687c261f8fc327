#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/services.h"

namespace publisher {

// How often an ad request is filled by the local package.
struct FillMode {
  enum class Kind { Ready, None, Random };
  Kind kind = Kind::Ready;
  // Chance in [0, 1] that one request fills; used by Random only.
  double probability = 1.0;

  static FillMode Ready() { return {Kind::Ready, 1.0}; }
  static FillMode None() { return {Kind::None, 0.0}; }
  static FillMode Random(double p) { return {Kind::Random, p}; }

  // "ready", "none" or "random:P", the form ParseFillMode reads.
  std::string ToString() const;
  bool operator==(const FillMode&) const = default;
};

// Settings of the local package. The defaults are what a player gets; tests and the command line
// shorten the times or change the fill.
struct LocalServicesConfig {
  // The longest delay or gap any setting may ask for.
  static constexpr double kMaxSeconds = 600.0;
  // However long a settings file makes them, an interstitial can be closed after 30 s and a
  // rewarded ad pays after 60 s: an ad that keeps the player from playing is a broken game.
  static constexpr double kMaxInterstitialSeconds = 30.0;
  static constexpr double kMaxRewardedSeconds = 60.0;
  // A settings file larger than this is refused unread.
  static constexpr std::uint64_t kMaxSettingsFileBytes = 1 << 20;

  FillMode fill = FillMode::Ready();
  // Seeds the random fill and the choice of made-up ad creatives, so runs repeat.
  std::uint32_t seed = 1;
  // Unscaled seconds an interstitial shows before its close button appears (at most
  // kMaxInterstitialSeconds).
  double interstitialCountdown = 3.0;
  // Unscaled seconds a rewarded ad must be watched before it pays (at most kMaxRewardedSeconds).
  double rewardedDuration = 5.0;
  // Seconds of the game's clock (its frames' unscaled time, so a headless run counts the time it
  // simulates) after start during which no interstitial is shown.
  double startDelay = 30.0;
  // Seconds of the same clock from the end of one interstitial before the next may show.
  double minGap = 45.0;
  // Interstitials one level may have at most: a level runs from the pick on the rack to the
  // recap, and the completed-level count below tells one from the next. 0 shows none.
  static constexpr int kMaxInterstitialsPerLevel = 100;
  int interstitialsPerLevel = 1;
  // No interstitial until the player has completed this many levels, so a new player's first
  // day has none. Rewarded ads, which the player asks for, are not held back. The settings file
  // sets it as "interstitialFirstAfterLevels", a whole number (above kMaxFirstAfterLevels it is
  // lowered to it with a log line, as the durations are).
  static constexpr int kMaxFirstAfterLevels = 10000;
  int firstAfterLevels = 1;
  // How many levels the player has completed, read at each interstitial request. The package
  // keeps no progress of its own: the app connects this to the game's saved progress. Unset, the
  // count is unknown and firstAfterLevels cannot apply (logged once).
  std::function<int()> completedLevels;
  // Reported instead of the stored choice until the player picks one in the privacy dialog; lets
  // testers reach the UA and NE states, which no dialog answer gives.
  std::optional<ConsentState> consentOverride;
  // The pages behind the settings screen's privacy-policy and terms buttons; empty: none.
  std::string privacyPolicyUrl;
  std::string termsOfUseUrl;
  // Store pages of promoted games by game name ("promotionStoreUrls"); https only.
  std::map<std::string, std::string> promotionStoreUrls;

  // Exactly "ready", "none" or "random:P" with P a plain decimal in [0, 1] ("0", "0.25", "1").
  // Anything else gives nullopt and a sentence in `error`.
  static std::optional<FillMode> ParseFillMode(std::string_view text, std::string* error);
  // A number of seconds from 0 to kMaxSeconds written as a plain decimal ("0", "2.5").
  static std::optional<double> ParseSeconds(std::string_view text, std::string* error);

  // Reads a publisher.json settings file: an object with any of "ads" (a fill mode text),
  // "interstitialStartDelaySeconds", "interstitialMinGapSeconds", "interstitialCountdownSeconds",
  // "rewardedSeconds" (non-negative numbers; above kMaxSeconds, kMaxInterstitialSeconds or
  // kMaxRewardedSeconds they are lowered to it with a log line), "interstitialFirstAfterLevels"
  // and "interstitialsPerLevel" (whole numbers), "seed" (an integer 0..4294967295) and "consent"
  // ("UA" or "NE"), "privacyPolicyUrl" and "termsOfUseUrl" (https addresses that the platform
  // opener accepts), "promotionStoreUrls" (an object of game names and such addresses). All or
  // nothing: on any problem (missing or unreadable file, broken JSON, an unknown key, a bad value,
  // not a regular file, larger than kMaxSettingsFileBytes) `config` is left as it was and `error`
  // names the file and the problem.
  static bool LoadSettingsFile(const std::filesystem::path& path, LocalServicesConfig& config,
                               std::string* error);
};

// "UA", "NPA", "PA", "NE", "UNKNOWN".
const char* ConsentStateName(ConsentState state);
std::optional<ConsentState> ParseConsentStateName(std::string_view name);

}  // namespace publisher
