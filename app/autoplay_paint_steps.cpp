// The bot at the colouring, recolouring, printing and paint-over steps: it picks from the
// rows of buttons (usually what the customer asked for), drags the spray gun and the roller over
// the garment, paints with the finger, takes a print back now and then, and confirms.
//
// In the person style it goes only by what is drawn: it matches the wish card's picture with the
// swatches, looks whether the gun took the colour it tapped, presses on the garment where the
// garment shows, and sweeps it row by row at a hand's pace.

#include <cmath>

#include "app/autoplay.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite.h"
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
Button* NamedButton(const char* name) {
  Transform* screen = StepScreen();
  if (!screen) return nullptr;
  for (Button* b : screen->gameObject().GetComponentsInChildren<Button>())
    if (b->gameObject().name == name) return b;
  return nullptr;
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

// The picture on a choice button (its first child's image).
const UIImage* SwatchOf(Button* choice) {
  if (!choice || choice->transform().childCount() == 0) return nullptr;
  return choice->transform().GetChild(0).gameObject().GetComponent<UIImage>();
}

// The choice whose swatch shows the same picture as the wish card, as a person matches them by
// eye; -1 when none does.
int ChoiceLikeTheWish(const std::vector<Button*>& row) {
  Transform* screen = StepScreen();
  Transform* wish = screen ? screen->Find("Wish/Icon") : nullptr;
  auto* wishImage = wish ? wish->gameObject().GetComponent<UIImage>() : nullptr;
  if (!wishImage || !wishImage->sprite) return -1;
  for (size_t i = 0; i < row.size(); ++i)
    if (const UIImage* s = SwatchOf(row[i]); s && s->sprite == wishImage->sprite) return int(i);
  return -1;
}

// The colour drawn in the middle of a choice's swatch.
std::optional<Color> SwatchColour(Button* choice) {
  const UIImage* swatch = SwatchOf(choice);
  if (!swatch || !swatch->sprite) return std::nullopt;
  auto texture = std::dynamic_pointer_cast<Texture2D>(swatch->sprite->texture);
  if (!texture) return std::nullopt;
  const Rect r = swatch->sprite->rect;
  return texture->GetPixel(int(r.x + r.width * 0.5f), int(r.y + r.height * 0.5f));
}

bool SameColour(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

// The first garment's middle on screen, where the default style paints with the finger.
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

// The garment as a person sees it: the box it fills on screen, and whether a point shows it
// (the garment is what is drawn there, not the body or a button over it).
struct GarmentView {
  const GameObject* garment = nullptr;
  Vec2 lo{0.0f}, hi{0.0f};

  bool Shows(Vec2 at) const {
    if (at.x < 0 || at.y < 0 || at.x > float(Screen::width) || at.y > float(Screen::height)) return false;
    if (!EventSystem::RaycastAll(at).empty()) return false;
    Camera* camera = Camera::main();
    RaycastHit hit;
    return camera && Physics::Raycast(camera->ScreenPointToRay({at.x, at.y, 0.0f}), hit, 100.0f) && hit.collider &&
           &hit.collider->gameObject() == garment;
  }
  // A point that shows the garment, looked for around box fraction `around` (within `spread`).
  std::optional<Vec2> Find(AutoplayContext& ctx, Vec2 around, float spread) const {
    for (int tries = 0; tries < 24; ++tries) {
      const Vec2 f = around + Vec2(ctx.Between(-spread, spread), ctx.Between(-spread, spread));
      const Vec2 at = lo + (hi - lo) * f;
      if (Shows(at)) return at;
    }
    return std::nullopt;
  }
  // From `at` along its row toward `side` (-1 left, +1 right): the last point that still shows
  // the garment, a little inside its edge.
  Vec2 RowEnd(Vec2 at, float side) const {
    const float stepPx = std::max(4.0f, float(Screen::width) / 90.0f);
    Vec2 last = at;
    for (Vec2 p = at; p.x >= lo.x && p.x <= hi.x; p.x += side * stepPx) {
      if (!Shows(p)) break;
      last = p;
    }
    return last - Vec2(side * stepPx, 0.0f);
  }
};

std::optional<GarmentView> SeeGarment() {
  game::GameManager* gm = game::GameManager::instance.get();
  Camera* camera = Camera::main();
  if (!gm || !camera) return std::nullopt;
  for (const auto& ref : gm->clothes)
    if (GameObject* g = ref.get())
      if (auto* r = g->GetComponent<Renderer>()) {
        const Bounds b = r->bounds();
        GarmentView view{g, Vec2(1e9f), Vec2(-1e9f)};
        for (int i = 0; i < 8; ++i) {
          const Vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                            i & 4 ? b.max().z : b.min().z);
          const Vec3 s = camera->WorldToScreenPoint(corner);
          view.lo = glm::min(view.lo, Vec2(s.x, s.y));
          view.hi = glm::max(view.hi, Vec2(s.x, s.y));
        }
        return view;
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

// A person working a tool or a brush over the garment: the finger goes down where the garment
// shows, near its top, holds for the tool to come on, then sweeps row by row across what is
// drawn at a hand's pace, with a pause now and then. False when the garment is not in view.
bool SweepGarment(AutoplayContext& ctx, int rows, int holdFrames) {
  const std::optional<GarmentView> view = SeeGarment();
  if (!view) return false;
  const std::optional<Vec2> start = view->Find(ctx, {0.5f, 0.72f}, 0.12f);
  if (!start) return false;
  ctx.pointer.MoveTo(*start, ctx.HandFrames(ctx.pointer.position(), *start)).Wait(ctx.Between(4, 10));
  ctx.pointer.Press(*start).Hold(holdFrames);
  const float rowStep = float(Screen::height) * ctx.Between(0.03f, 0.04f);
  Vec2 at = *start;
  float side = ctx.Chance(0.5) ? 1.0f : -1.0f;
  for (int r = 0; r < rows; ++r) {
    const Vec2 end = view->RowEnd(at, side);
    ctx.pointer.MoveTo(end, ctx.HandFrames(at, end));
    if (ctx.Chance(0.25)) ctx.pointer.Hold(ctx.Between(4, 15));
    at = end;
    const Vec2 down = at - Vec2(0.0f, rowStep);
    if (!view->Shows(down)) break;  // the hem: done
    ctx.pointer.MoveTo(down, ctx.HandFrames(at, down));
    at = down;
    side = -side;
  }
  ctx.pointer.Release().Wait(ctx.Between(15, 35));
  return true;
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
  // A new step: the bot decides what it will pick (usually the wish) and how it dawdles. A
  // person takes the wish from the card; the default style knows it.
  void Visit(game::Step& step, AutoplayContext& ctx, int wanted, int choices) {
    if (visiting_.get() == &step) return;
    visiting_ = step;
    phase_ = 0;
    missedConfirm_ = 0;
    looks_ = 0;
    if (ctx.person()) {
      const int drawn = ChoiceLikeTheWish(Choices());
      wanted = drawn >= 0 ? drawn : ctx.Between(0, std::max(choices, 1) - 1);
    }
    extra_ = ctx.Between(0, 1);  // a look at another choice first
    redo_ = ctx.Chance(0.3);     // takes the first try back (undo) or changes colour later
    pick_ = ctx.Chance(0.8) || choices < 2 ? wanted : (wanted + ctx.Between(1, choices - 1)) % choices;
  }

  // Taps choice `index` of the row where it is drawn.
  void TapChoice(int index, AutoplayContext& ctx) {
    std::vector<Button*> row = Choices();
    if (index >= 0 && index < int(row.size()))
      if (auto p = ctx.PressOn(row[size_t(index)])) {
        ctx.TapChoice(*p);
        ctx.pointer.Wait(ctx.Between(20, 40));
        return;
      }
    ctx.waitFrames = 10;
  }

  // Hold on the garment for the tool to switch on, then drag it over the fabric.
  void UseTool(AutoplayContext& ctx) {
    if (ctx.person()) {
      if (!SweepGarment(ctx, ctx.Between(4, 7), ctx.Between(38, 50))) ctx.waitFrames = 10;
      return;
    }
    const Vec2 at{Screen::width * ctx.Between(0.42f, 0.58f), Screen::height * ctx.Between(0.5f, 0.6f)};
    ctx.pointer.Press(at).Hold(ctx.Between(36, 45));
    Strokes(ctx, at, ctx.Between(8, 14), Screen::width * 0.14f);
    ctx.pointer.Release().Wait(ctx.Between(10, 25));
  }

  // Taps the step's confirm button. When it is not offered (the tool never switched on, or an
  // undo took the work back), the bot goes back to working the garment instead of waiting for
  // a button that will not come.
  bool Confirm(AutoplayContext& ctx, const char* name) {
    if (auto p = ctx.PressOn(NamedButton(name))) {
      ctx.TapChoice(*p);
      ctx.pointer.Wait(ctx.Between(30, 50));
      missedConfirm_ = 0;
    } else if (++missedConfirm_ >= 30) {
      missedConfirm_ = 0;
      phase_ = 1;
    } else {
      ctx.waitFrames = 10;
    }
    return true;
  }

  // A person looks at the gun after choosing: its paint cup shows the colour of the swatch it
  // tapped, or the tap did not take and it taps again (a few times at most).
  bool GunTookTheColour(game::Coloring& c, int index, AutoplayContext& ctx) {
    if (!ctx.person()) return true;
    std::vector<Button*> row = Choices();
    Renderer* cup = c.toolRenderer.get();
    if (index < 0 || index >= int(row.size()) || !cup) return true;
    const std::optional<Color> swatch = SwatchColour(row[size_t(index)]);
    if (!swatch || SameColour(cup->material()->color(), *swatch)) return true;
    return ++looks_ > 4;
  }

  bool Spray(game::Coloring& c, AutoplayContext& ctx) {
    Visit(c, ctx, c.correctIndex, int(Choices().size()));
    if (c.isDone) return ctx.waitFrames = 10, true;
    const int n = int(Choices().size());
    switch (phase_) {
      case 0:  // choosing
        if (extra_-- > 0) TapChoice(ctx.Between(0, n - 1), ctx);
        else TapChoice(pick_, ctx), ++phase_;
        return true;
      case 1:  // spraying, once the gun shows the colour
        if (!GunTookTheColour(c, pick_, ctx)) {
          TapChoice(pick_, ctx);
          return true;
        }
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
    Visit(p, ctx, p.correctIndex, int(Choices().size()));
    if (p.isDone) return ctx.waitFrames = 10, true;
    const int n = int(Choices().size());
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
          if (auto at = ctx.PressOn(NamedButton("Undo"))) {
            ctx.TapChoice(*at);
            ctx.pointer.Wait(ctx.Between(30, 45));
          }
          return true;
        }
        [[fallthrough]];
      default: return Confirm(ctx, "Done");
    }
  }

  bool PaintOver(game::PaintDress& d, AutoplayContext& ctx) {
    Visit(d, ctx, d.correctIndex, int(Choices().size()));
    if (d.isDone) return ctx.waitFrames = 10, true;
    switch (phase_) {
      case 0:
        if (extra_-- > 0) TapChoice(ctx.Between(0, int(Choices().size()) - 1), ctx);
        else TapChoice(pick_, ctx), ++phase_;
        return true;
      case 1:
      case 2:
        if (ctx.person()) {
          if (!SweepGarment(ctx, ctx.Between(3, 5), ctx.Between(4, 10))) return ctx.waitFrames = 10, true;
        } else if (auto at = GarmentPoint(ctx)) {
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
    // The wish card and the swatches share their pictures, so the bot matches them by eye.
    std::vector<Button*> row = Choices();
    const int right = ChoiceLikeTheWish(row);
    if (right < 0 || extra_-- > 0) TapChoice(ctx.Between(0, int(row.size()) - 1), ctx);
    else TapChoice(right, ctx);
    return true;
  }

  Ref<game::Step> visiting_;
  Ref<game::ColorChanger> activePart_;
  int phase_ = 0, extra_ = 0, pick_ = 0, missedConfirm_ = 0, looks_ = 0;
  bool redo_ = false, keep_ = false;
};

}  // namespace

std::unique_ptr<StepPlayer> MakePaintStepPlayer() { return std::make_unique<PaintStepPlayer>(); }

}  // namespace app
