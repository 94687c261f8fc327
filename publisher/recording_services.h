#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "publisher/services.h"

namespace publisher {

// A scripted stand-in for the package that records every call, for tests. Ads are "shown"
// instantly; their callbacks wait in a queue until Deliver() (or DeliverAll()) runs them, which
// is how the real package behaves (never inside the call).
class RecordingServices : public Services {
 public:
  struct Call {
    std::string op;        // "Setup", "ShowRewardedAd", "LogEvent", "LevelUp", ...
    std::string name;      // location or event name
    int number = 0;        // level / mission number, targets for LogEvent
    EventParams params;
  };

  // Script
  bool rewardedReady = true;
  bool rewardEarned = true;  // result passed to rewarded callbacks
  ConsentState consent = ConsentState::UNKNOWN;
  std::string privacyPolicyUrl, termsOfUseUrl;
  std::map<std::string, std::string> promotionStoreUrls;

  void Setup() override;
  void ShowBanner() override;
  bool IsRewardedAdReady() override;
  void ShowRewardedAd(const std::string& location, std::function<void(bool)> onResult) override;
  void ShowInterstitial(const std::string& location, std::function<void()> onContinue) override;
  void LogEvent(int targets, const std::string& name, const EventParams& params, bool timed,
                bool internal) override;
  void LevelUp(int level, const EventParams& params) override;
  void MissionStarted(int mission, const EventParams& params) override;
  void MissionComplete(const EventParams& params) override;
  void MissionFailed(const EventParams& params) override;
  ConsentState GetConsentState() override;
  void ShowPrivacySettings() override;
  std::string PrivacyPolicyUrl() override { return privacyPolicyUrl; }
  std::string TermsOfUseUrl() override { return termsOfUseUrl; }
  std::string PromotionStoreUrl(const std::string& gameName) override {
    auto it = promotionStoreUrls.find(gameName);
    return it == promotionStoreUrls.end() ? std::string() : it->second;
  }

  // Runs the oldest pending callback; false when none is pending.
  bool Deliver();
  // Runs pending callbacks (including ones queued by those callbacks) until none is left.
  int DeliverAll();
  size_t pendingCallbacks() const { return pending_.size(); }

  const std::vector<Call>& calls() const { return calls_; }
  // Calls with that operation name, in order.
  std::vector<Call> CallsOf(const std::string& op) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace publisher
