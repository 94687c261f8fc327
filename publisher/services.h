#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace publisher {

// The player's privacy consent as the package reports it.
enum class ConsentState { UA = 0, NPA = 1, PA = 2, NE = 3, UNKNOWN = 4 };

// An analytics parameter value: text or a 32-bit integer.
using EventValue = std::variant<std::string, std::int32_t>;
// Parameters keep their insertion order all the way into the analytics log.
using EventParams = std::vector<std::pair<std::string, EventValue>>;

// Analytics target mask the game uses for every custom event.
inline constexpr int kAnalyticsTarget = 4;

// Advertisements, analytics and consent: the only way the game reaches the publisher's services.
// Every callback is called exactly once, on the main thread, from inside a frame (never from
// inside the call that passed it, so callers may finish their own bookkeeping first).
class Services {
 public:
  virtual ~Services() = default;

  // Prepares the package; later calls do nothing harmful.
  virtual void Setup() = 0;
  virtual void ShowBanner() = 0;

  virtual bool IsRewardedAdReady() = 0;
  // onResult(true) only when the player watched the ad to the end; false when it was closed
  // early or failed.
  virtual void ShowRewardedAd(const std::string& location, std::function<void(bool)> onResult) = 0;
  // May or may not show an ad; onContinue is called once when the game may go on.
  virtual void ShowInterstitial(const std::string& location, std::function<void()> onContinue) = 0;

  virtual void LogEvent(int targets, const std::string& name, const EventParams& params,
                        bool timed = false, bool internal = false) = 0;
  virtual void LevelUp(int level, const EventParams& params) = 0;
  virtual void MissionStarted(int mission, const EventParams& params) = 0;
  virtual void MissionComplete(const EventParams& params) = 0;
  virtual void MissionFailed(const EventParams& params) = 0;

  virtual ConsentState GetConsentState() = 0;
  virtual void ShowPrivacySettings() = 0;

  // The publisher's privacy-policy and terms-of-use pages, as configured; empty when there is
  // none. The game opens only https addresses from here.
  virtual std::string PrivacyPolicyUrl() { return {}; }
  virtual std::string TermsOfUseUrl() { return {}; }
  // The configured store page of a promoted game, empty when there is none.
  virtual std::string PromotionStoreUrl(const std::string& /*gameName*/) { return {}; }

  // The package the game talks to. Until one is installed it is a recording fake that fills
  // every ad at once, so nothing ever calls through a null pointer.
  static Services& Get();
  // Installs `services` (not owned; must outlive its use); nullptr restores the built-in fake.
  static void Use(Services* services);
};

}  // namespace publisher
