#pragma once

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"

namespace content::ui {

// Opens a panel's card with a short fade and grow each time it is shown. Real time, because the
// settings stop the game while (or right after) they open.
class PanelPop : public engine::Component {
 public:
  float duration = 0.3f;
  float startScale = 0.9f;

 protected:
  void OnEnable() override {
    t_ = 0.0f;
    Apply(0.0f);
  }
  void Update() override {
    if (t_ >= duration) return;
    t_ += engine::Time::unscaledDeltaTime;
    Apply(std::clamp(t_ / std::max(duration, 1e-3f), 0.0f, 1.0f));
  }

 private:
  void Apply(float k) {
    const float ease = 1.0f - (1.0f - k) * (1.0f - k);
    transform().localScale = engine::Vec3(startScale + (1.0f - startScale) * ease);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = ease;
  }
  float t_ = 0.0f;
};

}  // namespace content::ui
