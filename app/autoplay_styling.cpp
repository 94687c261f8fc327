// The bot at the styling sub-steps: it turns the model now and then, taps a few options (free
// ones mostly, sometimes a locked one it may not afford, sometimes one a rewarded video opens),
// and finishes through Done, or through the overview's Next. In the person style it goes by what
// the sheet shows (the padlocks and play badges drawn on the options), taps the drawn options at
// their visible centre, holds a drawn arrow or drags on the model where nothing covers her, and
// moves at a hand's pace.

#include <algorithm>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/economy/item_locked_state.h"
#include "game/flow/saved_keys.h"
#include "game/styling/customize_step.h"
#include "game/styling/single_garment_customize.h"
#include "game/tailoring/color_selector.h"
#include "game/tailoring/texture_selector.h"

namespace app {

using namespace engine;

namespace {

// Plays the styling steps a gesture at a time, for the full step and for the single-garment one.
// Play and Restyle share a pattern: a new step resets the counters, option taps follow until taps_
// reaches plan_, and LeaveSheet closes the sheet. Once finished_ is set the player just waits for
// another step to arrive. This function supplies the sheet to tap on, chosen by the step's current
// state, and returns null while that group is hidden, which Play takes as a reason to wait.
GameObject* ActiveSheetGroup(game::CustomizeStep& step, bool colour) {
  const bool garment = step.currentState >= 1 && step.currentState <= 3;
  GameObject* g = nullptr;
  switch (game::CustomizeStates(step.currentState)) {
    case game::CustomizeStates::topState: g = colour ? step.topCol.get() : step.topTex.get(); break;
    case game::CustomizeStates::bottomState: g = colour ? step.botCol.get() : step.botTex.get(); break;
    case game::CustomizeStates::dressState: g = colour ? step.dressCol.get() : step.dresTex.get(); break;
    // From here on a state has a single group, returned for either value of `colour`. Play
    // therefore compares the two results before it treats them as a choice.
    case game::CustomizeStates::shoeState: g = step.shoe.get(); break;
    case game::CustomizeStates::accState: g = step.acce.get(); break;
    case game::CustomizeStates::hairState: g = step.hair.get(); break;
    case game::CustomizeStates::waistBeltState: g = step.waist.get(); break;
    case game::CustomizeStates::hipBeltState: g = step.hip.get(); break;
    default: break;
  }
  (void)garment;
  return g && g->activeInHierarchy() ? g : nullptr;
}

Button* ButtonNamed(Transform* under, std::string_view name) {
  Transform* t = under ? under->Find(name) : nullptr;
  return t ? t->GetComponent<Button>() : nullptr;
}

bool OnScreen(Vec2 p) { return p.x > 0 && p.y > 0 && p.x < float(Screen::width) && p.y < float(Screen::height); }

// Where a finger presses a drawn widget that is no button (a turning arrow): its visible centre,
// aimed, when it shows and nothing else is drawn over that spot.
std::optional<Vec2> DrawnPoint(AutoplayContext& ctx, Transform* widget) {
  auto* rect = dynamic_cast<RectTransform*>(widget);
  if (!rect || !rect->gameObject().activeInHierarchy()) return std::nullopt;
  if (CanvasGroup::Effective(rect->gameObject()).alpha < 0.05f) return std::nullopt;
  const auto c = rect->GetWorldCorners();
  const Vec2 at = ctx.Aim({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
  if (!OnScreen(at)) return std::nullopt;
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
  if (hits.empty() || !hits.front().gameObject || !hits.front().gameObject->transform().IsChildOf(*rect))
    return std::nullopt;
  return at;
}

// Nothing the eye sees lies over this spot: no widget, or only a clear one (the surface that
// takes drags on the model).
bool Uncovered(Vec2 at) {
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
  if (hits.empty()) return true;
  const Graphic* g = hits.front().graphic.get();
  return g && g->color.a < 0.05f;
}

// A spot on the model where she shows and nothing covers her: the middle of the garment being
// styled, or of her body from the waist up and down.
std::optional<Vec2> ModelPoint(AutoplayContext& ctx, game::CustomizeStep& step) {
  Camera* camera = Camera::main();
  Transform* model = step.charModel.get();
  if (!camera || !model) return std::nullopt;
  std::vector<Vec3> candidates;
  if (step.currentState >= 1 && step.currentState <= 3)
    if (Transform* garment = step.targetModel.get())
      if (auto* r = garment->GetComponent<Renderer>()) candidates.push_back(r->bounds().center);
  for (float h : {1.0f, 0.7f, 1.3f, 0.4f, 1.55f, 0.15f}) candidates.push_back(model->TransformPoint({0.0f, h, 0.0f}));
  for (const Vec3& w : candidates) {
    const Vec3 s = camera->WorldToScreenPoint(w);
    if (s.z <= 0.0f) continue;
    const Vec2 at = ctx.Aim({s.x, s.y});
    if (OnScreen(at) && Uncovered(at)) return at;
  }
  return std::nullopt;
}

class StylingPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (auto* restyle = dynamic_cast<game::SingleGarmentCustomize*>(step)) return Restyle(*restyle, ctx);
    auto* styling = dynamic_cast<game::CustomizeStep*>(step);
    if (!styling) return false;
    if (styling != seen_.get()) {
      seen_ = styling;
      taps_ = 0;
      plan_ = ctx.Between(1, 4);
      finished_ = false;
      ctx.waitFrames = 70;  // the step opens its category a second after it starts
      return true;
    }
    if (finished_) {
      ctx.waitFrames = 10;
      return true;
    }
    Transform* next = styling->nextStepButton.get();
    // The overview: the finishing button.
    if (next && next->gameObject().activeInHierarchy()) {
      if (auto p = Press(ctx, next->GetComponent<Button>())) {
        finished_ = true;
        Tap(ctx, *p);
        ctx.pointer.Wait(ctx.Between(20, 40));
        return true;
      }
      ctx.waitFrames = 10;
      return true;
    }
    GameObject* textures = ActiveSheetGroup(*styling, false);
    if (!textures) {
      ctx.waitFrames = 10;
      return true;
    }
    if (ctx.Chance(0.12)) return TurnModel(*styling, ctx);
    if (taps_ < plan_) {
      ++taps_;
      GameObject* colours = ActiveSheetGroup(*styling, true);
      GameObject* group = colours && colours != textures && ctx.Chance(0.5) ? colours : textures;
      if (auto p = PickOption(*group, ctx)) {
        Tap(ctx, *p);
        ctx.pointer.Wait(ctx.Between(30, 60));
        return true;
      }
    }
    return LeaveSheet(textures->transform(), ctx);
  }

 private:
  // Where to press a button: exactly where the game listens, or, for a person, its visible
  // centre when it is drawn uncovered.
  static std::optional<Vec2> Press(AutoplayContext& ctx, Selectable* button) {
    return ctx.person() ? ctx.PressOn(button) : PressablePoint(button);
  }
  // A tap on a choice: a person moves there at a hand's pace and now and then misses first.
  static void Tap(AutoplayContext& ctx, Vec2 at) {
    if (ctx.person()) ctx.TapChoice(at);
    else ctx.pointer.Tap(at);
  }

  // Free options mostly; sometimes a priced one (affordable or not) or a rewarded one. A person
  // tells them apart by the padlock and the play badge drawn on them.
  std::optional<Vec2> PickOption(GameObject& group, AutoplayContext& ctx) {
    std::vector<Vec2> free, priced, rewarded;
    Transform& t = group.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      auto* lock = t.GetChild(i).GetComponent<game::ItemLockedState>();
      auto* toggle = t.GetChild(i).GetComponent<Toggle>();
      if (!lock || !toggle) continue;
      const std::optional<Vec2> p = Press(ctx, toggle);
      if (!p) continue;
      const bool locked = ctx.person() ? lock->lockedObj && lock->lockedObj->activeInHierarchy() : lock->LockedState();
      (!locked ? free : lock->isRewarded ? rewarded : priced).push_back(*p);
    }
    const double roll = ctx.Between(0.0f, 1.0f);
    std::vector<Vec2>* from = roll < 0.2 && !priced.empty() ? &priced : roll < 0.27 && !rewarded.empty() ? &rewarded : &free;
    if (from->empty()) from = &free;
    if (from->empty()) return std::nullopt;
    return (*from)[size_t(ctx.Between(0, int(from->size()) - 1))];
  }

  bool TurnModel(game::CustomizeStep& step, AutoplayContext& ctx) {
    Transform* ui = nullptr;
    if (Transform* bar = step.customizeTopBarUI.get()) ui = bar->parent();
    if (!ui) return false;
    if (ctx.person()) return TurnAsPerson(step, *ui, ctx);
    if (ctx.Chance(0.5)) {
      const float y = Screen::height * 0.62f;
      const bool right = ctx.Chance(0.5);
      ctx.pointer.Swipe({Screen::width * (right ? 0.35f : 0.65f), y}, {Screen::width * (right ? 0.65f : 0.35f), y}, 20)
          .Wait(ctx.Between(20, 40));
      return true;
    }
    Transform* button = ui->Find(ctx.Chance(0.5) ? "RotateRight" : "RotateLeft");
    auto* rect = button ? dynamic_cast<RectTransform*>(button) : nullptr;
    if (!rect || !rect->gameObject().activeInHierarchy()) return false;
    auto c = rect->GetWorldCorners();
    const Vec2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    ctx.pointer.Press(at).Hold(ctx.Between(20, 50)).Release().Wait(ctx.Between(15, 30));
    return true;
  }

  // A person holds an arrow a while, or drags across the model from a spot where she shows.
  bool TurnAsPerson(game::CustomizeStep& step, Transform& ui, AutoplayContext& ctx) {
    if (ctx.Chance(0.5)) {
      if (auto p = DrawnPoint(ctx, ui.Find(ctx.Chance(0.5) ? "RotateRight" : "RotateLeft"))) {
        ctx.pointer.MoveTo(*p, ctx.HandFrames(ctx.pointer.position(), *p))
            .Press(*p)
            .Hold(ctx.Between(30, 100))
            .Release()
            .Wait(ctx.Between(20, 40));
        return true;
      }
    }
    const std::optional<Vec2> from = ModelPoint(ctx, step);
    if (!from) return false;
    const float reach = float(Screen::width) * ctx.Between(0.15f, 0.3f) * (ctx.Chance(0.5) ? 1.0f : -1.0f);
    const Vec2 to(std::clamp(from->x + reach, 4.0f, float(Screen::width) - 4.0f), from->y + ctx.Between(-6.0f, 6.0f));
    ctx.pointer.MoveTo(*from, ctx.HandFrames(ctx.pointer.position(), *from))
        .Press(*from)
        .Hold(ctx.Between(3, 8))
        .MoveTo(to, ctx.HandFrames(*from, to))
        .Hold(ctx.Between(5, 25))
        .Release()
        .Wait(ctx.Between(20, 40));
    return true;
  }

  // A single-garment restyle: its sheet opens by itself; a fabric, a colour, then Done (or back
  // to the overview and Next now and then).
  bool Restyle(game::SingleGarmentCustomize& step, AutoplayContext& ctx) {
    if (&step != restyleSeen_.get()) {
      restyleSeen_ = step;
      taps_ = 0;
      plan_ = ctx.Between(2, 3);
      finished_ = false;
      ctx.waitFrames = 70;
      return true;
    }
    if (finished_) {
      ctx.waitFrames = 10;
      return true;
    }
    Transform* ui = step.customizeUI.get();
    auto* fabrics = ui ? ui->GetComponentInChildren<game::TextureSelector>() : nullptr;
    auto* colours = ui ? ui->GetComponentInChildren<game::ColorSelector>() : nullptr;
    Transform* next = step.nextStepButton.get();
    if (next && next->gameObject().activeInHierarchy()) {
      // The overview: open the sheet again until something was chosen, then Next.
      Transform* bar = step.customizeTopBarUI.get();
      Button* target = taps_ < plan_ && bar && bar->childCount() > 0 ? bar->GetChild(0).GetComponent<Button>()
                                                                     : next->GetComponent<Button>();
      if (auto p = Press(ctx, target)) {
        finished_ = target == next->GetComponent<Button>();
        Tap(ctx, *p);
        ctx.pointer.Wait(ctx.Between(25, 45));
      } else {
        ctx.waitFrames = 10;
      }
      return true;
    }
    if (!fabrics || !colours || !fabrics->gameObject().activeInHierarchy()) {
      ctx.waitFrames = 10;
      return true;
    }
    if (ctx.Chance(0.1)) {
      if (ctx.person()) {
        if (Transform* u = step.customizeUI.get())
          if (auto p = DrawnPoint(ctx, u->Find(ctx.Chance(0.5) ? "RotateRight" : "RotateLeft"))) {
            ctx.pointer.MoveTo(*p, ctx.HandFrames(ctx.pointer.position(), *p))
                .Press(*p)
                .Hold(ctx.Between(30, 90))
                .Release()
                .Wait(ctx.Between(20, 40));
            return true;
          }
      } else {
        const float y = Screen::height * 0.62f;
        const bool right = ctx.Chance(0.5);
        ctx.pointer.Swipe({Screen::width * (right ? 0.35f : 0.65f), y}, {Screen::width * (right ? 0.65f : 0.35f), y}, 20)
            .Wait(ctx.Between(20, 40));
        return true;
      }
    }
    if (taps_ < plan_) {
      GameObject& group = taps_ == 0 ? fabrics->gameObject() : colours->gameObject();
      ++taps_;
      if (auto p = PickOption(group, ctx)) {
        Tap(ctx, *p);
        ctx.pointer.Wait(ctx.Between(30, 60));
        return true;
      }
    }
    return LeaveSheet(fabrics->transform(), ctx);
  }

  // Done, or now and then back to the overview and Next from there, on the sheet holding `row`.
  bool LeaveSheet(Transform& row, AutoplayContext& ctx) {
    Transform* sheet = row.parent();
    while (sheet && !sheet->Find("Done")) sheet = sheet->parent();
    Button* target = ButtonNamed(sheet, ctx.Chance(0.2) ? "Back" : "Done");
    if (auto p = Press(ctx, target)) {
      if (target->gameObject().name == "Done") finished_ = true;
      Tap(ctx, *p);
      ctx.pointer.Wait(ctx.Between(25, 45));
    } else {
      ctx.waitFrames = 10;
    }
    return true;
  }

  // Which step the counters belong to; a different object means a fresh start.
  Ref<game::CustomizeStep> seen_;
  Ref<game::SingleGarmentCustomize> restyleSeen_;
  int taps_ = 0, plan_ = 0;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeStylingPlayer() { return std::make_unique<StylingPlayer>(); }

}  // namespace app
