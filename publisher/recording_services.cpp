/*
 * Records service calls as Call entries and answers them from the scripted fields, so a test can
 * check what was asked. An ad request never runs its callback; it queues a wrapper in pending_,
 * and Deliver() later runs the oldest one. The log and the queue are separate, so clearing the log
 * leaves waiting callbacks in place.
 */
#include "publisher/recording_services.h"

namespace publisher {

void RecordingServices::Setup() { calls_.push_back({"Setup", "", 0, {}}); }
void RecordingServices::ShowBanner() { calls_.push_back({"ShowBanner", "", 0, {}}); }

bool RecordingServices::IsRewardedAdReady() {
  // The answer given is kept in the record's number: 1 for ready, 0 for not.
  calls_.push_back({"IsRewardedAdReady", "", rewardedReady ? 1 : 0, {}});
  return rewardedReady;
}

void RecordingServices::ShowRewardedAd(const std::string& location,
                                       std::function<void(bool)> onResult) {
  calls_.push_back({"ShowRewardedAd", location, 0, {}});
  // Settled at the time of the request, so changing the script before Deliver() does not alter an
  // ad already queued.
  const bool earned = rewardedReady && rewardEarned;
  pending_.push_back([onResult = std::move(onResult), earned] {
    // Invoking an empty std::function throws, so a request without a callback only uses up its
    // place in the queue.
    if (onResult) onResult(earned);
  });
}

void RecordingServices::ShowInterstitial(const std::string& location,
                                         std::function<void()> onContinue) {
  calls_.push_back({"ShowInterstitial", location, 0, {}});
  pending_.push_back([onContinue = std::move(onContinue)] {
    if (onContinue) onContinue();
  });
}

void RecordingServices::LogEvent(int targets, const std::string& name, const EventParams& params,
                                 bool, bool) {
  calls_.push_back({"LogEvent", name, targets, params});
}

void RecordingServices::LevelUp(int level, const EventParams& params) {
  calls_.push_back({"LevelUp", "", level, params});
}
void RecordingServices::MissionStarted(int mission, const EventParams& params) {
  calls_.push_back({"MissionStarted", "", mission, params});
}
void RecordingServices::MissionComplete(const EventParams& params) {
  calls_.push_back({"MissionComplete", "", 0, params});
}
void RecordingServices::MissionFailed(const EventParams& params) {
  calls_.push_back({"MissionFailed", "", 0, params});
}

ConsentState RecordingServices::GetConsentState() {
  calls_.push_back({"GetConsentState", "", int(consent), {}});
  return consent;
}

void RecordingServices::ShowPrivacySettings() { calls_.push_back({"ShowPrivacySettings", "", 0, {}}); }

bool RecordingServices::Deliver() {
  if (pending_.empty()) return false;
  // Taken off the queue before it runs, because the callback may request another ad or call
  // Deliver() itself.
  auto fn = std::move(pending_.front());
  pending_.pop_front();
  fn();
  return true;
}

// Returns how many callbacks ran, counting those queued along the way. A callback that queues
// another every time would keep the loop going forever.
int RecordingServices::DeliverAll() {
  int n = 0;
  while (Deliver()) ++n;
  return n;
}

std::vector<RecordingServices::Call> RecordingServices::CallsOf(const std::string& op) const {
  std::vector<Call> out;
  for (auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace publisher
