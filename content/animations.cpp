#include "content/animations.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace content {

using namespace engine;

namespace {
// A cover that has faded out stops taking the presses meant for the screen under it.
void SetAlpha(GameObject& g, float a) {
  if (auto* group = g.GetComponent<CanvasGroup>()) {
    group->alpha = a;
    group->blocksRaycasts = a > 0.0f;
  } else if (auto* image = g.GetComponent<UIImage>()) {
    image->color.a = a;
    image->raycastTarget = a > 0.0f;
  }
}

// A cover that fades away lets the finger through from its first frame: the screen under it is
// already live, and an invisible cover left up until it is switched off would swallow taps.
std::shared_ptr<const AnimationClip> AlphaClip(const char* name, float seconds, float from, float to) {
  return std::make_shared<AnimationClip>(name, seconds, false, [from, to](GameObject& g, float, float n) {
    SetAlpha(g, from + (to - from) * n);
    if (auto* image = g.GetComponent<UIImage>()) image->raycastTarget = to > 0.0f;
  });
}
}  // namespace

std::shared_ptr<const AnimatorController> FaderController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Fader");
    c->AddState("Covered", AlphaClip("Covered", 0.0f, 1.0f, 1.0f));
    c->AddState("FadeOut", AlphaClip("FadeOut", kFaderFadeSeconds, 1.0f, 0.0f));
    c->AddState("FadeIn", AlphaClip("FadeIn", kFaderFadeSeconds, 0.0f, 1.0f));
    c->AddAnyStateTransition("FadeOut").If("fadeOut");
    c->AddAnyStateTransition("FadeIn").If("fadeIn");
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> TransitionController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Transition");
    c->AddState("In", AlphaClip("In", 0.3f, 0.0f, 1.0f));
    c->AddState("Out", AlphaClip("Out", 0.6f, 1.0f, 0.0f));
    c->AddAnyStateTransition("Out").If("out");
    return c;
  }();
  return controller;
}

namespace {

// The part of the model's turn the idle sway added, so each frame adds only the change: a turn
// given by someone else (the styling steps' arrows and drag) stays. After a pose, which sets the
// whole rotation, the idle stands her facing front again.
class IdleSwayTurn : public Component {
 public:
  float degrees = 0.0f;
  bool posed = false;
};

IdleSwayTurn& SwayTurnOf(GameObject& g) {
  auto* turn = g.GetComponent<IdleSwayTurn>();
  return turn ? *turn : g.AddComponent<IdleSwayTurn>();
}

void SetPoseAngles(GameObject& g, const Vec3& euler) {
  g.transform().SetLocalEulerAngles(euler);
  SwayTurnOf(g).posed = true;
}

// The photo poses (held until the next one) and the reactions of the recap.
void AddPhotoStates(AnimatorController& c) {
  // Turn about y, lean to the side and the hop of each pose, in degrees and metres.
  const Vec3 poses[6] = {{0, 0, 0}, {28, 4, 0}, {-24, -5, 0}, {12, 8, 0.03f}, {-38, 0, 0}, {0, -7, 0.06f}};
  for (int i = 0; i < 6; ++i) {
    const Vec3 p = poses[i];
    const std::string state = "Pose" + std::to_string(i);
    c.AddState(state, std::make_shared<AnimationClip>(state, 1.5f, true, [p](GameObject& g, float, float n) {
      // Settles into the pose and breathes a little while it is held.
      const float breathe = 1.5f * std::sin(n * 6.2831853f);
      SetPoseAngles(g, {0.0f, p.x + breathe, p.y});
      Vec3 pos = g.transform().localPosition;
      pos.y = p.z;
      g.transform().localPosition = pos;
    }));
    c.AddAnyStateTransition(state).If("pose" + std::to_string(i));
  }
  for (int i = 0; i < 6; ++i) c.AddAnyStateTransition("Happy").If("happy_" + std::to_string(i));
  for (int i = 0; i < 3; ++i) c.AddAnyStateTransition("Happy").If("happy2_" + std::to_string(i));
  c.AddState("Sad", std::make_shared<AnimationClip>("Sad", 1.2f, false, [](GameObject& g, float, float n) {
    SetPoseAngles(g, {6.0f * std::sin(n * 3.14159265f), 0.0f, 0.0f});
  }));
  c.AddAnyStateTransition("Sad").If("cry");
  c.AddTransition("Sad", "Idle").ExitTime(1.0f);
}

}  // namespace

std::shared_ptr<const AnimatorController> CharacterController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Character");
    // The idle sways the model gently about her vertical axis, on top of however she is turned.
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 4.0f, true, [](GameObject& g, float, float n) {
      IdleSwayTurn& turn = SwayTurnOf(g);
      const float sway = 4.0f * std::sin(n * 6.2831853f);
      if (turn.posed) g.transform().SetLocalEulerAngles({0.0f, sway, 0.0f});
      else g.transform().Rotate(Vec3(0, 1, 0), sway - turn.degrees);
      turn.degrees = sway;
      turn.posed = false;
    }));
    c->AddState("Happy", std::make_shared<AnimationClip>("Happy", 0.6f, false, [](GameObject& g, float, float n) {
      Vec3 p = g.transform().localPosition;
      p.y = 0.08f * std::sin(n * 3.14159265f);
      g.transform().localPosition = p;
    }));
    c->AddAnyStateTransition("Happy").If("start");
    // The shop: standing at ease when it opens and again when a tab puts her own look back.
    c->AddAnyStateTransition("Idle").If("shopIdle");
    c->AddAnyStateTransition("Idle").If("goBackShopIdle");
    c->AddTransition("Happy", "Idle").ExitTime(1.0f);
    AddPhotoStates(*c);
    return c;
  }();
  return controller;
}

}  // namespace content
