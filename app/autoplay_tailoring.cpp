// The bot at the hands-on steps: it holds the finger down to cut, traces line cuts and drags the
// resize gauges toward their green zone, now and then missing into yellow or red.

#include <cmath>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "game/tailoring/clothe_cutter.h"
#include "game/tailoring/clothe_resizer.h"
#include "game/tailoring/cut_clothes.h"
#include "game/tailoring/line_cut_step.h"
#include "game/tailoring/line_follower.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"

namespace app {

using namespace engine;

namespace {

constexpr float kFrameRate = 60.0f;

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

class CutPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* cut = dynamic_cast<game::CutClothes*>(step);
    if (!cut) return false;
    game::ClotheCutter* cutter = ActiveChild<game::ClotheCutter>(cut->clotheResizerParent.get());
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
};

class LineCutPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    auto* lines = dynamic_cast<game::LineCutStep*>(step);
    if (!lines) return false;
    game::LineFollower* line = lines->CurrentLine();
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
};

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
    const float target = r->info.GreenCenter();
    // Most drags land in the zone; some miss close (yellow) or far (red). After two misses the
    // player takes more care.
    float aim = target + ctx.Between(-0.02f, 0.02f);
    const float roll = ctx.Between(0.0f, 1.0f);
    const float side = ctx.Chance(0.5) ? 1.0f : -1.0f;
    if (tries_ <= 2 && roll < 0.18f) aim = target + side * 0.32f;
    else if (tries_ <= 2 && roll < 0.38f) aim = target + side * 0.12f;
    aim = Mathf::Clamp01(aim);
    float delta = aim - float(slider->value);
    if (std::fabs(delta) < 0.005f) delta = 0.01f;  // an unmoved gauge ignores the release
    Vec2 move(0.0f);
    if (r->info.freeHandControl) {
      const float perPixel = Time::fixedDeltaTime * 0.15f * r->info.sliderSensitivity;
      if (r->info.controlY != game::ControlDirectionsY::none)
        move.y = (r->info.controlY == game::ControlDirectionsY::up ? 1.0f : -1.0f) * delta / perPixel;
      else
        move.x = (r->info.controlX == game::ControlDirectionsX::right ? 1.0f : -1.0f) * delta / perPixel;
    } else {
      const float m = r->_sliderParent ? r->_sliderParent->screenDragMultiplier : 0.005f;
      const float pixels = delta / m;
      if (r->verticalInput) move.y = r->flipVertical ? -pixels : pixels;
      else if (r->horizontalInput) move.x = r->flipHorizontal ? -pixels : pixels;
      else if (r->diagonalTopRightInput) move = Vec2(r->flipDiagonalTopRight ? -pixels : pixels);
      else if (r->diagonalTopLeftInput) move = Vec2(-1.0f, 1.0f) * (r->flipDiagonalTopLeft ? -pixels : pixels);
    }
    Vec2 at = FingerSpot(ctx);
    // Keep the whole drag on screen.
    at.x = Mathf::Clamp(at.x, std::max(20.0f, 20.0f - move.x), std::min(Screen::width - 20.0f, Screen::width - 20.0f - move.x));
    at.y = Mathf::Clamp(at.y, std::max(20.0f, 20.0f - move.y), std::min(Screen::height - 20.0f, Screen::height - 20.0f - move.y));
    ctx.pointer.Press(at).MoveTo(at + move, ctx.Between(14, 24)).Hold(ctx.Between(4, 8)).Release();
    ctx.pointer.Wait(ctx.Between(30, 50));
    return true;
  }

 private:
  Ref<game::ClotheResizer> last_;
  int tries_ = 0;
};

}  // namespace

std::unique_ptr<StepPlayer> MakeCutPlayer() { return std::make_unique<CutPlayer>(); }
std::unique_ptr<StepPlayer> MakeLineCutPlayer() { return std::make_unique<LineCutPlayer>(); }
std::unique_ptr<StepPlayer> MakeResizePlayer() { return std::make_unique<ResizePlayer>(); }

}  // namespace app
