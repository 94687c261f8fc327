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
  bool chose_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePublisherPlayer() { return std::make_unique<PublisherPlayer>(); }
std::unique_ptr<StepPlayer> MakeCharacterChoicePlayer() { return std::make_unique<CharacterChoicePlayer>(); }

}  // namespace app
