// The bot and the "no ad available" notice: whichever offer asked for a video that could not be
// shown (the recap's sell, a styling option, the room, a pose), the notice is read and closed,
// so play goes on under it. The shop counts its own notices, so its player closes those.

#include <map>

#include "app/autoplay.h"
#include "engine/core/objects.h"
#include "engine/ui/button.h"
#include "game/economy/no_available_ads.h"
#include "game/economy/shop_canvas.h"
#include "game/flow/play_journal.h"

namespace app {

using namespace engine;

namespace {

class NoAdsPlayer : public StepPlayer {
 public:
  bool Play(game::Step*, AutoplayContext& ctx) override {
    if (game::ShopCanvas* shop = game::ShopCanvas::instance.get(); shop && shop->gameObject().activeInHierarchy())
      return false;
    for (game::NoAvailableAds* notice : FindObjectsOfType<game::NoAvailableAds>()) {
      Transform* ok = notice->transform().Find("Card/OK");
      if (auto p = ctx.PressOn(ok ? ok->GetComponent<Button>() : nullptr)) {
        game::PlayJournal::SetField("noAdsClosed", ++closedToday_[game::PlayJournal::Days().size()]);
        if (ctx.person()) ctx.pointer.Wait(ctx.Between(30, 80));  // the notice is read first
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(20, 40));
        return true;
      }
    }
    return false;
  }

 private:
  // Notices closed, by the day record they fall in.
  std::map<size_t, int> closedToday_;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeNoAdsPlayer() { return std::make_unique<NoAdsPlayer>(); }

}  // namespace app
