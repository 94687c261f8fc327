#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class LightType { Directional };

// A light shining along its object's forward. The render pass uses up to four enabled,
// active directional lights, brightest first.
class Light : public Component {
 public:
  Light();
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  // The direction the light travels (the transform's forward).
  Vec3 direction() const;

  // Enabled, active lights, brightest first.
  static std::vector<Light*> activeLights();

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
