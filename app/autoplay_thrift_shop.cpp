// The bot at the thrift shop (the Day button, browsing the rack with swipes and the pick) and at
// the level intro that follows the pick.

#include <set>
#include <string>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/intro.h"
#include "game/thriftshop/new_intro.h"
#include "game/thriftshop/wheel_rotation_script.h"

namespace app {

using namespace engine;

namespace {

// The Characters button while its new-character badge shows, and the choice can be opened.
std::optional<Vec2> BadgedCharactersButton(game::NewIntro& intro) {
  const game::GameManager* gm = game::GameManager::instance.get();
  GameObject* badge = gm ? gm->notif.get() : nullptr;
  GameObject* canvas = intro.introCanvas.get();
  // Once opened, the choice has been seen: the badge stays up until the next load.
  if (!badge || !canvas || !badge->activeInHierarchy() || badge->isDestroying() || gm->isOnChangeCharacter ||
      Prefs::GetInt(game::keys::CharNotif, 0) == 1)
    return std::nullopt;
  Transform* button = canvas->transform().Find("CharactersButton");
  return button ? PressablePoint(button->GetComponent<Button>()) : std::nullopt;
}

class ThriftShopPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (auto* intro = dynamic_cast<game::NewIntro*>(step)) {
      // A new-character badge is worth a look before the day starts.
      if (auto p = BadgedCharactersButton(*intro)) {
        ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
        return true;
      }
      if (GameObject* day = intro->nextButton.get(); day && intro->canClick)
        if (auto p = PressablePoint(day->GetComponent<Button>())) {
          ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
          return true;
        }
      ctx.waitFrames = 5;
      return true;
    }
    auto* pick = dynamic_cast<game::ClotheSelection*>(step);
    if (!pick) return false;
    if (pick->committed()) NotePicked(pick->LevelNum);
    game::WheelRotationScript* wheel = pick->WheelRotationScript_.get();
    if (!wheel || !pick->canTap || pick->committed() || pick->waitingForAd() || wheel->rotating) {
      ctx.waitFrames = 5;
      return true;
    }
    const int front = wheel->clothesCountIndex;
    if (front < 0 || front >= int(wheel->Colliders.size()) || !wheel->Colliders[size_t(front)]) return true;
    Collider& collider = *wheel->Colliders[size_t(front)];
    // Browse the rack a little first; a VIP garment is taken only now and then, since it costs
    // a rewarded ad.
    auto* garment = collider.GetComponentInParent<game::DetectClothesReference>();
    const bool vip = garment && garment->isVIP;
    // A garment elsewhere on the rack whose level plays more kinds of step not yet played is
    // worth a few turns, so a long run meets every kind; otherwise browse at random.
    const bool seek = seekSwipes_ < 6 && BetterElsewhere(*wheel, front);
    const bool browse = seek || (swipes_ < 3 && ctx.Chance(vip ? 0.6 : 0.35));
    Camera* camera = Camera::main();
    if (!camera) return true;
    if (browse) {
      ++swipes_;
      if (seek) ++seekSwipes_;
      const bool left = ctx.Chance(0.5);
      const float y = Screen::height * 0.55f;
      ctx.pointer.Swipe({Screen::width * (left ? 0.72f : 0.28f), y}, {Screen::width * (left ? 0.28f : 0.72f), y})
          .Wait(ctx.Between(40, 70));
      return true;
    }
    swipes_ = 0;
    seekSwipes_ = 0;
    const Vec3 p = camera->WorldToScreenPoint(collider.bounds().center);
    ctx.pointer.Tap({p.x, p.y}).Wait(ctx.Between(20, 45));
    return true;
  }

 private:
  static const game::Level* LevelAt(int index) {
    const game::GameManager* gm = game::GameManager::instance.get();
    if (!gm || index < 0 || index >= int(gm->levels.size())) return nullptr;
    return &gm->levels[size_t(index)];
  }

  void NotePicked(int levelIndex) {
    if (const game::Level* level = LevelAt(levelIndex)) kindsPicked_.insert(level->handsOn.begin(), level->handsOn.end());
  }

  // The kinds of hands-on step the level of the garment in rack slot `slot` plays that no
  // level picked so far did (-1: no garment there).
  int NewKinds(const game::WheelRotationScript& wheel, int slot) const {
    const Collider* collider = wheel.Colliders[size_t(slot)].get();
    if (!collider || !collider->gameObject().activeInHierarchy()) return -1;
    auto* garment = collider->GetComponentInParent<game::DetectClothesReference>();
    const game::Level* level = garment && !garment->ClotheHide ? LevelAt(garment->SceneNumber) : nullptr;
    if (!level) return -1;
    int fresh = 0;
    for (const std::string& kind : level->handsOn) fresh += kindsPicked_.count(kind) == 0 ? 1 : 0;
    return fresh;
  }

  bool BetterElsewhere(const game::WheelRotationScript& wheel, int front) const {
    const int here = NewKinds(wheel, front);
    for (int slot = 0; slot < int(wheel.Colliders.size()); ++slot)
      if (slot != front && NewKinds(wheel, slot) > here) return true;
    return false;
  }

  int swipes_ = 0;
  int seekSwipes_ = 0;
  std::set<std::string> kindsPicked_;
};

// The customer's order: once the Day button shows, a tap on it or anywhere on the picture
// outside the UI starts the level.
class LevelIntroPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* intro = dynamic_cast<game::Intro*>(step);
    if (!intro) return false;
    if (!intro->canClick) {
      ctx.waitFrames = 5;  // the Day button is not offered yet
      return true;
    }
    GameObject* day = intro->nextButton.get();
    if (day && ctx.Chance(0.5))
      if (auto p = PressablePoint(day->GetComponent<Button>())) {
        ctx.pointer.Tap(*p).Wait(ctx.Between(20, 45));
        return true;
      }
    // Somewhere in the middle of the picture, away from the header and the bottom bar.
    const float dx = ctx.Between(-0.15f, 0.15f), dy = ctx.Between(-0.15f, 0.15f);
    ctx.pointer.Tap({Screen::width * (0.5f + dx), Screen::height * (0.45f + dy)}).Wait(ctx.Between(20, 45));
    return true;
  }
};

}  // namespace

std::unique_ptr<StepPlayer> MakeThriftShopPlayer() { return std::make_unique<ThriftShopPlayer>(); }
std::unique_ptr<StepPlayer> MakeLevelIntroPlayer() { return std::make_unique<LevelIntroPlayer>(); }

}  // namespace app
