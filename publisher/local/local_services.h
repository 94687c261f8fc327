#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "publisher/local/ad_fill.h"
#include "publisher/local/analytics_log.h"
#include "publisher/local/consent_dialog.h"
#include "publisher/local/consent_store.h"
#include "publisher/local/interstitial_pacing.h"
#include "publisher/local/local_services_config.h"
#include "publisher/services.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace publisher {

class AdOverlay;
class Banner;

// The publisher's services as they run on a desktop build: real ad overlays drawn with the
// engine's UI, interstitial pacing, configurable fill, analytics as JSON lines and a consent
// dialog whose answer is kept in the data folder.
//
// It lives beside one engine: a PreUpdate frame hook counts the player's presses, runs the ad
// countdowns and delivers every callback, each exactly once and never inside the call that
// passed it. While an ad shows, the game is paused (Time::timeScale 0, put back afterwards) and
// the overlay takes every pointer. If the engine goes away first, waiting callbacks are dropped
// unrun (the objects they would touch went with it).
//
//   LocalServicesConfig config;  // from LoadSettingsFile and the command line
//   publisher::LocalServices services(engine, dataFolder, config);
//   publisher::Services::Use(&services);
//   ... run frames ...
//   publisher::Services::Use(nullptr);  // the destructor also does this if still installed
class LocalServices : public Services {
 public:
  // Seconds on a monotonic clock; drives interstitial pacing and analytics retries.
  using Clock = std::function<double()>;

  static constexpr const char* kAnalyticsFileName = "analytics.jsonl";
  static constexpr const char* kConsentFileName = "consent.json";
  static constexpr const char* kSettingsFileName = "publisher.json";

  // Attaches to `engine` (which must be current whenever ads or dialogs are shown) and reads the
  // stored consent answer. Pacing counts from now on `clock` (default: the steady clock);
  // `wallClock` stamps analytics events (default: the system clock).
  LocalServices(engine::Engine& engine, std::filesystem::path dataFolder,
                LocalServicesConfig config = {}, Clock clock = {},
                AnalyticsLog::WallClock wallClock = {});
  ~LocalServices() override;
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  // First call: asks for consent when there is no answer yet. Later calls do nothing.
  void Setup() override;
  // Shows the banner strip once; again only if something removed it.
  void ShowBanner() override;

  bool IsRewardedAdReady() override;
  void ShowRewardedAd(const std::string& location, std::function<void(bool)> onResult) override;
  void ShowInterstitial(const std::string& location, std::function<void()> onContinue) override;

  // Every event is appended to analytics.jsonl as {"time","event","params"}. Progression events
  // are "levelUp" and "missionStarted" with "level" first, then the game's parameters, and
  // "missionCompleted"/"missionFailed" with the game's parameters, preceded by "level" = the
  // number of the mission last started when one is open (the game passes that number only
  // inside its "missionName" text). The target mask and the timed/internal flags are not
  // written: the game always passes the same values.
  void LogEvent(int targets, const std::string& name, const EventParams& params, bool timed,
                bool internal) override;
  void LevelUp(int level, const EventParams& params) override;
  void MissionStarted(int mission, const EventParams& params) override;
  void MissionComplete(const EventParams& params) override;
  void MissionFailed(const EventParams& params) override;

  // UNKNOWN until the player answers (or the settings name UA or NE).
  ConsentState GetConsentState() override { return consent_; }
  // Opens the privacy dialog with the current choice; nothing while another dialog or an ad is
  // open.
  void ShowPrivacySettings() override;
  std::string PrivacyPolicyUrl() override { return config_.privacyPolicyUrl; }
  std::string TermsOfUseUrl() override { return config_.termsOfUseUrl; }
  std::string PromotionStoreUrl(const std::string& gameName) override {
    auto it = config_.promotionStoreUrls.find(gameName);
    return it == config_.promotionStoreUrls.end() ? std::string() : it->second;
  }

  // --- what is on screen now, for tests and tools (null when not shown) ---
  bool adShowing() const { return ad_ != nullptr; }
  // Interstitials opened since the services started (the run report counts them per day).
  int interstitialsShown() const { return interstitialsShown_; }
  engine::GameObject* adOverlay() const;
  engine::Button* adCloseButton() const;
  // The ad on screen has run its countdown (a rewarded one has been watched to the end).
  bool adFinished() const;
  engine::Text* adCountdownText() const;
  engine::GameObject* consentDialog() const;
  engine::Button* consentButton(ConsentDialog::Option option) const;
  engine::GameObject* bannerStrip() const;
  // Callbacks waiting for the next frame.
  std::size_t pendingCallbacks() const { return due_.size(); }
  const LocalServicesConfig& config() const { return config_; }
  const AnalyticsLog& analytics() const { return analytics_; }

 private:
  struct ActiveAd;

  void OnFrame();
  void NotePlayerPress();
  void DriveAd();
  void DriveConsent();
  void DeliverDue();
  void Queue(std::function<void()> callback);
  void OpenAd(bool rewarded, const std::string& location, std::function<void()> onContinue,
              std::function<void(bool)> onResult);
  void FinishAd(bool earned);
  // The player's completed levels as the app reports them; nullopt when it reports none.
  std::optional<int> CompletedLevels() const;
  void OpenDialog(ConsentDialog::Kind kind);
  void WriteProgression(const char* event, std::optional<int> level, const EventParams& params);
  bool EngineAlive() const { return !engineLifetime_.expired(); }
  // The engine exists and is the current one, so objects can be made in it.
  bool CanShow(const char* what) const;
  bool ModalOpen() const;

  engine::Engine& engine_;
  std::weak_ptr<void> engineLifetime_;
  LocalServicesConfig config_;
  Clock clock_;
  InterstitialPacing pacing_;
  int interstitialsShown_ = 0;
  AdFill fill_;
  AnalyticsLog analytics_;
  ConsentStore consentStore_;
  ConsentState consent_ = ConsentState::UNKNOWN;

  std::unique_ptr<ActiveAd> ad_;
  std::unique_ptr<ConsentDialog> dialog_;
  std::unique_ptr<Banner> banner_;
  std::deque<std::function<void()>> due_;
  std::optional<int> openMission_;
  std::uint32_t nextCreative_;
  int lastPressFrame_ = -1;
  double lastAnalyticsRetry_ = 0.0;
  bool setupDone_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::Subscription frameHook_;
};

}  // namespace publisher
