/*
 * Serves ads, consent questions and analytics events inside a running engine. Game calls either
 * open something or are refused; a hook then runs once a frame to move the open ad or dialog
 * along, and ad results go back through a queue, not from inside the call that asked. One ad or
 * one dialog can be open at a time, and ModalOpen guards both. An open ad sets the time scale to
 * zero until FinishAd or the destructor puts it back. Before building objects, the code checks
 * that the engine still exists and is the current one.
 */
#include "publisher/local/local_services.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "publisher/local/ad_overlay.h"
#include "publisher/local/banner.h"

namespace publisher {

using engine::Log;

namespace {

// A service of the engine that dies with it: its weak pointer tells whether the engine exists.
struct EngineLifetime : std::enable_shared_from_this<EngineLifetime> {};

// Only the engine keeps the token after this returns, so the weak pointer expires with it. An
// existing token is reused: replacing it would expire the pointers already handed out and make a
// living engine look gone.
std::weak_ptr<void> WatchEngine(engine::Engine& e) {
  if (auto* existing = e.GetService<EngineLifetime>()) return existing->weak_from_this();
  auto token = std::make_shared<EngineLifetime>();
  e.SetService<EngineLifetime>(token);
  return token;
}

// Counts from the moment of this call, so times start near zero and don't jump when the system
// time is changed.
LocalServices::Clock SteadyClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
}

// Settings made in code skip the parser's checks; keep them in range instead of misbehaving.
LocalServicesConfig Sanitized(LocalServicesConfig c) {
  // std::clamp would let NaN through, so non-finite values are replaced first. Infinity therefore
  // becomes the default and not the maximum, while -3 becomes 0.
  auto seconds = [](double& v, double fallback) {
    if (!std::isfinite(v)) v = fallback;
    v = std::clamp(v, 0.0, LocalServicesConfig::kMaxSeconds);
  };
  const LocalServicesConfig defaults;
  seconds(c.interstitialCountdown, defaults.interstitialCountdown);
  seconds(c.rewardedDuration, defaults.rewardedDuration);
  seconds(c.startDelay, defaults.startDelay);
  seconds(c.minGap, defaults.minGap);
  c.firstAfterLevels =
      std::clamp(c.firstAfterLevels, 0, LocalServicesConfig::kMaxFirstAfterLevels);
  // Written as a negated comparison so that NaN also ends up as 0; a plain "less than 0" test
  // would miss it.
  if (!(c.fill.probability >= 0.0)) c.fill.probability = 0.0;
  c.fill.probability = std::min(1.0, c.fill.probability);
  return c;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Spacing between retries of waiting events, so a file that can't be written isn't tried again
// every frame.
constexpr double kAnalyticsRetrySeconds = 10.0;

}  // namespace

// Lives exactly as long as the ad is open. OpenAd's callers fill one of the two callbacks and
// leave the other null; the overlay's kind decides which one FinishAd queues.
struct LocalServices::ActiveAd {
  std::unique_ptr<AdOverlay> overlay;
  std::string location;
  std::function<void()> onContinue;
  std::function<void(bool)> onResult;
  float previousTimeScale = 1.0f;
};

// pacing_, fill_ and nextCreative_ read config_ or clock_. Members are initialised in the order
// the class declares them, so those two must stay declared ahead of the rest.
LocalServices::LocalServices(engine::Engine& engine, std::filesystem::path dataFolder,
                             LocalServicesConfig config, Clock clock,
                             AnalyticsLog::WallClock wallClock)
    : engine_(engine),
      engineLifetime_(WatchEngine(engine)),
      config_(Sanitized(std::move(config))),
      clock_(clock ? std::move(clock) : SteadyClock()),
      pacing_(clock_(), config_.startDelay, config_.minGap, config_.firstAfterLevels),
      fill_(config_.fill, config_.seed),
      analytics_(dataFolder / kAnalyticsFileName, std::move(wallClock)),
      consentStore_(dataFolder / kConsentFileName),
      nextCreative_(config_.seed) {
  // An override wins over the stored answer, and the file is then not read at all.
  if (config_.consentOverride)
    consent_ = *config_.consentOverride;
  else if (std::optional<ConsentState> stored = consentStore_.Load())
    consent_ = *stored;
  lastAnalyticsRetry_ = clock_();
  if (config_.firstAfterLevels > 0 && !config_.completedLevels)
    Log("ads: no completed-level count given; interstitials are not held back for the first " +
        std::to_string(config_.firstAfterLevels) + " level" +
        (config_.firstAfterLevels == 1 ? "" : "s"));
  // The UI dispatch hooks in first, so a click on an ad is acted on in the frame it happens.
  if (engine::Engine::Current() == &engine_) engine::UISystem::Get();
  frameHook_ = engine_.AddFrameHook(engine::FrameStage::PreUpdate, [this] { OnFrame(); });
}

LocalServices::~LocalServices() {
  // Another instance may have been registered since; only this one's own registration is
  // withdrawn.
  if (&Services::Get() == this) Services::Use(nullptr);
  // The hook captures this, so it is released before the things it works on.
  frameHook_.Reset();
  // With another engine current, neither the objects nor the global time scale are this instance's
  // to change.
  if (EngineAlive() && engine::Engine::Current() == &engine_) {
    if (ad_) {
      if (engine::Time::timeScale == 0.0f) engine::Time::timeScale = ad_->previousTimeScale;
      ad_->overlay->Dispose();
    }
    if (dialog_) dialog_->Dispose();
    if (banner_) banner_->Dispose();
  }
  // Waiting callbacks are counted, not run. Two queued results and one open ad are logged as 3.
  const std::size_t dropped = due_.size() + (ad_ ? 1 : 0);
  if (dropped > 0)
    Log("ads: services closed with " + std::to_string(dropped) + " callback" +
        (dropped == 1 ? "" : "s") + " not delivered");
}

// ---------------------------------------------------------------------------------------------
// Frame

void LocalServices::OnFrame() {
  // Presses are read while ad_ and dialog_ still stand as they did at the start of the frame, so
  // the click that closes an ad isn't taken for play. Delivery follows DriveAd, so the result of
  // an ad closed in this frame goes out in the same frame.
  NotePlayerPress();
  DriveAd();
  DriveConsent();
  DeliverDue();
  if (analytics_.backlog() > 0 && clock_() - lastAnalyticsRetry_ >= kAnalyticsRetrySeconds) {
    // Stamped before the attempt, so a failed one also waits the full interval.
    lastAnalyticsRetry_ = clock_();
    analytics_.Flush();
  }
}

void LocalServices::NotePlayerPress() {
  // A press on an ad, a dialog or the banner is not the player playing.
  if (ModalOpen() || lastPressFrame_ == engine::Time::frameCount) return;
  const engine::InputState& input = engine_.input();
  bool pressed = input.GetMouseButtonDown(0);
  for (const engine::Touch& t : input.touches())
    if (t.phase == engine::TouchPhase::Began) pressed = true;
  if (!pressed) return;
  if (engine::GameObject* strip = bannerStrip()) {
    const engine::Vec3 p = input.mousePosition();
    auto& rt = static_cast<engine::RectTransform&>(strip->transform());
    // A hidden strip doesn't swallow the press; it then counts as play.
    if (strip->activeInHierarchy() && rt.ContainsScreenPoint({p.x, p.y})) return;
  }
  lastPressFrame_ = engine::Time::frameCount;
  pacing_.RecordPlayerAction();
}

void LocalServices::DriveAd() {
  if (!ad_) return;
  AdOverlay& overlay = *ad_->overlay;
  if (!overlay.alive()) {
    Log("ads: the ad at " + Quoted(ad_->location) + " was removed while showing; closing it");
    // Goes through the normal ending with nothing earned, so the game still gets its callback and
    // its time scale.
    FinishAd(false);
    return;
  }
  if (overlay.closeRequested()) {
    // A reward needs a countdown that was over at the click. For an interstitial this is false,
    // and FinishAd ignores it.
    FinishAd(overlay.kind() == AdOverlay::Kind::Rewarded && overlay.finishedAtClose());
    return;
  }
  // Needs unscaled time: the ad itself holds the time scale at zero, so a scaled delta would never
  // move the countdown.
  overlay.Tick(engine::Time::unscaledDeltaTime);
}

void LocalServices::DriveConsent() {
  if (!dialog_) return;
  if (!dialog_->alive()) {
    Log("consent: the dialog was removed before an answer");
    // consent_ and the file stay as they were. Setup won't ask again in this run, but
    // ShowPrivacySettings still can.
    dialog_.reset();
    return;
  }
  if (!dialog_->answered()) return;
  // Close gives no choice, so nothing is changed or saved and the dialog just goes away.
  if (std::optional<ConsentState> choice = dialog_->choice()) {
    // Set whether or not the save succeeds, so the choice holds at least for this run.
    consent_ = *choice;
    consentStore_.Save(*choice);
    Log(std::string("consent: ") + ConsentStateName(*choice) + " chosen");
  }
  dialog_->Dispose();
  dialog_.reset();
}

void LocalServices::DeliverDue() {
  // Callbacks queued by these callbacks run from the next frame.
  std::deque<std::function<void()>> batch;
  batch.swap(due_);
  // A local weak pointer lets the loop notice that a callback destroyed this object without
  // reading its members. The rest of the batch is then dropped, and since it has already left
  // due_, the destructor's log doesn't count it.
  const std::weak_ptr<int> alive = alive_;
  for (auto& callback : batch) {
    callback();
    if (alive.expired()) return;  // a callback closed the services
  }
}

void LocalServices::Queue(std::function<void()> callback) {
  due_.push_back(std::move(callback));
}

bool LocalServices::ModalOpen() const {
  return ad_ != nullptr || dialog_ != nullptr;
}

bool LocalServices::CanShow(const char* what) const {
  // The overlay, banner and dialog build their objects in whichever engine is current, so opening
  // one now would put it in the wrong engine.
  if (engine::Engine::Current() == &engine_) return true;
  Log(std::string("ads: no ") + what + " shown: its engine is not the current one");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Advertisements

bool LocalServices::IsRewardedAdReady() {
  return fill_.QueryRewarded();
}

void LocalServices::ShowRewardedAd(const std::string& location,
                                   std::function<void(bool)> onResult) {
  // The callback is dropped, not queued: the queue is emptied by the engine's frame hook, which no
  // longer runs.
  if (!EngineAlive()) {
    Log("ads: rewarded ad at " + Quoted(location) + " dropped: the engine is gone");
    return;
  }
  const char* skip = nullptr;
  // TakeRewarded uses up the loaded ad, so the modal check comes first; a request refused for an
  // open dialog leaves that ad loaded for the next try.
  if (ModalOpen())
    skip = "another ad or dialog is open";
  else if (!fill_.TakeRewarded())
    skip = "no ad filled";
  else if (!CanShow("rewarded ad"))
    skip = "engine not current";
  if (skip) {
    Log("ads: rewarded ad at " + Quoted(location) + " not shown: " + skip);
    // A refusal is answered from a later DeliverDue too, so the game never gets its callback
    // before this call returns, whether or not an ad was shown.
    Queue([onResult = std::move(onResult)] {
      if (onResult) onResult(false);
    });
    return;
  }
  OpenAd(true, location, nullptr, std::move(onResult));
}

void LocalServices::ShowInterstitial(const std::string& location,
                                     std::function<void()> onContinue) {
  if (!EngineAlive()) {
    Log("ads: interstitial at " + Quoted(location) + " dropped: the engine is gone");
    return;
  }
  // The press that led here may be this very frame's, before the hook saw it.
  NotePlayerPress();
  const std::optional<int> completed = CompletedLevels();
  const char* skip = nullptr;
  std::string detail;
  // Fill is drawn only after the modal and pacing checks pass, so a request they refuse takes
  // nothing from the seeded sequence.
  if (ModalOpen()) {
    skip = "another ad or dialog is open";
  } else if (auto verdict = pacing_.Check(clock_(), completed);
             verdict != InterstitialPacing::Verdict::Show) {
    skip = InterstitialPacing::Name(verdict);
    // Check gives this verdict only for a known count, so completed can be dereferenced. With 2
    // levels done and 3 required, the log line ends in " (2 of 3)".
    if (verdict == InterstitialPacing::Verdict::TooFewLevels)
      detail = " (" + std::to_string(*completed) + " of " +
               std::to_string(pacing_.firstAfterLevels()) + ")";
  } else if (!fill_.FillInterstitial()) {
    skip = "no ad filled";
  } else if (!CanShow("interstitial")) {
    skip = "engine not current";
  }
  if (skip) {
    Log("ads: interstitial at " + Quoted(location) + " skipped: " + skip + detail);
    Queue([onContinue = std::move(onContinue)] {
      if (onContinue) onContinue();
    });
    return;
  }
  pacing_.RecordShown(clock_());
  OpenAd(false, location, std::move(onContinue), nullptr);
}

// Unknown and zero differ: nullopt switches the level rule off, while 0 holds ads back whenever
// firstAfterLevels is above 0. A negative count is read as 0.
std::optional<int> LocalServices::CompletedLevels() const {
  if (!config_.completedLevels) return std::nullopt;
  return std::max(0, config_.completedLevels());
}

void LocalServices::OpenAd(bool rewarded, const std::string& location,
                           std::function<void()> onContinue, std::function<void(bool)> onResult) {
  auto ad = std::make_unique<ActiveAd>();
  const auto kind = rewarded ? AdOverlay::Kind::Rewarded : AdOverlay::Kind::Interstitial;
  // Callers have already ruled out an open ad or dialog; ad_ is overwritten below without its
  // callback being delivered.
  ad->overlay = std::make_unique<AdOverlay>(
      kind, CreativeAt(nextCreative_++),
      rewarded ? config_.rewardedDuration : config_.interstitialCountdown);
  ad->location = location;
  ad->onContinue = std::move(onContinue);
  ad->onResult = std::move(onResult);
  // Must be read before the pause on the next line. If the game had already paused itself, 0 is
  // saved and it stays paused after the ad.
  ad->previousTimeScale = engine::Time::timeScale;
  engine::Time::timeScale = 0.0f;
  ad_ = std::move(ad);
  if (!rewarded) ++interstitialsShown_;
  Log(std::string("ads: ") + (rewarded ? "rewarded ad" : "interstitial") + " shown at " +
      Quoted(location));
}

void LocalServices::FinishAd(bool earned) {
  // Emptying ad_ first means ModalOpen no longer sees this ad, while the local pointer keeps the
  // overlay readable after Dispose.
  std::unique_ptr<ActiveAd> ad = std::move(ad_);
  ad->overlay->Dispose();
  // The game may have set its own time scale meanwhile; only undo our pause.
  if (engine::Time::timeScale == 0.0f) engine::Time::timeScale = ad->previousTimeScale;
  // Presses this frame belong to the ad that just closed.
  lastPressFrame_ = engine::Time::frameCount;
  if (ad->overlay->kind() == AdOverlay::Kind::Interstitial) {
    // Moves the start of the gap from the opening to now, so time spent in the ad doesn't count
    // towards it.
    pacing_.RecordClosed(clock_());
    Queue([onContinue = std::move(ad->onContinue)] {
      if (onContinue) onContinue();
    });
  } else {
    Queue([onResult = std::move(ad->onResult), earned] {
      if (onResult) onResult(earned);
    });
  }
}

void LocalServices::ShowBanner() {
  // A banner whose objects were destroyed is replaced by a new one; a living one is kept.
  if (banner_ && banner_->alive()) return;
  if (!EngineAlive() || !CanShow("banner")) return;
  banner_ = std::make_unique<Banner>();
}

// ---------------------------------------------------------------------------------------------
// Consent

void LocalServices::Setup() {
  if (setupDone_) return;
  // Set before the checks, so a first call that can't open the dialog still uses up the one
  // attempt.
  setupDone_ = true;
  if (consent_ != ConsentState::UNKNOWN) return;
  if (ad_ || dialog_) return;
  if (!EngineAlive() || !CanShow("consent dialog")) return;
  OpenDialog(ConsentDialog::Kind::FirstLaunch);
}

void LocalServices::ShowPrivacySettings() {
  // Unlike a refused ad, this owes the game no callback, so a log line is enough.
  if (ModalOpen()) {
    Log("consent: privacy settings not opened: another ad or dialog is open");
    return;
  }
  if (!EngineAlive() || !CanShow("privacy settings")) return;
  OpenDialog(ConsentDialog::Kind::PrivacySettings);
}

void LocalServices::OpenDialog(ConsentDialog::Kind kind) {
  dialog_ = std::make_unique<ConsentDialog>(kind, consent_);
}

// ---------------------------------------------------------------------------------------------
// Analytics

void LocalServices::LogEvent(int /*targets*/, const std::string& name, const EventParams& params,
                             bool /*timed*/, bool /*internal*/) {
  engine::Json json = engine::Json::object();
  AnalyticsLog::AddParams(json, params);
  analytics_.Append(name, json);
}

void LocalServices::WriteProgression(const char* event, std::optional<int> level,
                                     const EventParams& params) {
  engine::Json json = engine::Json::object();
  // Added ahead of the game's own parameters. Without a level the key is left out, not written as
  // null.
  if (level) json["level"] = *level;
  AnalyticsLog::AddParams(json, params);
  analytics_.Append(event, json);
}

void LocalServices::LevelUp(int level, const EventParams& params) {
  WriteProgression("levelUp", level, params);
}

void LocalServices::MissionStarted(int mission, const EventParams& params) {
  // A second start before any end replaces the number, so the next end is logged with the newer
  // mission.
  openMission_ = mission;
  WriteProgression("missionStarted", mission, params);
}

void LocalServices::MissionComplete(const EventParams& params) {
  // A completion without a start (the game skips the start after a skipped intro) has no number.
  WriteProgression("missionCompleted", std::exchange(openMission_, std::nullopt), params);
}

// Takes the open number and clears it, as MissionComplete does. After a start of mission 4, the
// first failure is written with level 4 and a second one without a level.
void LocalServices::MissionFailed(const EventParams& params) {
  WriteProgression("missionFailed", std::exchange(openMission_, std::nullopt), params);
}

// ---------------------------------------------------------------------------------------------
// Inspection

engine::GameObject* LocalServices::adOverlay() const {
  return ad_ ? ad_->overlay->root() : nullptr;
}

engine::Button* LocalServices::adCloseButton() const {
  return ad_ ? ad_->overlay->closeButton() : nullptr;
}

// False also when no ad is open, so it can't tell "still counting" from "nothing showing".
bool LocalServices::adFinished() const { return ad_ && ad_->overlay->finished(); }

engine::Text* LocalServices::adCountdownText() const {
  return ad_ ? ad_->overlay->countdownText() : nullptr;
}

engine::GameObject* LocalServices::consentDialog() const {
  return dialog_ ? dialog_->root() : nullptr;
}

engine::Button* LocalServices::consentButton(ConsentDialog::Option option) const {
  return dialog_ ? dialog_->button(option) : nullptr;
}

// Also used by NotePlayerPress, which relies on null when there is no banner.
engine::GameObject* LocalServices::bannerStrip() const {
  return banner_ ? banner_->strip() : nullptr;
}

}  // namespace publisher
