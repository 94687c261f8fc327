#include "content/animations.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"

namespace content {

using namespace engine;

namespace {
void SetAlpha(GameObject& g, float a) {
  if (auto* image = g.GetComponent<UIImage>()) image->color.a = a;
}

std::shared_ptr<const AnimationClip> AlphaClip(const char* name, float seconds, float from, float to) {
  return std::make_shared<AnimationClip>(name, seconds, false, [from, to](GameObject& g, float, float n) {
    SetAlpha(g, from + (to - from) * n);
  });
}
}  // namespace

std::shared_ptr<const AnimatorController> FaderController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Fader");
    c->AddState("Covered", AlphaClip("Covered", 0.0f, 1.0f, 1.0f));
    c->AddState("FadeOut", AlphaClip("FadeOut", 0.4f, 1.0f, 0.0f));
    c->AddState("FadeIn", AlphaClip("FadeIn", 0.4f, 0.0f, 1.0f));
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

std::shared_ptr<const AnimatorController> CharacterController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("Character");
    // The idle sways the model gently about its vertical axis.
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 4.0f, true, [](GameObject& g, float, float n) {
      g.transform().SetLocalEulerAngles({0.0f, 4.0f * std::sin(n * 6.2831853f), 0.0f});
    }));
    c->AddState("Happy", std::make_shared<AnimationClip>("Happy", 0.6f, false, [](GameObject& g, float, float n) {
      Vec3 p = g.transform().localPosition;
      p.y = 0.08f * std::sin(n * 3.14159265f);
      g.transform().localPosition = p;
    }));
    c->AddAnyStateTransition("Happy").If("start");
    c->AddTransition("Happy", "Idle").ExitTime(1.0f);
    return c;
  }();
  return controller;
}

}  // namespace content
