// The bot at the hand-held tool steps: the steamer, the smoothing iron and the decoration choice.

#include <cmath>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/styling/drag_to_snap.h"
#include "game/styling/select_clothe_decoration.h"
#include "game/tailoring/iron_controller.h"
#include "game/tailoring/iron_deformer.h"
#include "game/tailoring/ironing.h"

namespace app {

using namespace engine;

namespace {

// Where a person would put the finger to drag a tool: the middle of the picture, clear of the
// gauge, the progress bar and the buttons.
Vec2 PlayArea(AutoplayContext& ctx) {
  return {Screen::width * ctx.Between(0.4f, 0.55f), Screen::height * ctx.Between(0.45f, 0.6f)};
}

// A scrubbing stroke: side to side across the garment with a slow drift up and down.
void Scrub(AutoplayContext& ctx, Vec2 from, int strokes, float width) {
  Vec2 at = from;
  float drift = ctx.Chance(0.5) ? 1.0f : -1.0f;
  for (int i = 0; i < strokes; ++i) {
    const float side = i % 2 ? -1.0f : 1.0f;
    at = {from.x + side * width * ctx.Between(0.6f, 1.0f), at.y + drift * width * 0.25f};
    if (std::fabs(at.y - from.y) > width * 0.9f) drift = -drift;
    ctx.pointer.MoveTo(at, ctx.Between(8, 14));
  }
}

class ToolStepPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (auto* ironing = dynamic_cast<game::Ironing*>(step)) return Steam(*ironing, ctx);
    if (auto* choice = dynamic_cast<game::SelectClotheDecoration*>(step)) return Decorate(*choice, ctx);
    if (step)
      if (auto* iron = step->GetComponentInChildren<game::IronDeformer>()) return Smooth(*iron, ctx);
    return false;
  }

 private:
  bool NewVisit(game::Step& step) {
    if (visiting_.get() == &step) return false;
    visiting_ = step;
    return true;
  }

  bool Steam(game::Ironing& ironing, AutoplayContext& ctx) {
    if (NewVisit(ironing)) burnFirst_ = ctx.Chance(0.35);  // now and then the bot dawdles
    if (ironing.isDone) {
      ctx.waitFrames = 10;
      return true;
    }
    const Vec2 at = PlayArea(ctx);
    ctx.pointer.Press(at);
    if (burnFirst_) {
      // Held still: the steamer comes on, the gauge fills and the garment burns (about 3 s).
      burnFirst_ = false;
      ctx.pointer.Hold(ctx.Between(200, 230)).Release().Wait(ctx.Between(30, 50));
      return true;
    }
    ctx.pointer.Hold(ctx.Between(36, 45));  // the switch-on delay
    Scrub(ctx, at, ctx.Between(10, 16), Screen::width * 0.16f);
    ctx.pointer.Release().Wait(ctx.Between(10, 25));
    return true;
  }

  bool Smooth(game::IronDeformer& iron, AutoplayContext& ctx) {
    NewVisit(*iron.GetComponentInParent<game::Step>());
    if (iron._isCompleted) {
      ctx.waitFrames = 10;
      return true;
    }
    game::IronController* garment = iron._ironController.get();
    Camera* camera = Camera::main();
    auto* collider = garment ? garment->GetComponent<Collider>() : nullptr;
    if (!camera || !collider) {
      ctx.waitFrames = 10;
      return true;
    }
    // Somewhere on the garment's front, then back and forth across it.
    const Bounds b = collider->bounds();
    const Vec3 lo = camera->WorldToScreenPoint({b.min().x, b.min().y, b.min().z});
    const Vec3 hi = camera->WorldToScreenPoint({b.max().x, b.max().y, b.min().z});
    const Vec2 size{std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
    const Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const Vec2 at{centre.x + size.x * ctx.Between(-0.15f, 0.15f), centre.y + size.y * ctx.Between(-0.3f, 0.3f)};
    ctx.pointer.Press(at);
    Scrub(ctx, at, ctx.Between(6, 10), size.x * 0.3f);
    ctx.pointer.Release().Wait(ctx.Between(8, 20));
    return true;
  }

  bool Decorate(game::SelectClotheDecoration& choice, AutoplayContext& ctx) {
    if (NewVisit(choice)) {
      tries_ = ctx.Between(0, 2);  // sometimes the bot tries one on first
      // Usually what the customer asked for; now and then something else.
      const int n = int(choice.decorations.size());
      pick_ = ctx.Chance(0.75) || n < 2 ? choice.correctIndex
                                        : (choice.correctIndex + ctx.Between(1, n - 1)) % n;
    }
    GameObject* row = choice.selectDecorationUI.get();
    if (!row) return false;
    std::vector<Toggle*> toggles = row->GetComponentsInChildren<Toggle>();
    const int current = choice.currentIndex;
    GameObject* piece = current >= 0 && current < int(choice.decorations.size())
                            ? choice.decorations[size_t(current)].get() : nullptr;
    const bool pieceOut = piece && piece->activeInHierarchy();
    // A tap that did not take leaves no piece out to carry, and a tap on a choice that is
    // already on changes nothing: choose again, another one first, rather than wait for a Done
    // that never comes.
    if (tries_ < 0 && !pieceOut) tries_ = 1;
    if (tries_ >= 0 && !toggles.empty()) {
      const int index = tries_ > 0 ? ctx.Between(0, int(toggles.size()) - 1) : pick_;
      --tries_;
      if (index < int(toggles.size()))
        if (auto p = PressablePoint(toggles[size_t(index)])) ctx.pointer.Tap(*p).Wait(ctx.Between(25, 50));
      return true;
    }
    // The chosen piece is carried onto the garment, where its snap chain takes it in; a second
    // try (a drop too far away) picks it up where it lies.
    auto* drag = pieceOut ? piece->GetComponent<game::DragToSnap>() : nullptr;
    Camera* camera = Camera::main();
    if (drag && !drag->snapped() && camera && drag->snapper && !drag->snapper->snapParents.empty()) {
      const Vec3 from = camera->WorldToScreenPoint(piece->transform().position());
      const Transform* first = drag->snapper->snapParents[0].get();
      if (!first) return false;
      const Vec3 to = camera->WorldToScreenPoint(first->position());
      const Vec2 miss{ctx.Between(-8.0f, 8.0f), ctx.Between(-8.0f, 8.0f)};
      ctx.pointer.Press({from.x, from.y})
          .Hold(ctx.Between(4, 8))
          .MoveTo(Vec2{to.x, to.y} + miss, ctx.Between(18, 30))
          .Hold(ctx.Between(40, 60))
          .Release()
          .Wait(ctx.Between(15, 30));
      return true;
    }
    Transform* done = row->transform().parent() ? row->transform().parent()->Find("Done") : nullptr;
    if (auto p = done ? PressablePoint(done->gameObject().GetComponent<Button>()) : std::nullopt) {
      ctx.pointer.Tap(*p).Wait(ctx.Between(30, 50));
      return true;
    }
    ctx.waitFrames = 10;
    return true;
  }

  Ref<game::Step> visiting_;
  bool burnFirst_ = false;
  int tries_ = 0, pick_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeToolStepPlayer() { return std::make_unique<ToolStepPlayer>(); }

}  // namespace app
