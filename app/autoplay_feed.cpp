// The bot and the feed: between days it sometimes opens the feed from the thrift shop, looks at
// a post full screen, sets a name once, and goes back.

#include "app/autoplay.h"
#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "game/flow/saved_keys.h"
#include "game/social/gallery_manager.h"
#include "game/thriftshop/new_intro.h"

namespace app {

using namespace engine;

namespace {

// Plays the feed one action at a time: Play either opens it from the thrift shop step or, once its
// back button is showing, hands over to Browse. Browse queues at most one tap sequence per call
// and returns; the driver calls again after the pointer has finished, so the next call reads the
// screen afresh. Returning true keeps the frame from the players asked later, even when nothing
// was queued.
class FeedPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    game::GalleryManager* gallery = game::GalleryManager::instance.get();
    if (!gallery) return false;
    GameObject* screen = gallery->galleryObj.get();
    GameObject* back = screen ? FindBack(*screen) : nullptr;
    // The feed shown from the menu (the recap shows it without the way back and plays itself).
    if (screen && screen->activeInHierarchy() && back && back->activeInHierarchy()) return Browse(*gallery, *back, ctx);

    auto* intro = dynamic_cast<game::NewIntro*>(step);
    if (!intro || !intro->canClick || seen_.get() == intro) return false;
    // Marked before the roll, so one intro gets a single 35% chance; otherwise the roll would
    // repeat on later frames until it passed. A failed roll returns false and leaves the step to
    // the players asked after this one.
    seen_ = intro;
    if (!ctx.Chance(0.35)) return false;
    if (GameObject* feed = GameObject::Find("FeedButton"))
      if (auto p = ctx.PressOn(feed->GetComponent<Button>())) {
        // Allows one post per opening. typed_ and promoSeen_ are not reset here and hold for the
        // player's lifetime.
        looked_ = 0;
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(40, 70));
        return true;
      }
    return false;
  }

 private:
  static GameObject* FindBack(GameObject& screen) {
    if (screen.transform().childCount() == 0) return nullptr;
    Transform* t = screen.transform().GetChild(0).Find("MainMenu Button");
    return t ? &t->gameObject() : nullptr;
  }

  // Whatever lies on top is dealt with first, the full view and then the promotion. The name, a
  // post and the way back follow in that order.
  bool Browse(game::GalleryManager& gallery, GameObject& back, AutoplayContext& ctx) {
    GameObject* full = gallery.fullviewGallery.get();
    if (full && full->activeInHierarchy()) {
      if (Transform* close = full->transform().Find("Close"))
        if (auto p = ctx.PressOn(close->GetComponent<Button>())) {
          ctx.pointer.Wait(ctx.Between(60, 120));
          ctx.TapChoice(*p);
          ctx.pointer.Wait(30);
          return true;
        }
      // Close cannot be pressed yet, so the frame is kept and the next call tries again instead of
      // acting on the grid behind.
      return true;
    }
    // The promotion of another game, now and then: a look at its video, then closed.
    Transform* profile = back.transform().parent();
    if (!profile) return false;
    Transform* screen = profile->parent();
    if (Transform* promoT = screen ? screen->Find("Promotion") : nullptr) {
      GameObject* promo = &promoT->gameObject();
      if (promo->activeInHierarchy()) {
        if (Transform* close = promo->transform().Find("Card/Close"))
          if (auto p = ctx.PressOn(close->GetComponent<Button>())) {
            ctx.pointer.Wait(ctx.Between(90, 150));
            ctx.TapChoice(*p);
            ctx.pointer.Wait(30);
            return true;
          }
        return true;
      }
      // The roll repeats on each pass that gets this far, until it succeeds once.
      if (!promoSeen_ && ctx.Chance(0.5)) {
        promoSeen_ = true;
        if (Transform* more = profile->Find("MoreGames"))
          if (auto p = ctx.PressOn(more->GetComponent<Button>())) {
            ctx.TapChoice(*p);
            ctx.pointer.Wait(30);
            return true;
          }
      }
    }
    // A name, once per player.
    if (Prefs::GetString(game::keys::Username, "").empty() && !typed_) {
      // Set before the search, so a field that cannot be pressed is not tried again.
      typed_ = true;
      for (InputField* field : profile->gameObject().GetComponentsInChildren<InputField>())
        if (auto p = ctx.PressOn(field)) {
          static const char* names[] = {"Ada <b>Stitch</b>", "Mo Remakes", "Lina Loop", "Kit & Thread"};
          ctx.TapChoice(*p);
          ctx.pointer.Wait(10).Type(names[ctx.Between(0, 3)]).Wait(10).Key(KeyCode::Return).Wait(30);
          return true;
        }
    }
    if (looked_ < 1 && ctx.Chance(0.7)) {
      // Counted even when no post turns out pressable; the same pass then falls through to the
      // back button.
      ++looked_;
      std::vector<Button*> posts;
      for (int i = 0; i < game::GalleryManager::kPostSlots; ++i)
        if (GameObject* post = gallery.Post(i))
          if (auto* b = post->GetComponent<Button>(); b && ctx.PressOn(b)) posts.push_back(b);
      // With nine posts the pick is index 0 to 5, with two it is 0 or 1. An empty list would make
      // the upper bound -1.
      if (!posts.empty()) {
        // The newest posts are at the top of the grid, in view.
        Button* b = posts[size_t(ctx.Between(0, std::min(int(posts.size()), 6) - 1))];
        if (auto p = ctx.PressOn(b)) {
          ctx.pointer.Wait(ctx.Between(30, 60));
          ctx.TapChoice(*p);
          ctx.pointer.Wait(30);
          return true;
        }
      }
    }
    if (auto p = ctx.PressOn(back.GetComponent<Button>())) {
      ctx.pointer.Wait(ctx.Between(30, 60));
      ctx.TapChoice(*p);
      ctx.pointer.Wait(30);
      return true;
    }
    return true;
  }

  Ref<game::Step> seen_;
  int looked_ = 0;
  bool typed_ = false;
  bool promoSeen_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeFeedPlayer() { return std::make_unique<FeedPlayer>(); }

}  // namespace app
