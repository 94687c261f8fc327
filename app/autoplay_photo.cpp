// The bot at the photo shoot: a pose, a backdrop (now and then a locked one), then the photo.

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
  Ref<game::PhotoMode> seen_;
  int stage_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePhotoPlayer() { return std::make_unique<PhotoPlayer>(); }

}  // namespace app
