#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "game/flow/step.h"

namespace game {

// Holds the colour swatches of the styling step's colour row (plain, lace and glitter fabrics).
// Choosing is done by the styling step itself; ColorSelected is there for the buttons and does
// nothing.
class ColorSelector : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Texture2D>> colorTextures, dantelleColorTextures, glitterColorTextures;
  engine::Ref<Step> stepRef;

  void ColorSelected(int /*index*/) {}
};

}  // namespace game
