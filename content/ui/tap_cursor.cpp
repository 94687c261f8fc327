/*
 * Builds a hint cursor from a holder rect with one fingertip image as its child. The holder
 * carries the Animator and the game::Cursor, while the gesture clips move and scale only the
 * child. One sprite and one animator controller are built on first use and shared by all cursors,
 * so a clip reaches its fingertip through the object it is handed.
 */
#include "content/ui/tap_cursor.h"

#include <cmath>
#include <memory>

#include "content/art/canvas.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprites.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr float kTwoPi = 6.2831853f;

std::shared_ptr<Sprite> FingertipSprite() {
  static auto sprite = [] {
    content::Canvas c(128, 128);
    c.Ring({64, 64}, 56, 7, Color(1, 1, 1, 0.6f));
    c.FillCircle({64, 64}, 32, Color(1, 1, 1, 1));
    return c.ToSprite();
  }();
  return sprite;
}

// Moves the fingertip (the cursor's first child) through one gesture per cycle; n runs 0..1.
void Pose(GameObject& g, game::CursorState gesture, float n) {
  // The fingertip is found by position, so it must stay the holder's first child; without a
  // RectTransform there, the pose is skipped.
  if (g.transform().childCount() == 0) return;
  auto* tip = dynamic_cast<RectTransform*>(&g.transform().GetChild(0));
  if (!tip) return;
  const float a = n * kTwoPi;
  Vec2 at(0.0f);
  float scale = 1.0f;
  switch (gesture) {
    // Shrinks to 0.75 at mid-cycle and grows back, so the loop closes without a jump; n = 0.25
    // gives 0.875.
    case game::CursorState::Hold: scale = n < 0.5f ? 1.0f - 0.25f * (n / 0.5f) : 0.75f + 0.25f * ((n - 0.5f) / 0.5f); break;
    case game::CursorState::Swipe: at = {160.0f * std::sin(a), 0.0f}; break;
    case game::CursorState::SwipeOne: at = {-160.0f + 320.0f * n, 0.0f}; break;
    // The vertical sine runs at twice the rate of the horizontal one, which traces a figure eight
    // through the centre.
    case game::CursorState::Infinity: at = {150.0f * std::sin(a), 60.0f * std::sin(2.0f * a)}; break;
    case game::CursorState::Slide: at = {0.0f, 120.0f - 240.0f * n}; break;
    case game::CursorState::SlideHold: {
      // Down at the top, slide down, stay pressed there, lift.
      const float slide = Mathf::Clamp01((n - 0.15f) / 0.4f);
      // The slide spans n 0.15 to 0.55: at n = 0.35 slide is 0.5, so y is 0 with the scale held at
      // 0.8.
      at = {0.0f, 100.0f - 200.0f * slide};
      scale = n < 0.15f ? 1.0f - 0.2f * (n / 0.15f) : n < 0.9f ? 0.8f : 0.8f + 0.2f * ((n - 0.9f) / 0.1f);
      break;
    }
  }
  tip->anchoredPosition = at;
  tip->localScale = Vec3(scale, scale, 1.0f);
}

}  // namespace

namespace {

std::shared_ptr<const AnimatorController> CursorController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>("TapCursor");
    // Added first, so it is the default state; having no sampler, it leaves the fingertip as it
    // is.
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    const struct {
      game::CursorState state;
      float seconds;
    } gestures[] = {{game::CursorState::Hold, 1.2f},
                    {game::CursorState::Swipe, 1.4f},
                    {game::CursorState::SwipeOne, 1.0f},
                    {game::CursorState::Infinity, 2.0f},
                    {game::CursorState::Slide, 1.2f},
                    {game::CursorState::SlideHold, 2.0f}};
    for (const auto& g : gestures) {
      const std::string name = game::CursorStateName(g.state);
      const game::CursorState gesture = g.state;
      // The gesture is captured by value because the clip outlives this loop and its table.
      c->AddState(name, std::make_shared<AnimationClip>(name, g.seconds, true, [gesture](GameObject& o, float, float n) {
        Pose(o, gesture, n);
      }));
      // Each state is entered through a parameter of its own name. Without the self-transition
      // ban, a parameter that stays set would restart the clip on every update.
      c->AddAnyStateTransition(name).If(name).NoSelfTransition();
    }
    return c;
  }();
  return controller;
}

}  // namespace

game::Cursor& AddTapCursor(RectTransform& parent, game::CursorState state, Vec2 anchor, float awakeDelay,
                           float duration) {
  RectTransform& holder = MakeRect(std::string("Cursor") + game::CursorStateName(state), parent, anchor, {0, 0},
                                   {160, 160});
  // Built switched off so the cursor is created with its settings in place.
  holder.gameObject().SetActive(false);
  auto& group = holder.gameObject().AddComponent<CanvasGroup>();
  // Transparent from the start, so nothing shows before the fade-in.
  group.alpha = 0.0f;
  group.blocksRaycasts = false;
  group.interactable = false;
  AddImage(MakeRect("Tip", holder, {0.5f, 0.5f}, {0, 0}, {120, 120}), FingertipSprite(), Color(1, 1, 1, 1))
      .raycastTarget = false;
  holder.gameObject().AddComponent<Animator>(CursorController());
  auto& cursor = holder.gameObject().AddComponent<game::Cursor>();
  cursor._state = state;
  cursor._awakeDelay = awakeDelay;
  cursor._duration = duration;
  cursor._canvasGroup = group;
  holder.gameObject().SetActive(true);
  return cursor;
}

}  // namespace content
