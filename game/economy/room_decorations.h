#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/economy/decoration_stages.h"

namespace game {

// The room's decoration stages: child i of this object holds what level i adds. Every stage up to
// the level shows; a newly bought one grows in with a burst of sparkles.
class RoomDecorations : public DecorationStages {
 public:
  // Made at the showcased stage when it is bought.
  engine::Template sparkleEffect;
  float growSeconds = 0.45f;

  int DecorationsCount() const override;
  void UpdateDecorations(int index, bool showSparkle) override;

 private:
  engine::Routine Grow(engine::Ref<engine::GameObject> stage);
};

}  // namespace game
