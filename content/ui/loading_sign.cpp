#include "content/ui/loading_sign.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/sprites.h"

namespace content {

using namespace engine;
using namespace content::ui;

namespace {

constexpr int kDots = 8;
constexpr float kRingRadius = 46.0f;  // canvas units
constexpr float kTurnSeconds = 1.0f;

// The ring turns a dot's step at a time, as a spinner does, so it reads as busy even when the
// frame rate drops while the level is built.
std::shared_ptr<const AnimatorController> SpinController() {
  static auto controller = [] {
    auto c = std::make_shared<AnimatorController>("LoadingSpin");
    c->AddState("Spin", std::make_shared<AnimationClip>("Spin", kTurnSeconds, true, [](GameObject& g, float, float n) {
      const float step = std::floor(n * float(kDots)) / float(kDots);
      g.transform().SetLocalEulerAngles({0.0f, 0.0f, -360.0f * step});
    }));
    return c;
  }();
  return controller;
}

}  // namespace

void AddLoadingSign(RectTransform& cover) {
  RectTransform& sign = MakeRect("LoadingSign", cover, {0.5f, 0.5f}, {0, 0}, {420, 260});
  RectTransform& ring = MakeRect("Ring", sign, {0.5f, 0.5f}, {0, 40}, {2 * kRingRadius + 30, 2 * kRingRadius + 30});
  for (int i = 0; i < kDots; ++i) {
    const float a = float(i) / float(kDots) * 6.2831853f;
    const float size = 18.0f + 8.0f * float(i) / float(kDots - 1);
    RectTransform& dot = MakeRect("Dot" + std::to_string(i), ring, {0.5f, 0.5f},
                                  {kRingRadius * std::sin(a), kRingRadius * std::cos(a)}, {size, size});
    // The leading dot is the fullest; the tail fades behind it.
    Color c = palette::pink;
    c.a = 0.25f + 0.75f * float(i) / float(kDots - 1);
    AddImage(dot, Sprites::Circle(64), c).raycastTarget = false;
  }
  ring.gameObject().AddComponent<Animator>(SpinController());
  AddText(MakeRect("Label", sign, {0.5f, 0.0f}, {0, 20}, {420, 70}), "Loading...", 44, palette::ink,
          TextAnchor::MiddleCenter, true)
      .raycastTarget = false;
}

}  // namespace content
