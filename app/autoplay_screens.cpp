// The bot's answers to the screens that can open over any step: the publisher's consent dialog
// and advertisements, and the character choice.

#include "app/autoplay.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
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
      if (auto p = PressablePoint(services->consentButton(publisher::ConsentDialog::Option::Accept))) {
        Tap(ctx, *p);
        return true;
      }
    }
    if (services->adShowing()) {
      // Watch it through: a rewarded ad pays only when closed after its countdown.
      if (services->adFinished())
        if (auto p = PressablePoint(services->adCloseButton())) Tap(ctx, *p);
      return true;
    }
    return false;
  }

 private:
  static void Tap(AutoplayContext& ctx, Vec2 p) { ctx.pointer.Tap(p).Wait(ctx.Between(20, 45)); }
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
