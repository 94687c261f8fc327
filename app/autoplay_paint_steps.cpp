// The bot at the colouring, recolouring, printing and paint-over steps: it picks from the
// rows of buttons (usually what the customer asked for), drags the spray gun and the roller over
// the garment, paints with the finger, takes a print back now and then, and confirms.

#include <cmath>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/clothes_color_changer.h"
#include "game/tailoring/color_changer.h"
#include "game/tailoring/coloring.h"
#include "game/tailoring/paint_dress.h"
#include "game/tailoring/printing.h"

namespace app {

using namespace engine;

namespace {

// The running step's screen.
Transform* StepScreen() {
  game::StepsManager* steps = game::StepsManager::instance.get();
  GameObject* ui = steps ? steps->stepUI.get() : nullptr;
  const int i = steps ? steps->GetCurrentStepIndex() : -1;
  if (!ui || i < 0 || i >= ui->transform().childCount()) return nullptr;
  return &ui->transform().GetChild(i);
}

// A button of the running step's screen by name, wherever it sits (the paint-over step keeps
// its confirm button inside the pattern panel).
std::optional<Vec2> NamedButton(const char* name) {
  Transform* screen = StepScreen();
  if (!screen) return std::nullopt;
  for (Button* b : screen->gameObject().GetComponentsInChildren<Button>())
    if (b->gameObject().name == name) return PressablePoint(b);
  return std::nullopt;
}

// The choice buttons of a step screen's row, in order.
std::vector<Button*> Choices() {
  Transform* screen = StepScreen();
  Transform* row = screen ? screen->Find("Choices") : nullptr;
  std::vector<Button*> out;
  if (!row) return out;
  for (Button* b : row->gameObject().GetComponentsInChildren<Button>())
    if (b->gameObject().name.rfind("Choice", 0) == 0) out.push_back(b);
  return out;
}

// The first garment's middle on screen, where a person paints with the finger.
std::optional<Vec2> GarmentPoint(AutoplayContext& ctx) {
  game::GameManager* gm = game::GameManager::instance.get();
  Camera* camera = Camera::main();
  if (!gm || !camera) return std::nullopt;
  for (const auto& ref : gm->clothes)
    if (GameObject* g = ref.get())
      if (auto* r = g->GetComponent<Renderer>()) {
        const Bounds b = r->bounds();
        const Vec3 at{b.center.x + b.size().x * ctx.Between(-0.15f, 0.15f),
                      b.center.y + b.size().y * ctx.Between(-0.1f, 0.2f), b.min().z};
        const Vec3 s = camera->WorldToScreenPoint(at);
        return Vec2(s.x, s.y);
      }
  return std::nullopt;
}

// Side-to-side strokes from `from`, drifting slowly up or down.
void Strokes(AutoplayContext& ctx, Vec2 from, int strokes, float width) {
  Vec2 at = from;
  const float drift = ctx.Chance(0.5) ? 1.0f : -1.0f;
  for (int i = 0; i < strokes; ++i) {
    const float side = i % 2 ? -1.0f : 1.0f;
    at = {from.x + side * width * ctx.Between(0.5f, 1.0f), at.y + drift * width * 0.12f};
    ctx.pointer.MoveTo(at, ctx.Between(8, 14));
  }
}

class PaintStepPlayer : public StepPlayer {
 public:
  bool Play(game::Step* step, AutoplayContext& ctx) override {
    if (auto* c = dynamic_cast<game::Coloring*>(step)) return Spray(*c, ctx);
    if (auto* p = dynamic_cast<game::Printing*>(step)) return Print(*p, ctx);
    if (auto* d = dynamic_cast<game::PaintDress*>(step)) return PaintOver(*d, ctx);
    if (auto* r = dynamic_cast<game::ClothesColorChanger*>(step)) return Recolour(*r, ctx);
    return false;
  }

 private:
  // A new step: the bot decides what it will pick (usually the wish) and how it dawdles.
  void Visit(game::Step& step, AutoplayContext& ctx, int wanted, int choices) {
    if (visiting_.get() == &step) return;
    visiting_ = step;
    phase_ = 0;
    missedConfirm_ = 0;
    extra_ = ctx.Between(0, 1);  // a look at another choice first
    redo_ = ctx.Chance(0.3);     // takes the first try back (undo) or changes colour later
    pick_ = ctx.Chance(0.8) || choices < 2 ? wanted : (wanted + ctx.Between(1, choices - 1)) % choices;
  }

  void TapChoice(int index, AutoplayContext& ctx) {
    std::vector<Button*> row = Choices();
    if (index >= 0 && index < int(row.size()))
      if (auto p = PressablePoint(row[size_t(index)])) {
        ctx.pointer.Tap(*p).Wait(ctx.Between(20, 40));
        return;
      }
    ctx.waitFrames = 10;
  }

  // Hold on the garment for the tool to switch on, then drag it over the fabric.
  void UseTool(AutoplayContext& ctx) {
    const Vec2 at{Screen::width * ctx.Between(0.42f, 0.58f), Screen::height * ctx.Between(0.5f, 0.6f)};
    ctx.pointer.Press(at).Hold(ctx.Between(36, 45));
    Strokes(ctx, at, ctx.Between(8, 14), Screen::width * 0.14f);
    ctx.pointer.Release().Wait(ctx.Between(10, 25));
  }

  // Taps the step's confirm button. When it is not offered (the tool never switched on, or an
  // undo took the work back), the bot goes back to working the garment instead of waiting for
  // a button that will not come.
  bool Confirm(AutoplayContext& ctx, const char* name) {
    if (auto p = NamedButton(name)) {
      ctx.pointer.Tap(*p).Wait(ctx.Between(30, 50));
      missedConfirm_ = 0;
    } else if (++missedConfirm_ >= 30) {
      missedConfirm_ = 0;
      phase_ = 1;
    } else {
      ctx.waitFrames = 10;
    }
    return true;
  }

  bool Spray(game::Coloring& c, AutoplayContext& ctx) {
    Visit(c, ctx, c.correctIndex, int(c.paintColors.size()));
    if (c.isDone) return ctx.waitFrames = 10, true;
    const int n = int(c.paintColors.size());
    switch (phase_) {
      case 0:  // choosing
        if (extra_-- > 0) TapChoice(ctx.Between(0, n - 1), ctx);
        else TapChoice(pick_, ctx), ++phase_;
        return true;
      case 1:  // spraying
        UseTool(ctx);
        ++phase_;
        return true;
      case 2:  // now and then another colour over it
        ++phase_;
        if (redo_ && n > 1) {
          TapChoice((pick_ + ctx.Between(1, n - 1)) % n, ctx);
          ctx.pointer.Wait(10);
          UseTool(ctx);
          return true;
        }
        [[fallthrough]];
      default: return Confirm(ctx, "Done");
    }
  }

  bool Print(game::Printing& p, AutoplayContext& ctx) {
    Visit(p, ctx, p.correctIndex, int(p.texture.size()));
    if (p.isDone) return ctx.waitFrames = 10, true;
    const int n = int(p.texture.size());
    switch (phase_) {
      case 0:
        if (extra_-- > 0) TapChoice(ctx.Between(0, n - 1), ctx);
        else TapChoice(redo_ ? (pick_ + 1) % n : pick_, ctx), ++phase_;
        return true;
      case 1:
        UseTool(ctx);
        ++phase_;
        return true;
      case 2:
        ++phase_;
        if (redo_) {
          // Not happy with it: take it back, wait for the patterns, and print the pick.
          redo_ = false;
          phase_ = 0;
          extra_ = 0;
          if (auto at = NamedButton("Undo")) ctx.pointer.Tap(*at).Wait(ctx.Between(30, 45));
          return true;
        }
        [[fallthrough]];
      default: return Confirm(ctx, "Done");
    }
  }

  bool PaintOver(game::PaintDress& d, AutoplayContext& ctx) {
    Visit(d, ctx, d.correctIndex, int(d.textures.size()));
    if (d.isDone) return ctx.waitFrames = 10, true;
    switch (phase_) {
      case 0:
        if (extra_-- > 0) TapChoice(ctx.Between(0, int(d.textures.size()) - 1), ctx);
        else TapChoice(pick_, ctx), ++phase_;
        return true;
      case 1:
      case 2:
        if (auto at = GarmentPoint(ctx)) {
          ctx.pointer.Press(*at);
          Strokes(ctx, *at, ctx.Between(5, 9), Screen::width * 0.08f);
          ctx.pointer.Release().Wait(ctx.Between(8, 20));
        }
        phase_ += phase_ == 1 && ctx.Chance(0.5) ? 2 : 1;
        return true;
      default: return Confirm(ctx, "Done");
    }
  }

  bool Recolour(game::ClothesColorChanger& step, AutoplayContext& ctx) {
    Visit(step, ctx, 0, 1);
    Transform* parts = step.colorChangerParent.get();
    game::ColorChanger* active = nullptr;
    for (int i = 0; parts && i < parts->childCount() && !active; ++i)
      if (auto* c = parts->GetChild(i).gameObject().GetComponent<game::ColorChanger>(); c && !c->IsDone() && c->triggererScript)
        active = c;
    if (!active) return ctx.waitFrames = 10, true;
    if (activePart_.get() != active) {
      activePart_ = *active;
      extra_ = ctx.Chance(0.4) ? 1 : 0;
      keep_ = ctx.Chance(0.12);
    }
    if (keep_) return Confirm(ctx, "Keep");
    // The wish card and the swatches share their pictures, so the bot can match them by eye.
    Transform* screen = StepScreen();
    Transform* wish = screen ? screen->Find("Wish/Icon") : nullptr;
    auto* wishImage = wish ? wish->gameObject().GetComponent<UIImage>() : nullptr;
    std::vector<Button*> row = Choices();
    int right = -1;
    for (size_t i = 0; i < row.size(); ++i)
      if (auto* s = row[i]->transform().childCount() ? row[i]->transform().GetChild(0).gameObject().GetComponent<UIImage>() : nullptr)
        if (wishImage && s->sprite == wishImage->sprite) right = int(i);
    if (right < 0 || extra_-- > 0) TapChoice(ctx.Between(0, int(row.size()) - 1), ctx);
    else TapChoice(right, ctx);
    return true;
  }

  Ref<game::Step> visiting_;
  Ref<game::ColorChanger> activePart_;
  int phase_ = 0, extra_ = 0, pick_ = 0, missedConfirm_ = 0;
  bool redo_ = false, keep_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePaintStepPlayer() { return std::make_unique<PaintStepPlayer>(); }

}  // namespace app
