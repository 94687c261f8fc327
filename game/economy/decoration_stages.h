#pragma once

#include "engine/core/component.h"

namespace game {

// What the room upgrades ask of a set of decorations: how many stages it has and showing every
// stage up to a level (the newest one showcased with sparkles when asked).
class DecorationStages : public engine::Component {
 public:
  virtual int DecorationsCount() const = 0;
  virtual void UpdateDecorations(int index, bool showSparkle) = 0;
};

}  // namespace game
