#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace game {

// A level step: the player tries the garment's decorations one at a time and confirms one; a
// choice other than the authored one counts as a wrong result.
class SelectClotheDecoration : public Step {
 public:
  std::vector<engine::Ref<engine::GameObject>> decorations;
  engine::Ref<engine::GameObject> selectDecorationUI;
  std::int32_t correctIndex = 0;
  std::int32_t currentIndex = 0;

  void OnStepStart() override;
  // Shows decoration `index` alone; an index outside the list only hides them all.
  void SelectDecoration(int index);
  // Judges the current choice and moves on.
  void Confirm();

 private:
  void HideAll();
  bool confirmed_ = false;
};

}  // namespace game
