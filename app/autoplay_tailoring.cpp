// The bot at the hands-on steps: it holds the finger down to cut, traces line cuts and drags the
// resize gauges toward their green zone, now and then missing into yellow or red. The person
// style plays from what the screen shows: it presses over the garment and holds while it sees
// the line fill, does what a line's instruction says, and takes each gauge's marker where it is
// drawn and drags it along the gauge onto the zone, looking again after a miss.

#include <cmath>
#include <optional>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/cut_clothes.h"
#include "game/tailoring/line_cut_hint.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/line_follower.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"

namespace app {

using namespace engine;

namespace {

constexpr float kFrameRate = 60.0f;
// A person holding on looks again this often (frames) to see whether the step is done.
constexpr int kLookEvery = 12;

template <class T>
T* ActiveChild(Transform* parent) {
  if (!parent) return nullptr;
  for (int i = 0; i < parent->childCount(); ++i)
    if (T* c = parent->GetChild(i).GetComponent<T>(); c && c->isActivated && !c->isDone()) return c;
  return nullptr;
}

// Somewhere over the garment, clear of the menu buttons and the gauge.
Vec2 FingerSpot(AutoplayContext& ctx) {
  return {Screen::width * (0.5f + ctx.Between(-0.12f, 0.12f)), Screen::height * (0.5f + ctx.Between(-0.06f, 0.1f))};
}

int FramesFor(float seconds) { return int(std::ceil(seconds * kFrameRate)) + 6; }

// A person's hand comes over from where it last was, then goes down.
void PressAt(AutoplayContext& ctx, Vec2 at) {
  ctx.pointer.MoveTo(at, ctx.HandFrames(ctx.pointer.position(), at)).Wait(ctx.Between(3, 10)).Press(at);
}

// A person keeps holding while the step goes on, and lets go when it is done.
bool KeepHolding(AutoplayContext& ctx, bool stillGoing) {
  if (!ctx.pointer.pressed()) return false;
  if (stillGoing) ctx.pointer.Hold(kLookEvery);
  else ctx.pointer.Release().Wait(ctx.Between(10, 25));
  return true;
}

Vec2 CentreOnScreen(const GameObject& ui) {
  const auto* rect = dynamic_cast<const RectTransform*>(&ui.transform());
  if (!rect) return Vec2(0.0f);
  const auto c = rect->GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

class CutPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* cut = dynamic_cast<game::CutClothes*>(step);
    if (!cut) return false;
    game::ClotheCutter* cutter = ActiveChild<game::ClotheCutter>(cut->clotheResizerParent.get());
    if (ctx.person()) return PlayAsPerson(cutter, ctx);
    if (!cutter) {
      ctx.waitFrames = 5;  // the scissors are still on their way
      return true;
    }
    const int frames = FramesFor((1.0f - cutter->slideValue) * 1.3f / std::max(cutter->info.sliderSpeed, 0.05f));
    const Vec2 at = FingerSpot(ctx);
    if (!cutter->info.freeHandControl && ctx.Chance(0.3)) {
      // A breath in the middle of the cut: it pauses and goes on from there.
      const int first = int(float(frames) * ctx.Between(0.3f, 0.6f));
      ctx.pointer.Press(at).Hold(first).Release().Wait(ctx.Between(10, 25));
      ctx.pointer.Press(at).Hold(frames - first + 4).Release();
    } else {
      ctx.pointer.Press(at).Hold(frames).Release();
    }
    ctx.pointer.Wait(ctx.Between(10, 20));
    return true;
  }

 private:
  // Holds while the cut line fills, now and then taking a breath, and lets go at its end.
  bool PlayAsPerson(game::ClotheCutter* cutter, AutoplayContext& ctx) {
    const bool cutting = cutter && !cutter->info.freeHandControl;
    if (ctx.pointer.pressed() && cutting && cutter->slideValue > 0.3f && cutter->slideValue < 0.7f && ctx.Chance(0.04)) {
      ctx.pointer.Release().Wait(ctx.Between(10, 25)).Press(ctx.Aim(ctx.pointer.position()));
      return true;
    }
    if (KeepHolding(ctx, cutting)) return true;
    if (!cutter) {
      ctx.waitFrames = 5;  // the scissors are still on their way
      return true;
    }
    PressAt(ctx, FingerSpot(ctx));
    ctx.pointer.Hold(kLookEvery);
    return true;
  }
};

class LineCutPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* lines = dynamic_cast<game::LineCutStep*>(step);
    if (!lines) return false;
    game::LineFollower* line = lines->CurrentLine();
    if (ctx.person()) return PlayAsPerson(*lines, line, ctx);
    if (!line) {
      ctx.waitFrames = 5;
      return true;
    }
    const int frames = FramesFor((1.0f - line->_value) / std::max(line->_speed, 0.05f));
    const Vec2 at = FingerSpot(ctx);
    ctx.pointer.Press(at);
    // A swipe line advances only while the finger is below where it went down.
    if (line->_swipe) ctx.pointer.MoveTo(at - Vec2(ctx.Between(-30.0f, 30.0f), ctx.Between(80.0f, 140.0f)), 10);
    ctx.pointer.Hold(frames).Release().Wait(ctx.Between(10, 20));
    return true;
  }

 private:
  // Does what the instruction says, then holds still while the line fills.
  bool PlayAsPerson(game::LineCutStep& lines, game::LineFollower* line, AutoplayContext& ctx) {
    if (KeepHolding(ctx, line != nullptr)) return true;
    if (!line) {
      ctx.waitFrames = 5;
      return true;
    }
    const game::LineCutHint* hint = lines.hint.get();
    const Vec2 at = FingerSpot(ctx);
    PressAt(ctx, at);
    if (hint && hint->showsSwipe()) {
      const Vec2 below = at - Vec2(ctx.Between(-0.04f, 0.04f) * float(Screen::width), ctx.Between(0.07f, 0.12f) * float(Screen::height));
      ctx.pointer.MoveTo(below, ctx.HandFrames(at, below));
    }
    ctx.pointer.Hold(kLookEvery);
    return true;
  }
};

// A gauge as the screen shows it: the marker, the zone's middle and the track the marker runs on.
struct DrawnGauge {
  Vec2 marker{0.0f}, zone{0.0f};
  game::tailoring::GaugeTrack track;
};

std::optional<DrawnGauge> Look(game::ClotheResizer& r) {
  game::SliderResizer* g = r._sliderParent.get();
  Slider* slider = r.gauge.slider.get();
  if (!g || !slider || !g->handle || !g->targetArea) return std::nullopt;
  std::optional<game::tailoring::GaugeTrack> track = game::tailoring::DrawnTrack(*slider);
  if (!track) return std::nullopt;
  return DrawnGauge{CentreOnScreen(*g->handle), CentreOnScreen(*g->targetArea), *track};
}

class ResizePlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* resize = dynamic_cast<game::ResizeClothes*>(step);
    if (!resize) return false;
    game::ClotheResizer* r = ActiveChild<game::ClotheResizer>(resize->clotheResizerParent.get());
    Slider* slider = r ? r->gauge.slider.get() : nullptr;
    if (!slider) {
      ctx.waitFrames = 5;
      return true;
    }
    if (r != last_.get()) {
      last_ = r;
      tries_ = 0;
    }
    ++tries_;
    if (ctx.person()) return PlayAsPerson(*r, ctx);
    const float target = r->info.GreenCenter();
    float aim = Mathf::Clamp01(target + Miss(ctx));
    float delta = aim - float(slider->value);
    if (std::fabs(delta) < 0.005f) delta = 0.01f;  // an unmoved gauge ignores the release
    const Vec2 move = MoveFor(*r, *slider, delta);
    Vec2 at = FingerSpot(ctx);
    // Keep the whole drag on screen.
    at.x = Mathf::Clamp(at.x, std::max(20.0f, 20.0f - move.x), std::min(Screen::width - 20.0f, Screen::width - 20.0f - move.x));
    at.y = Mathf::Clamp(at.y, std::max(20.0f, 20.0f - move.y), std::min(Screen::height - 20.0f, Screen::height - 20.0f - move.y));
    ctx.pointer.Press(at).MoveTo(at + move, ctx.Between(14, 24)).Hold(ctx.Between(4, 8)).Release();
    ctx.pointer.Wait(ctx.Between(30, 50));
    return true;
  }

 private:
  // How far off the zone's middle a drag lands, in gauge units: most drags land in the zone;
  // some miss close (yellow) or far (red). After two misses the player takes more care.
  float Miss(AutoplayContext& ctx) const {
    float miss = ctx.Between(-0.02f, 0.02f);
    const float roll = ctx.Between(0.0f, 1.0f);
    const float side = ctx.Chance(0.5) ? 1.0f : -1.0f;
    if (tries_ <= 2 && roll < 0.18f) miss = side * 0.32f;
    else if (tries_ <= 2 && roll < 0.38f) miss = side * 0.12f;
    return miss;
  }

  // The finger's motion that moves the gauge by `delta`.
  static Vec2 MoveFor(const game::ClotheResizer& r, const Slider& slider, float delta) {
    // A drawn gauge follows the finger along its track.
    if (std::optional<game::tailoring::GaugeTrack> track = game::tailoring::DrawnTrack(slider))
      return (track->high - track->low) * delta;
    Vec2 move(0.0f);
    if (r.info.freeHandControl) {
      const float perPixel = Time::fixedDeltaTime * 0.15f * r.info.sliderSensitivity;
      if (r.info.controlY != game::ControlDirectionsY::none)
        move.y = (r.info.controlY == game::ControlDirectionsY::up ? 1.0f : -1.0f) * delta / perPixel;
      else
        move.x = (r.info.controlX == game::ControlDirectionsX::right ? 1.0f : -1.0f) * delta / perPixel;
      return move;
    }
    const float m = r._sliderParent ? r._sliderParent->screenDragMultiplier : 0.005f;
    const float pixels = delta / m;
    if (r.verticalInput) move.y = r.flipVertical ? -pixels : pixels;
    else if (r.horizontalInput) move.x = r.flipHorizontal ? -pixels : pixels;
    else if (r.diagonalTopRightInput) move = Vec2(r.flipDiagonalTopRight ? -pixels : pixels);
    else if (r.diagonalTopLeftInput) move = Vec2(-1.0f, 1.0f) * (r.flipDiagonalTopLeft ? -pixels : pixels);
    return move;
  }

  // Takes the marker where it is drawn and drags it along the gauge onto the zone's middle (or,
  // missing, short of it or past it), at a hand's pace; the next look starts from where it lies.
  bool PlayAsPerson(game::ClotheResizer& r, AutoplayContext& ctx) {
    std::optional<DrawnGauge> seen = Look(r);
    if (!seen) {
      ctx.waitFrames = 5;  // the gauge is not up yet
      return true;
    }
    const Vec2 run = seen->track.high - seen->track.low;
    const Vec2 to = seen->zone + run * Miss(ctx);
    const Vec2 from = ctx.Aim(seen->marker);
    PressAt(ctx, from);
    ctx.pointer.Hold(ctx.Between(2, 6)).MoveTo(to, ctx.HandFrames(from, to)).Hold(ctx.Between(4, 12)).Release();
    ctx.pointer.Wait(ctx.Between(30, 60));  // the verdict shows
    return true;
  }

  Ref<game::ClotheResizer> last_;
  int tries_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeCutPlayer() { return std::make_unique<CutPlayer>(); }
std::unique_ptr<StepPlayer> MakeLineCutPlayer() { return std::make_unique<LineCutPlayer>(); }
std::unique_ptr<StepPlayer> MakeResizePlayer() { return std::make_unique<ResizePlayer>(); }

}  // namespace app
