#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/step.h"

namespace engine {
class Text;
}

namespace game {

// A level step: the player tries the garment's decorations one at a time and confirms one; a
// choice other than the authored one counts as a wrong result. A decoration that carries a
// DragToSnap can be carried onto the garment by the finger; confirming sews a piece still lying
// loose on at once, so Done works from the moment something is chosen.
class SelectClotheDecoration : public Step {
 public:
  std::vector<engine::Ref<engine::GameObject>> decorations;
  engine::Ref<engine::GameObject> selectDecorationUI;
  std::int32_t correctIndex = 0;
  std::int32_t currentIndex = 0;
  // The confirm button: hidden until a choice is made, then shown for good. May be empty.
  engine::Ref<engine::GameObject> confirmButton;
  // Says what to do next: choose, carry the piece on (or confirm), confirm. May be empty.
  engine::Ref<engine::Text> hint;
  std::string hintChoose = "Tap the decoration she wants";
  std::string hintCarry = "Drag it onto the garment, or tap Done";
  std::string hintSewn = "Sewn on! Tap Done";

  void OnStepStart() override;
  // Shows decoration `index` alone and offers the confirm button; an index outside the list
  // hides them all and withdraws it.
  void SelectDecoration(int index);
  // Judges the current choice and moves on.
  void Confirm();
  // A decoration is chosen and shown.
  bool chosen() const { return chosen_; }

 protected:
  void Update() override;

 private:
  void HideAll();
  void ShowGuidance();
  bool confirmed_ = false;
  bool chosen_ = false;
};

}  // namespace game
