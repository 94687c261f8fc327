#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class StylingStep;
class CustomStateTag;

// On a styling step's object: a second after the step comes up, opens the step on its authored
// state (unless the level skips the step), so the player lands in the category, not the overview.
class StylingStarter : public engine::Component {
 public:
  // The styling step on the same object, found at start.
  engine::Ref<StylingStep> custom;
  // The state to open.
  engine::Ref<CustomStateTag> customTag;

  // Opens `customTag` on `custom`; scheduled as "customChange".
  void customChange();

 protected:
  void Start() override;
};

// The same starter on the top, bottom, dress and full styling steps.
class TopStart final : public StylingStarter {};
class BottomStart final : public StylingStarter {};
class DressStart final : public StylingStarter {};
class CustomStart final : public StylingStarter {};

// Marks the belt steps' objects (they open through their CustomStart like the other items).
class BeltStart final : public engine::Component {};

}  // namespace game
