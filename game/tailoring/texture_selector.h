#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "game/flow/step.h"
#include "game/styling/custom_state_tag.h"

namespace game {

// Holds the fabric materials of the styling step's pattern row. Choosing is done by the styling
// step itself; MaterialSelected is there for the buttons and does nothing.
class TextureSelector : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> materialList;
  engine::Ref<Step> stepRef;
  engine::Ref<CustomStateTag> headerParent;

  void MaterialSelected(int /*index*/) {}
};

}  // namespace game
