// The bot at the thrift shop (the Day button, browsing the rack with swipes and the pick) and at
// the level intro that follows the pick.

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/button.h"
#include "engine/storage/prefs.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_keys.h"
#include "game/thriftshop/clothe_selection.h"
#include "game/thriftshop/detect_clothes_reference.h"
#include "game/thriftshop/dialouge_checking.h"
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

// A garment on the rack as the screen shows it: its pieces' box on screen and how far it hangs
// from the eye.
struct DrawnGarment {
  GameObject* hanger = nullptr;
  Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  float distance = std::numeric_limits<float>::max();
  Vec2 centre() const { return (low + high) * 0.5f; }
};

std::optional<DrawnGarment> Drawn(GameObject& hanger, const Camera& camera) {
  if (!hanger.activeInHierarchy()) return std::nullopt;
  DrawnGarment g;
  g.hanger = &hanger;
  bool any = false;
  for (Renderer* r : hanger.GetComponentsInChildren<Renderer>(false)) {
    if (!r->enabled()) continue;
    const Bounds b = r->bounds();
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
      const Vec3 p = camera.WorldToScreenPoint(corner);
      if (p.z <= 0.0f) return std::nullopt;  // behind the eye
      g.low = glm::min(g.low, Vec2(p.x, p.y));
      g.high = glm::max(g.high, Vec2(p.x, p.y));
    }
    g.distance = std::min(g.distance, glm::distance(b.center, camera.transform().position()));
    any = true;
  }
  return any ? std::optional<DrawnGarment>(g) : std::nullopt;
}

// The garment the rack shows in front: of the garments drawn, the nearest one to the eye, when
// its middle is on the screen.
std::optional<DrawnGarment> FrontAsDrawn(const game::ClotheSelection& pick) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  std::optional<DrawnGarment> front;
  for (const auto& hanger : pick.ClothesOnRack)
    if (GameObject* h = hanger.get())
      if (auto g = Drawn(*h, *camera); g && (!front || g->distance < front->distance)) front = g;
  if (!front) return std::nullopt;
  const Vec2 c = front->centre();
  if (c.x < 0 || c.y < 0 || c.x > float(Screen::width) || c.y > float(Screen::height)) return std::nullopt;
  return front;
}

class ThriftShopPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (auto* intro = dynamic_cast<game::NewIntro*>(step)) {
      if (ctx.person()) return PlayOrderAsPerson(*intro, ctx);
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
    if (!pick) {
      pickSeen_ = nullptr;
      return false;
    }
    if (ctx.person()) return PlayPickAsPerson(*pick, ctx);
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
  // The order screen as a person sees it: the badged Characters button now and then, then the
  // drawn Day button, tapped where it is drawn.
  bool PlayOrderAsPerson(game::NewIntro& intro, AutoplayContext& ctx) {
    if (BadgedCharactersButton(intro)) {
      Transform* button = intro.introCanvas ? intro.introCanvas->transform().Find("CharactersButton") : nullptr;
      if (auto p = button ? ctx.PressOn(button->GetComponent<Button>()) : std::nullopt) {
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(20, 45));
        return true;
      }
    }
    if (GameObject* day = intro.nextButton.get())
      if (auto p = ctx.PressOn(day->GetComponent<Button>())) {
        ctx.pointer.Wait(ctx.Between(10, 30));  // reads the order first
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(20, 45));
        return true;
      }
    ctx.waitFrames = 5;
    return true;
  }

  // The rack as a person plays it, from what is drawn: waits for the keeper's word (or a moment),
  // swipes across the garment in front at a hand's pace to turn the rack, and taps that garment
  // where it is drawn. A garment showing the VIP badge is browsed past more often, as it asks
  // for a video.
  bool PlayPickAsPerson(game::ClotheSelection& pick, AutoplayContext& ctx) {
    if (pickSeen_.get() != &pick) {
      pickSeen_ = pick;
      pickSeenFrame_ = Time::frameCount;
      swipes_ = 0;
    }
    game::WheelRotationScript* wheel = pick.WheelRotationScript_.get();
    if (pick.committed()) garmentsRemade_.insert(pick.LevelNum);
    // The garment is in her hand, a video plays, or the rack is still turning: look on.
    if (pick.committed() || pick.waitingForAd() || (wheel && wheel->rotating)) {
      ctx.waitFrames = 10;
      return true;
    }
    const game::DialougeChecking* speech = pick.DialougeChecking_.get();
    const bool spoken = speech && speech->DialogueUI && speech->DialogueUI->activeInHierarchy();
    if (!spoken && Time::frameCount - pickSeenFrame_ < 150) {
      ctx.waitFrames = 10;
      return true;
    }
    const std::optional<DrawnGarment> front = FrontAsDrawn(pick);
    if (!front) {
      ctx.waitFrames = 10;
      return true;
    }
    const bool vip = pick.shineFX && pick.shineFX->activeInHierarchy();
    const Vec2 on = ctx.Aim(front->centre());
    // A person remembers the garments she has remade and turns the rack to one she has not.
    const bool seen = wheel && swipes_ < 4 && RemadeAndNewElsewhere(*wheel, wheel->clothesCountIndex);
    if (seen || (swipes_ < 3 && ctx.Chance(vip ? 0.6 : 0.35))) {
      ++swipes_;
      // From the garment, across the screen: the rack turns the way the finger goes.
      const float reach = float(Screen::width) * ctx.Between(0.3f, 0.45f);
      const float dx = ctx.Chance(0.5) ? -reach : reach;
      const Vec2 to(std::clamp(on.x + dx, 8.0f, float(Screen::width) - 8.0f), on.y + ctx.Between(-12.0f, 12.0f));
      ctx.pointer.MoveTo(on, ctx.HandFrames(ctx.pointer.position(), on))
          .Press(on)
          .Hold(ctx.Between(2, 5))
          .MoveTo(to, ctx.HandFrames(on, to))
          .Release()
          .Wait(ctx.Between(40, 80));
      return true;
    }
    swipes_ = 0;
    // A tap anywhere on a hanging garment picks, and one on a widget is the widget's.
    ctx.TapChoice(on, [](Vec2 at) {
      if (!EventSystem::RaycastAll(at).empty()) return true;
      Camera* camera = Camera::main();
      RaycastHit hit;
      return camera && Physics::Raycast(camera->ScreenPointToRay(Vec3(at, 0.0f)), hit) && hit.collider &&
             hit.collider->CompareTag("Clothes");
    });
    ctx.pointer.Wait(ctx.Between(30, 50));
    return true;
  }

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

  // The garment in rack slot `slot`, known by its look (-1: none shown there).
  static int GarmentIn(const game::WheelRotationScript& wheel, int slot) {
    if (slot < 0 || slot >= int(wheel.Colliders.size())) return -1;
    const Collider* collider = wheel.Colliders[size_t(slot)].get();
    if (!collider || !collider->gameObject().activeInHierarchy()) return -1;
    auto* garment = collider->GetComponentInParent<game::DetectClothesReference>();
    return garment && !garment->ClotheHide ? garment->SceneNumber : -1;
  }

  bool RemadeAndNewElsewhere(const game::WheelRotationScript& wheel, int front) const {
    if (!garmentsRemade_.count(GarmentIn(wheel, front))) return false;
    for (int slot = 0; slot < int(wheel.Colliders.size()); ++slot) {
      const int g = GarmentIn(wheel, slot);
      if (slot != front && g >= 0 && !garmentsRemade_.count(g)) return true;
    }
    return false;
  }

  int swipes_ = 0;
  int seekSwipes_ = 0;
  std::set<int> garmentsRemade_;
  std::set<std::string> kindsPicked_;
  Ref<game::ClotheSelection> pickSeen_;
  int pickSeenFrame_ = 0;
};

// The customer's order: once the Day button shows, a tap on it or anywhere on the picture
// outside the UI starts the level. A person taps outside the card.
class LevelIntroPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* intro = dynamic_cast<game::Intro*>(step);
    if (!intro) return false;
    if (ctx.person()) return PlayAsPerson(*intro, ctx);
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

 private:
  // A person waits for the Day button and its "Tap anywhere" line, looks at the order, and taps
  // the picture where no card, bubble or button is drawn.
  static bool PlayAsPerson(game::Intro& intro, AutoplayContext& ctx) {
    GameObject* day = intro.nextButton.get();
    if (!day || !day->activeInHierarchy()) {
      ctx.waitFrames = 10;
      return true;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
      const Vec2 at(float(Screen::width) * ctx.Between(0.15f, 0.85f), float(Screen::height) * ctx.Between(0.3f, 0.65f));
      if (!EventSystem::RaycastAll(at).empty()) continue;  // a card or a bubble is drawn there
      ctx.pointer.Wait(ctx.Between(30, 60));
      ctx.TapChoice(at);
      ctx.pointer.Wait(ctx.Between(20, 45));
      return true;
    }
    ctx.waitFrames = 10;
    return true;
  }
};

}  // namespace

std::unique_ptr<StepPlayer> MakeThriftShopPlayer() { return std::make_unique<ThriftShopPlayer>(); }
std::unique_ptr<StepPlayer> MakeLevelIntroPlayer() { return std::make_unique<LevelIntroPlayer>(); }

}  // namespace app
