// The bot at the hand-held tool steps: the steamer, the smoothing iron and the decoration choice.
// In the person style it plays from what is drawn: it presses on the tool where the tool is seen,
// taps the choices it sees, and moves at a hand's pace.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/flow/game_manager.h"
#include "game/services/tweener.h"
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

// Where a world point is drawn, when it is in front of the camera and inside the screen.
std::optional<Vec2> DrawnAt(const Vec3& world) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vec3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > float(Screen::width) || p.y > float(Screen::height))
    return std::nullopt;
  return Vec2(p.x, p.y);
}

// The part of the screen a box in the world covers (a garment as the eye sees it), clipped to
// the screen; nullopt when none of it is in front of the camera.
struct ScreenBox {
  Vec2 lo, hi;
  Vec2 At(float x, float y) const { return {lo.x + (hi.x - lo.x) * x, lo.y + (hi.y - lo.y) * y}; }
  Vec2 size() const { return hi - lo; }
};
std::optional<ScreenBox> DrawnBox(const Bounds& b) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  ScreenBox box{Vec2(float(Screen::width), float(Screen::height)), Vec2(0.0f)};
  bool seen = false;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p = camera->WorldToScreenPoint({corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                               corner & 4 ? b.max().z : b.min().z});
    if (p.z <= 0.0f) continue;
    seen = true;
    box.lo = glm::min(box.lo, Vec2(p.x, p.y));
    box.hi = glm::max(box.hi, Vec2(p.x, p.y));
  }
  box.lo = glm::max(box.lo, Vec2(0.0f));
  box.hi = glm::min(box.hi, Vec2(float(Screen::width), float(Screen::height)));
  if (!seen || box.hi.x <= box.lo.x || box.hi.y <= box.lo.y) return std::nullopt;
  return box;
}

// How long one stroke of a scrub takes: a quick fixed glide, or a hand's pace for a person.
int StrokeFrames(AutoplayContext& ctx, Vec2 from, Vec2 to) {
  return ctx.person() ? ctx.HandFrames(from, to) : ctx.Between(8, 14);
}

// A scrubbing stroke: side to side across the garment with a slow drift up and down. A person
// now and then stops a moment between strokes.
void Scrub(AutoplayContext& ctx, Vec2 from, int strokes, float width) {
  Vec2 at = from;
  float drift = ctx.Chance(0.5) ? 1.0f : -1.0f;
  for (int i = 0; i < strokes; ++i) {
    const float side = i % 2 ? -1.0f : 1.0f;
    const Vec2 next{from.x + side * width * ctx.Between(0.6f, 1.0f), at.y + drift * width * 0.25f};
    if (std::fabs(next.y - from.y) > width * 0.9f) drift = -drift;
    ctx.pointer.MoveTo(next, StrokeFrames(ctx, at, next));
    if (ctx.person() && ctx.Chance(0.15)) ctx.pointer.Hold(ctx.Between(3, 8));
    at = next;
  }
}

// A person's finger travels to `to` (hovering) before it goes down there.
void PressAt(AutoplayContext& ctx, Vec2 to) {
  if (ctx.person()) ctx.pointer.MoveTo(to, ctx.HandFrames(ctx.pointer.position(), to)).Wait(ctx.Between(2, 8));
  ctx.pointer.Press(to);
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
    if (NewVisit(ironing)) {
      burnFirst_ = ctx.Chance(0.35);  // now and then the bot dawdles
      // A person first looks: the steamer glides in onto the garment.
      if (ctx.person()) {
        ctx.waitFrames = ctx.Between(50, 80);
        return true;
      }
    }
    if (ironing.isDone) {
      ctx.waitFrames = 10;
      return true;
    }
    Vec2 at = PlayArea(ctx);
    if (ctx.person()) {
      // The drag starts on the steamer, where it is seen.
      const game::Tweener* steamer = ironing.toolTweener.get();
      const std::optional<Vec2> seen = steamer ? DrawnAt(steamer->transform().position()) : std::nullopt;
      if (!seen) {
        ctx.waitFrames = 10;
        return true;
      }
      at = ctx.Aim(*seen);
    }
    PressAt(ctx, at);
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
    if (NewVisit(*iron.GetComponentInParent<game::Step>()) && ctx.person()) {
      ctx.waitFrames = ctx.Between(40, 70);
      return true;
    }
    if (iron._isCompleted) {
      ctx.waitFrames = 10;
      return true;
    }
    game::IronController* garment = iron._ironController.get();
    auto* collider = garment ? garment->GetComponent<Collider>() : nullptr;
    // The garment's front, as drawn.
    const Bounds b = collider ? collider->bounds() : Bounds{};
    const std::optional<ScreenBox> front =
        collider ? DrawnBox(Bounds((b.min() + Vec3(b.max().x, b.max().y, b.min().z)) * 0.5f,
                                   Vec3(b.size().x, b.size().y, 0.0f)))
                 : std::nullopt;
    if (!front) {
      ctx.waitFrames = 10;
      return true;
    }
    // Somewhere on the garment's front, then back and forth across it.
    const Vec2 on = front->At(ctx.Between(0.35f, 0.65f), ctx.Between(0.2f, 0.8f));
    const Transform* cursor = iron._cursor.get();
    const std::optional<Vec2> ironSeen =
        ctx.person() && cursor && cursor->gameObject().activeInHierarchy() ? DrawnAt(cursor->position()) : std::nullopt;
    if (ironSeen) {
      // A person picks the iron up where it is drawn and brings it over.
      PressAt(ctx, ctx.Aim(*ironSeen));
      ctx.pointer.Hold(ctx.Between(3, 8)).MoveTo(on, ctx.HandFrames(*ironSeen, on));
    } else {
      PressAt(ctx, ctx.person() ? ctx.Aim(on) : on);
    }
    Scrub(ctx, on, ctx.Between(6, 10), front->size().x * 0.3f);
    ctx.pointer.Release().Wait(ctx.Between(8, 20));
    return true;
  }

  bool Decorate(game::SelectClotheDecoration& choice, AutoplayContext& ctx) {
    if (NewVisit(choice)) {
      tries_ = ctx.Between(0, 2);  // sometimes the bot tries one on first
      // Usually what the customer asked for (her wish is shown); now and then something else.
      const int n = int(choice.decorations.size());
      pick_ = ctx.Chance(0.75) || n < 2 ? choice.correctIndex
                                        : (choice.correctIndex + ctx.Between(1, n - 1)) % n;
      // The default style carries the piece on; a person only sometimes finds out that it can be.
      carry_ = !ctx.person() || ctx.Chance(0.5);
      carries_ = 0;
      if (ctx.person()) {
        ctx.waitFrames = ctx.Between(40, 80);  // reads the wish and the line above Done
        return true;
      }
    }
    GameObject* row = choice.selectDecorationUI.get();
    if (!row) return false;
    const std::vector<Toggle*> toggles = row->GetComponentsInChildren<Toggle>();
    GameObject* doneObject = choice.confirmButton.get();
    Button* done = doneObject ? doneObject->GetComponent<Button>() : nullptr;
    const std::optional<Vec2> donePoint = ctx.PressOn(done);
    // Try-ons first, then the pick; and while no Done is shown, nothing is chosen yet.
    if ((tries_ >= 0 || !donePoint) && !toggles.empty()) {
      const int index = tries_ > 0 ? ctx.Between(0, int(toggles.size()) - 1) : pick_;
      if (tries_ >= 0) --tries_;
      if (index >= int(toggles.size())) return false;
      if (auto p = ctx.PressOn(toggles[size_t(index)])) {
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(25, 50));
      } else {
        ctx.waitFrames = 10;
      }
      return true;
    }
    if (carry_ && carries_ < 2 && Carry(choice, ctx)) return true;
    if (donePoint) {
      ctx.TapChoice(*donePoint);
      ctx.pointer.Wait(ctx.Between(30, 50));
      return true;
    }
    ctx.waitFrames = 10;
    return true;
  }

  // Carries the chosen piece, lying loose where it is drawn, onto the garment; false when there
  // is none to carry. Done sews on whatever is still loose, so a carry that misses is harmless.
  bool Carry(game::SelectClotheDecoration& choice, AutoplayContext& ctx) {
    const int current = choice.currentIndex;
    GameObject* piece = current >= 0 && current < int(choice.decorations.size())
                            ? choice.decorations[size_t(current)].get() : nullptr;
    auto* drag = piece && piece->activeInHierarchy() ? piece->GetComponent<game::DragToSnap>() : nullptr;
    if (!drag || drag->snapped() || !drag->snapper) return false;
    const std::optional<Vec2> from = DrawnAt(piece->transform().position());
    if (!from) return false;
    std::optional<Vec2> to;
    if (ctx.person()) {
      // Onto the front of the garment, high up, as it is drawn.
      game::GameManager* gm = game::GameManager::instance.get();
      GameObject* garment = nullptr;
      if (gm)
        for (const auto& g : gm->clothes)
          if ((garment = g.get())) break;
      const Renderer* look = garment ? garment->GetComponent<Renderer>() : nullptr;
      if (const std::optional<ScreenBox> box = look ? DrawnBox(look->bounds()) : std::nullopt)
        to = ctx.Aim(box->At(ctx.Between(0.4f, 0.6f), ctx.Between(0.6f, 0.75f)));
    } else if (!drag->snapper->snapParents.empty()) {
      // Where its snap chain starts.
      if (const Transform* first = drag->snapper->snapParents[0].get())
        if (const std::optional<Vec2> start = DrawnAt(first->position()))
          to = *start + Vec2{ctx.Between(-8.0f, 8.0f), ctx.Between(-8.0f, 8.0f)};
    }
    if (!to) return false;
    ++carries_;
    const Vec2 grab = ctx.person() ? ctx.Aim(*from) : *from;
    PressAt(ctx, grab);
    ctx.pointer.Hold(ctx.Between(4, 8))
        .MoveTo(*to, ctx.person() ? ctx.HandFrames(grab, *to) : ctx.Between(18, 30))
        .Hold(ctx.Between(40, 60))
        .Release()
        .Wait(ctx.Between(15, 30));
    return true;
  }

  Ref<game::Step> visiting_;
  bool burnFirst_ = false;
  int tries_ = 0, pick_ = 0;
  bool carry_ = true;
  int carries_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeToolStepPlayer() { return std::make_unique<ToolStepPlayer>(); }

}  // namespace app
