// The bot in the room: before some days it opens the room from the thrift shop, buys an
// upgrade it can afford (or now and then one through a rewarded video) and goes back.

#include "app/autoplay.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/thriftshop/new_intro.h"

namespace app {

using namespace engine;

namespace {

// Passes null along at each stage, so a missing root, path or component ends as a null button,
// which PressablePoint answers with no point.
Button* ButtonIn(GameObject* root, std::string_view path) {
  Transform* t = root ? root->transform().Find(path) : nullptr;
  return t ? t->GetComponent<Button>() : nullptr;
}

// Decides once per intro whether to visit the room; while the room is open, PlayRoom takes over
// whatever the step is.
class RoomPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    game::UpgradeManager* room = game::UpgradeManager::instance.get();
    if (!room) return false;
    if (room->isRoomOpen()) return PlayRoom(*room, ctx);
    auto* intro = dynamic_cast<game::NewIntro*>(step);
    if (!intro || !intro->canClick || intro == decided_.get()) return false;
    decided_ = intro;
    // A levelCount of 0 rules the trip out, so the room is not visited before the first level is
    // behind the player.
    const bool go = game::GameManager::instance && game::GameManager::instance->levelCount > 0 && ctx.Chance(0.45);
    // The roll comes before the claim: && order matters here, because a lost roll must not use up
    // the day's side trip.
    if (!go || !ClaimSideTrip(ctx)) return false;
    GameObject* button = GameObject::Find("RoomButton");
    if (auto p = PressablePoint(button ? button->GetComponent<Button>() : nullptr)) {
      // Both fields describe a single visit and are reset just before the tap that opens the room.
      bought_ = false;
      looks_ = 0;
      ctx.pointer.Tap(*p).Wait(ctx.Between(40, 70));
      return true;
    }
    return false;
  }

 private:
  bool PlayRoom(game::UpgradeManager& room, AutoplayContext& ctx) {
    GameObject* panel = room.upgradeUIPanel.get();
    // looks_ is compared before it is raised, so the values 0 and 1 each cost one pause and the
    // third call goes on to the purchase.
    if (!bought_ && looks_++ < 2) {
      ctx.waitFrames = ctx.Between(20, 40);  // look round the room first
      return true;
    }
    if (!bought_) {
      // Means that the choice has been made, not that anything was paid for. Set up front, it
      // sends the next call to the Back button even when nothing was picked.
      bought_ = true;
      const int balance = Prefs::GetInt(game::keys::balance, 0);
      struct Track {
        const char* item;
        const char* path;
        int price;
      };
      std::vector<Track> affordable, offers;
      for (Track t : {Track{"floor", "Tracks/FloorRow/Buy", room.currentFloorPrice},
                      Track{"wall", "Tracks/WallRow/Buy", room.currentWallPrice},
                      Track{"decor", "Tracks/DecorRow/Buy", room.currentDecorPrice}}) {
        // Tracks at their maximum or without a pressable button drop out. With a balance of 500
        // and prices of 300, 500 and 800, the first two count as affordable and the third as an
        // offer.
        if (room.IsAtMax(t.item) || !PressablePoint(ButtonIn(panel, t.path))) continue;
        (balance >= t.price ? affordable : offers).push_back(t);
      }
      // Points into one of the two vectors, so neither may grow after this. Offers are considered
      // only when nothing is affordable, and then half the time.
      const Track* pick = nullptr;
      if (!affordable.empty()) pick = &affordable[size_t(ctx.Between(0, int(affordable.size()) - 1))];
      else if (!offers.empty() && ctx.Chance(0.5)) pick = &offers[size_t(ctx.Between(0, int(offers.size()) - 1))];
      if (pick)
        if (auto p = PressablePoint(ButtonIn(panel, pick->path))) {
          ctx.pointer.Tap(*p).Wait(ctx.Between(80, 120));  // the new piece grows in
          return true;
        }
    }
    if (auto p = PressablePoint(ButtonIn(panel, "Back"))) {
      ctx.pointer.Tap(*p).Wait(ctx.Between(30, 50));
      return true;
    }
    // Back cannot be pressed yet; keeping the frame stops later players from acting on the step
    // behind the room.
    ctx.waitFrames = 10;
    return true;
  }

  // The intro already decided on, whichever way the roll went, so that waiting on the same intro
  // does not roll again.
  Ref<game::NewIntro> decided_;
  bool bought_ = false;
  int looks_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeRoomPlayer() { return std::make_unique<RoomPlayer>(); }

}  // namespace app
