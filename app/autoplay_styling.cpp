// The bot at the styling sub-steps: it turns the model now and then, taps a few options (free
// ones mostly, sometimes a locked one it may not afford, sometimes one a rewarded video opens),
// and finishes through Done, or through the overview's Next.

#include "app/autoplay.h"
#include "engine/core/screen.h"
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

// The counters and finished_ serve both kinds of step, so each kind must reset them when it meets
// a step object it has not seen.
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
    // Without this the closing tap could be followed by more taps while the step is still on its
    // way out.
    if (finished_) {
      ctx.waitFrames = 10;
      return true;
    }
    Transform* next = styling->nextStepButton.get();
    // The overview: the finishing button.
    if (next && next->gameObject().activeInHierarchy()) {
      if (auto p = PressablePoint(next->GetComponent<Button>())) {
        finished_ = true;
        ctx.pointer.Tap(*p).Wait(ctx.Between(20, 40));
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
    // Comes before the tap count, so turning the model uses up none of the planned taps.
    if (ctx.Chance(0.12)) return TurnModel(*styling, ctx);
    if (taps_ < plan_) {
      ++taps_;
      GameObject* colours = ActiveSheetGroup(*styling, true);
      // An even choice between fabric and colour, where the sheet has a separate colour group on
      // show.
      GameObject* group = colours && colours != textures && ctx.Chance(0.5) ? colours : textures;
      if (auto p = PickOption(*group, ctx)) {
        ctx.pointer.Tap(*p).Wait(ctx.Between(30, 60));
        return true;
      }
    }
    // Reached when the planned taps are used up, and also when PickOption found nothing to press.
    return LeaveSheet(textures->transform(), ctx);
  }

 private:
  // Free options mostly; sometimes a priced one (affordable or not) or a rewarded one.
  std::optional<Vec2> PickOption(GameObject& group, AutoplayContext& ctx) {
    std::vector<Toggle*> free, priced, rewarded;
    Transform& t = group.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      auto* lock = t.GetChild(i).GetComponent<game::ItemLockedState>();
      auto* toggle = t.GetChild(i).GetComponent<Toggle>();
      // Options that can't be pressed at the moment are left out, so the draw is among those that
      // can.
      if (!lock || !toggle || !PressablePoint(toggle)) continue;
      (!lock->LockedState() ? free : lock->isRewarded ? rewarded : priced).push_back(toggle);
    }
    const double roll = ctx.Between(0.0f, 1.0f);
    // Rolls below 0.2 take a priced option and those from 0.2 to 0.27 a rewarded one. An empty
    // list passes its share on: with nothing priced, a roll of 0.1 takes a rewarded option, and
    // with neither kind it takes a free one.
    std::vector<Toggle*>* from = roll < 0.2 && !priced.empty() ? &priced : roll < 0.27 && !rewarded.empty() ? &rewarded : &free;
    if (from->empty()) from = &free;
    // With no free option, a roll that asked for one gives up, even if locked ones are there; the
    // caller then leaves the sheet.
    if (from->empty()) return std::nullopt;
    return PressablePoint((*from)[size_t(ctx.Between(0, int(from->size()) - 1))]);
  }

  bool TurnModel(game::CustomizeStep& step, AutoplayContext& ctx) {
    Transform* ui = nullptr;
    // The rotate buttons are looked up under the parent of the top bar, so without the bar there
    // is no turning at all, not even by swipe.
    if (Transform* bar = step.customizeTopBarUI.get()) ui = bar->parent();
    if (!ui) return false;
    if (ctx.Chance(0.5)) {
      const float y = Screen::height * 0.62f;
      const bool right = ctx.Chance(0.5);
      // Start and end mirror each other around the middle: on a screen 1000 wide, a swipe to the
      // right runs from 350 to 650.
      ctx.pointer.Swipe({Screen::width * (right ? 0.35f : 0.65f), y}, {Screen::width * (right ? 0.65f : 0.35f), y}, 20)
          .Wait(ctx.Between(20, 40));
      return true;
    }
    Transform* button = ui->Find(ctx.Chance(0.5) ? "RotateRight" : "RotateLeft");
    auto* rect = button ? dynamic_cast<RectTransform*>(button) : nullptr;
    if (!rect || !rect->gameObject().activeInHierarchy()) return false;
    auto c = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre: (100, 200) and
    // (180, 260) give (140, 230).
    const Vec2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    // Held down for a while instead of tapped, so that the model has time to turn.
    ctx.pointer.Press(at).Hold(ctx.Between(20, 50)).Release().Wait(ctx.Between(15, 30));
    return true;
  }

  // A single-garment restyle: its sheet opens by itself; a fabric, a colour, then Done (or back
  // to the overview and Next now and then).
  bool Restyle(game::SingleGarmentCustomize& step, AutoplayContext& ctx) {
    if (&step != restyleSeen_.get()) {
      restyleSeen_ = step;
      taps_ = 0;
      // Two or three taps: the first goes to the fabrics and the rest to the colours.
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
      // The first child of the top bar reopens the sheet. It is the target as long as planned taps
      // remain, which happens when the sheet was left early.
      Button* target = taps_ < plan_ && bar && bar->childCount() > 0 ? bar->GetChild(0).GetComponent<Button>()
                                                                     : next->GetComponent<Button>();
      if (auto p = PressablePoint(target)) {
        // Reopening the sheet is not the end of the step, so only a tap on Next counts as
        // finishing.
        finished_ = target == next->GetComponent<Button>();
        ctx.pointer.Tap(*p).Wait(ctx.Between(25, 45));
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
      const float y = Screen::height * 0.62f;
      const bool right = ctx.Chance(0.5);
      ctx.pointer.Swipe({Screen::width * (right ? 0.35f : 0.65f), y}, {Screen::width * (right ? 0.65f : 0.35f), y}, 20)
          .Wait(ctx.Between(20, 40));
      return true;
    }
    if (taps_ < plan_) {
      // Must be read before taps_ goes up, or the fabrics would never get their turn.
      GameObject& group = taps_ == 0 ? fabrics->gameObject() : colours->gameObject();
      ++taps_;
      if (auto p = PickOption(group, ctx)) {
        ctx.pointer.Tap(*p).Wait(ctx.Between(30, 60));
        return true;
      }
    }
    return LeaveSheet(fabrics->transform(), ctx);
  }

  // Done, or now and then back to the overview and Next from there, on the sheet holding `row`.
  bool LeaveSheet(Transform& row, AutoplayContext& ctx) {
    // Climbs from the option row to the nearest ancestor with a "Done" child. If there is none,
    // `sheet` ends as null, ButtonNamed returns null and the call just waits.
    Transform* sheet = row.parent();
    while (sheet && !sheet->Find("Done")) sheet = sheet->parent();
    // Rolled anew at each call, so a button that can't be pressed now may give way to the other
    // one next time.
    Button* target = ButtonNamed(sheet, ctx.Chance(0.2) ? "Back" : "Done");
    if (auto p = PressablePoint(target)) {
      // After "Back" the step goes on: the overview appears, and Play or Restyle finishes from
      // there through Next.
      if (target->gameObject().name == "Done") finished_ = true;
      ctx.pointer.Tap(*p).Wait(ctx.Between(25, 45));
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
