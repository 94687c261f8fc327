// The bot at the photo shoot: a pose, a backdrop (now and then a locked one), then the photo.
// In the person style it taps only what the sheet draws.

#include <optional>
#include <vector>

#include "app/autoplay.h"
#include "engine/ui/button.h"
#include "game/economy/item_locked_state.h"
#include "game/social/photo_mode.h"

namespace app {

using namespace engine;

namespace {

class PhotoPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* photo = dynamic_cast<game::PhotoMode*>(step);
    if (!photo) {
      seen_ = nullptr;
      return false;
    }
    if (seen_.get() != photo) {
      seen_ = photo;
      stage_ = 0;
    }
    if (ctx.person()) return PlayAsPerson(*photo, ctx);
    if (stage_ == 0 || stage_ == 1) {
      const bool pose = stage_ == 0;
      ++stage_;
      Transform* panel = (pose ? photo->pose : photo->backdrop).get();
      if (panel && panel->childCount() > 0) {
        // Mostly a free item; sometimes one with a lock, to see what it costs.
        const bool tryLocked = ctx.Chance(0.3);
        std::vector<int> choices;
        for (int i = 0; i < panel->childCount(); ++i) {
          auto* item = photo->Item(pose, i);
          if ((item && item->LockedState()) == tryLocked) choices.push_back(i);
        }
        if (choices.empty())
          for (int i = 0; i < panel->childCount(); ++i) choices.push_back(i);
        const int pick = choices[size_t(ctx.Between(0, int(choices.size()) - 1))];
        if (auto p = PressablePoint(panel->GetChild(pick).GetComponent<Button>())) {
          ctx.pointer.Tap(*p).Wait(ctx.Between(40, 80));
          return true;
        }
      }
      ctx.waitFrames = 5;
      return true;
    }
    if (stage_ == 2) {
      if (GameObject* finish = photo->finishButton.get())
        if (auto p = PressablePoint(finish->GetComponent<Button>())) {
          ++stage_;
          ctx.pointer.Tap(*p).Wait(ctx.Between(30, 60));
          return true;
        }
    }
    ctx.waitFrames = 10;  // the finishing interstitial
    return true;
  }

 private:
  // A person looks at the sheet, taps a drawn pose and a drawn backdrop (now and then one that
  // shows a lock, to see what it costs), looks at the result, then taps "Take the photo".
  bool PlayAsPerson(game::PhotoMode& photo, AutoplayContext& ctx) {
    if (stage_ == 0 || stage_ == 1) {
      const bool pose = stage_ == 0;
      Transform* panel = (pose ? photo.pose : photo.backdrop).get();
      if (!panel) {
        ++stage_;
        return true;
      }
      const bool tryLocked = ctx.Chance(0.3);
      std::vector<Vec2> wanted, any;
      for (int i = 0; i < panel->childCount(); ++i) {
        Transform& item = panel->GetChild(i);
        const std::optional<Vec2> p = ctx.PressOn(item.GetComponent<Button>());
        if (!p) continue;
        any.push_back(*p);
        const Transform* lock = item.Find("Lock");
        if ((lock && lock->gameObject().activeInHierarchy()) == tryLocked) wanted.push_back(*p);
      }
      const std::vector<Vec2>& from = wanted.empty() ? any : wanted;
      if (from.empty()) {
        ctx.waitFrames = 10;  // the sheet is not up yet
        return true;
      }
      ++stage_;
      ctx.pointer.Wait(ctx.Between(20, 50));
      ctx.TapChoice(from[size_t(ctx.Between(0, int(from.size()) - 1))]);
      ctx.pointer.Wait(ctx.Between(40, 80));
      return true;
    }
    if (stage_ == 2)
      if (GameObject* finish = photo.finishButton.get())
        if (auto p = ctx.PressOn(finish->GetComponent<Button>())) {
          ++stage_;
          ctx.TapChoice(*p);
          ctx.pointer.Wait(ctx.Between(30, 60));
          return true;
        }
    ctx.waitFrames = 10;  // the finishing interstitial, or a notice over the button
    return true;
  }

  Ref<game::PhotoMode> seen_;
  int stage_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePhotoPlayer() { return std::make_unique<PhotoPlayer>(); }

}  // namespace app
