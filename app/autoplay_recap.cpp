// The bot at the recap: watches the count-ups, sells (now and then through the rewarded ad for
// three times the money), looks at an unlocked style and sometimes skips the coin flight.

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "game/social/outro.h"

namespace app {

using namespace engine;

namespace {

std::optional<Vec2> SellPoint(GameObject* holder, bool rewarded, AutoplayContext& ctx) {
  if (!holder || !holder->activeInHierarchy()) return std::nullopt;
  for (Button* b : holder->GetComponentsInChildren<Button>())
    if ((b->gameObject().name == "RewardedSell") == rewarded)
      if (auto p = ctx.PressOn(b)) return p;
  return std::nullopt;
}

class RecapPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* outro = dynamic_cast<game::Outro*>(step);
    if (!outro) {
      seen_ = nullptr;
      return false;
    }
    if (seen_.get() != outro) {
      seen_ = outro;
      rewarded_ = ctx.Chance(0.35);
      skip_ = ctx.Chance(0.4);
      sold_ = false;
    }
    if (outro->canSkipCoin && skip_) {
      skip_ = false;
      // Any tap skips the flight; a person taps the post in the middle of the screen.
      const Vec2 at = ctx.Aim({Screen::width * 0.5f, Screen::height * 0.6f});
      if (ctx.person()) ctx.pointer.MoveTo(at, ctx.HandFrames(ctx.pointer.position(), at));
      ctx.pointer.Tap(at).Wait(20);
      return true;
    }
    if (!sold_) {
      GameObject* holder = outro->UnlockPopout && outro->UnlockPopout->activeInHierarchy()
                               ? outro->sellButtonUnlocked.get()
                               : outro->sellButton.get();
      std::optional<Vec2> p = SellPoint(holder, rewarded_, ctx);
      if (!p) p = SellPoint(holder, false, ctx);
      if (p) {
        sold_ = true;
        // A sell acts at once: a straight tap at a hand's pace, with no near miss that could
        // land on the same button and sell twice.
        if (ctx.person()) ctx.pointer.MoveTo(*p, ctx.HandFrames(ctx.pointer.position(), *p)).Wait(ctx.Between(2, 8));
        ctx.pointer.Tap(*p).Wait(ctx.Between(30, 60));
        return true;
      }
      if (GameObject* reveal = outro->ButtonForUnlockPopout.get())
        if (auto q = ctx.PressOn(reveal->GetComponent<Button>())) {
          ctx.TapChoice(*q);
          ctx.pointer.Wait(ctx.Between(40, 70));
          return true;
        }
    }
    ctx.waitFrames = 8;
    return true;
  }

 private:
  Ref<game::Outro> seen_;
  bool rewarded_ = false, skip_ = false, sold_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeRecapPlayer() { return std::make_unique<RecapPlayer>(); }

}  // namespace app
