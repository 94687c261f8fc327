// The bot in the room: before a day it opens the room from the thrift shop when an upgrade is
// within its balance (and now and then just to look), buys one it can afford (or, short of
// money, now and then one through a rewarded video) and goes back. What it bought goes into the
// record of the day it comes before.

#include "app/autoplay.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "game/economy/upgrade_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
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

struct Track {
  const char* item;
  const char* path;
  int price;
  int level;
};

std::vector<Track> OpenTracks(const game::UpgradeManager& room) {
  std::vector<Track> out;
  for (Track t : {Track{"floor", "Tracks/FloorRow/Buy", room.currentFloorPrice, room.floorLevel},
                  Track{"wall", "Tracks/WallRow/Buy", room.currentWallPrice, room.wallLevel},
                  Track{"decor", "Tracks/DecorRow/Buy", room.currentDecorPrice, room.decorLevel}})
    if (!room.IsAtMax(t.item)) out.push_back(t);
  return out;
}

// The price tags show what each next step costs beside the balance on the panel, so a person
// knows this as well as the bot does.
bool SomethingAffordable(const game::UpgradeManager& room) {
  const int balance = Prefs::GetInt(game::keys::balance, 0);
  for (const Track& t : OpenTracks(room))
    if (t.price <= balance) return true;
  return false;
}

// A press that acts at once (a purchase, the way back): at a hand's pace for a person, without
// the near miss of a choice.
void Press(AutoplayContext& ctx, Vec2 at) {
  if (ctx.person()) ctx.pointer.MoveTo(at, ctx.HandFrames(ctx.pointer.position(), at)).Wait(ctx.Between(2, 8));
  ctx.pointer.Tap(at);
}

class RoomPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    game::UpgradeManager* room = game::UpgradeManager::instance.get();
    if (!room) return false;
    if (room->isRoomOpen()) return PlayRoom(*room, ctx);
    if (inRoom_) FinishVisit(*room);
    auto* intro = dynamic_cast<game::NewIntro*>(step);
    if (!intro || !intro->canClick || intro == decided_.get()) return false;
    decided_ = intro;
    // Spends when it can: the default bot goes whenever an upgrade is within reach, a person
    // mostly; otherwise either looks in now and then.
    const bool played = game::GameManager::instance && game::GameManager::instance->levelCount > 0;
    const double go = SomethingAffordable(*room) ? (ctx.person() ? 0.8 : 1.0) : 0.15;
    if (!played || !ctx.Chance(go) || !ClaimSideTrip(ctx)) return false;
    GameObject* button = GameObject::Find("RoomButton");
    if (auto p = ctx.PressOn(button ? button->GetComponent<Button>() : nullptr)) {
      bought_ = false;
      looks_ = 0;
      inRoom_ = true;
      levelsBefore_ = room->floorLevel + room->wallLevel + room->decorLevel;
      balanceBefore_ = Prefs::GetInt(game::keys::balance, 0);
      boughtItem_.clear();
      ctx.TapChoice(*p);
      ctx.pointer.Wait(ctx.Between(40, 70));
      return true;
    }
    return false;
  }

 private:
  bool PlayRoom(game::UpgradeManager& room, AutoplayContext& ctx) {
    GameObject* panel = room.upgradeUIPanel.get();
    if (!bought_ && looks_++ < 2) {
      ctx.waitFrames = ctx.Between(20, 40);  // look round the room first
      return true;
    }
    if (!bought_) {
      bought_ = true;
      const int balance = Prefs::GetInt(game::keys::balance, 0);
      std::vector<Track> affordable, offers;
      for (const Track& t : OpenTracks(room)) {
        if (!ctx.PressOn(ButtonIn(panel, t.path))) continue;
        (balance >= t.price ? affordable : offers).push_back(t);
      }
      const Track* pick = nullptr;
      if (!affordable.empty()) {
        // The default bot saves up: the cheapest step first. A person picks what she likes.
        pick = &affordable.front();
        for (const Track& t : affordable)
          if (t.price < pick->price) pick = &t;
        if (ctx.person()) pick = &affordable[size_t(ctx.Between(0, int(affordable.size()) - 1))];
      } else if (!offers.empty() && ctx.Chance(0.3)) {
        pick = &offers[size_t(ctx.Between(0, int(offers.size()) - 1))];
      }
      // A buy button spends at once: pressed straight, since a near miss of a person's finger
      // can land on the same button and buy twice.
      if (pick)
        if (auto p = ctx.PressOn(ButtonIn(panel, pick->path))) {
          boughtItem_ = pick->item;
          Press(ctx, *p);
          ctx.pointer.Wait(ctx.Between(80, 120));  // the new piece grows in
          return true;
        }
    }
    // The way back shows again once a new piece has been shown off.
    if (auto p = ctx.PressOn(ButtonIn(panel, "Back"))) {
      Press(ctx, *p);
      ctx.pointer.Wait(ctx.Between(30, 50));
      return true;
    }
    ctx.waitFrames = 10;
    return true;
  }

  // Writes the visit into the record of the day it comes before.
  void FinishVisit(const game::UpgradeManager& room) {
    inRoom_ = false;
    const int gained = room.floorLevel + room.wallLevel + room.decorLevel - levelsBefore_;
    const int paid = balanceBefore_ - Prefs::GetInt(game::keys::balance, 0);
    engine::Json visit{{"upgraded", gained > 0 ? boughtItem_ : std::string()}, {"paid", paid}};
    visit["levels"] = {{"floor", room.floorLevel}, {"wall", room.wallLevel}, {"decor", room.decorLevel}};
    game::PlayJournal::SetFieldOfNextDay("room", std::move(visit));
  }

  Ref<game::NewIntro> decided_;
  bool bought_ = false, inRoom_ = false;
  int looks_ = 0, levelsBefore_ = 0, balanceBefore_ = 0;
  std::string boughtItem_;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeRoomPlayer() { return std::make_unique<RoomPlayer>(); }

}  // namespace app
