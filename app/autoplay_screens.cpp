// The bot's answers to the screens that can open over any step: the publisher's consent dialog
// and advertisements, and the character choice.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "publisher/local/local_services.h"

namespace app {

using namespace engine;

namespace {

class PublisherPlayer : public StepPlayer {
 public:
  bool Play(game::Step*, AutoplayContext& ctx) override {
    publisher::LocalServices* services = ctx.services;
    if (!services) return false;
    if (services->consentDialog()) {
      if (auto p = ctx.PressOn(services->consentButton(publisher::ConsentDialog::Option::Accept))) {
        if (ctx.person()) ctx.pointer.Wait(ctx.Between(40, 100));  // the dialog is read first
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(20, 45));
        return true;
      }
    }
    if (services->adShowing()) return WatchAd(*services, ctx);
    if (closedEarly_) {
      // The video closed before its end; the package must not have paid for it.
      closedEarly_ = false;
      if (services->rewardsEarned() != rewardsBefore_)
        engine::Log("bot: a rewarded video closed early was paid for");
    }
    return false;
  }

 private:
  bool WatchAd(publisher::LocalServices& services, AutoplayContext& ctx) {
    GameObject* overlay = services.adOverlay();
    if (overlay != seen_.get()) {
      // A new ad: a person decides now and then not to sit through a video, and closes it a
      // moment after it starts.
      seen_ = overlay;
      approached_ = false;
      leaveEarly_ = ctx.person() && services.adRewarded() && ctx.Chance(0.25);
      if (leaveEarly_) leaveAt_ = Time::unscaledTimeAsDouble + ctx.Between(0.5f, 2.0f);
    }
    if (leaveEarly_ && !services.adFinished()) return LeaveEarly(services, ctx);
    // Default style: watch it through, since a rewarded ad pays only when closed after its
    // countdown. A person presses the drawn close button: an interstitial's once it shows, a
    // rewarded one's once "Reward earned" shows.
    if (!services.adFinished()) return true;
    std::optional<Vec2> p =
        ctx.person() ? ctx.PressOn(services.adCloseButton()) : PressablePoint(services.adCloseButton());
    if (!p) return true;
    if (ctx.person()) {
      // The eye catches the change a moment later, then the hand goes over.
      ctx.pointer.Wait(ctx.Between(10, 40));
      ctx.pointer.MoveTo(*p, ctx.HandFrames(ctx.pointer.position(), *p)).Wait(ctx.Between(2, 6));
      ctx.pointer.Tap(*p, ctx.Between(3, 7)).Wait(ctx.Between(20, 45));
    } else {
      ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
    }
    return true;
  }

  // The hand goes to the close button while the video runs and presses it if the countdown
  // still shows two seconds or more when it gets there; otherwise the video is watched out.
  bool LeaveEarly(publisher::LocalServices& services, AutoplayContext& ctx) {
    if (Time::unscaledTimeAsDouble < leaveAt_) return true;
    std::optional<Vec2> p = ctx.PressOn(services.adCloseButton());
    if (!p || SecondsShown(services) < 2) {
      leaveEarly_ = !p;  // too late to leave: sit it out
      return true;
    }
    if (!approached_) {
      approached_ = true;
      ctx.pointer.MoveTo(*p, ctx.HandFrames(ctx.pointer.position(), *p)).Wait(ctx.Between(2, 6));
      return true;
    }
    leaveEarly_ = false;
    closedEarly_ = true;
    rewardsBefore_ = services.rewardsEarned();
    const int day = int(game::PlayJournal::Days().size());
    game::PlayJournal::SetField("rewardedClosedEarly", ++closedEarlyOnDay_[day]);
    ctx.pointer.Tap(*p, ctx.Between(3, 5)).Wait(ctx.Between(20, 45));
    return true;
  }

  // The whole seconds a rewarded ad's countdown shows ("Reward in 3"), 0 when it shows none.
  static int SecondsShown(publisher::LocalServices& services) {
    engine::Text* t = services.adCountdownText();
    const std::string& s = t ? t->text : std::string();
    const size_t digits = s.find_last_not_of("0123456789");
    if (digits == std::string::npos || digits + 1 >= s.size()) return 0;
    return std::atoi(s.c_str() + digits + 1);
  }

  Ref<GameObject> seen_;
  bool leaveEarly_ = false;
  bool approached_ = false;
  double leaveAt_ = 0.0;
  bool closedEarly_ = false;
  int rewardsBefore_ = 0;
  // Videos left early, by the day record they fall in.
  std::map<int, int> closedEarlyOnDay_;
};

class CharacterChoicePlayer : public StepPlayer {
 public:
  bool Play(game::Step*, AutoplayContext& ctx) override {
    game::GameManager* gm = game::GameManager::instance.get();
    GameObject* panel = gm ? gm->avatarPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) {
      chose_ = false;
      return false;
    }
    if (ctx.person()) return AsPerson(*gm, *panel, ctx);
    // Now and then a new player tries another free character before closing the choice.
    if (!chose_) {
      chose_ = true;
      if (ctx.Chance(0.4) && gm->character) {
        const int current = Prefs::GetInt(game::keys::Icon, 0);
        const int pick = (current + 1 + ctx.Between(0, 2)) % 4;
        Transform& toggles = gm->character->transform();
        if (pick < toggles.childCount())
          if (auto p = PressablePoint(toggles.GetChild(pick).GetComponent<Toggle>())) {
            ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
            return true;
          }
      }
    }
    if (!gm->isFinishChanging) return true;  // the change is still under way
    for (Button* b : panel->GetComponentsInChildren<Button>())
      if (b->gameObject().name == "Close")
        if (auto p = PressablePoint(b)) {
          ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
          return true;
        }
    return true;
  }

 private:
  // From what the panel shows: a look at the characters, now and then a tap on another one that
  // shows no padlock and no tick, a look at her while the screen changes behind, then Done.
  bool AsPerson(game::GameManager& gm, GameObject& panel, AutoplayContext& ctx) {
    if (!chose_) {
      chose_ = true;
      ctx.pointer.Wait(ctx.Between(30, 60));
      if (ctx.Chance(0.4) && gm.character) {
        std::vector<Vec2> offered;
        Transform& toggles = gm.character->transform();
        for (int i = 0; i < toggles.childCount(); ++i) {
          Transform& slot = toggles.GetChild(i);
          auto* toggle = slot.GetComponent<Toggle>();
          Transform* lock = slot.Find("Lock");
          if (!toggle || toggle->isOn || (lock && lock->gameObject().activeInHierarchy())) continue;
          if (auto p = ctx.PressOn(toggle)) offered.push_back(*p);
        }
        if (!offered.empty()) {
          ctx.TapChoice(offered[size_t(ctx.Between(0, int(offered.size()) - 1))]);
          ctx.pointer.Wait(ctx.Between(130, 170));  // the street changes to her behind the panel
          return true;
        }
      }
      return true;
    }
    for (Button* b : panel.GetComponentsInChildren<Button>())
      if (b->gameObject().name == "Close")
        if (auto p = ctx.PressOn(b)) {
          ctx.TapChoice(*p);
          ctx.pointer.Wait(ctx.Between(20, 45));
          return true;
        }
    ctx.waitFrames = 10;
    return true;
  }

  bool chose_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePublisherPlayer() { return std::make_unique<PublisherPlayer>(); }
std::unique_ptr<StepPlayer> MakeCharacterChoicePlayer() { return std::make_unique<CharacterChoicePlayer>(); }

}  // namespace app
