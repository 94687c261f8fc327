#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Collider;
}

namespace game {

class ClotheSelection;

// Keeps the keeper's hand copy looking like the garment in front of the rack: its trigger at the
// front collects the front hanger's pieces and their same-named copies in the hand, and when a
// pick asks for it (CanCheck) the copies take the pieces' materials and visibility.
class CheckClothesMaterial : public engine::Component {
 public:
  // Set by a pick, cleared once the copy is done.
  static inline bool CanCheck = false;

  // Index-aligned pairs: the hanger's pieces and the hand's copies of them.
  std::vector<engine::Ref<engine::GameObject>> clothesChild, ClothesOnHandChild;
  std::vector<engine::Ref<engine::GameObject>> ParentName, ClothesOnHandParent;
  engine::Ref<engine::GameObject> ClothesOnHand;
  engine::Ref<ClotheSelection> ClotheSelection_;  // carried, not read

 protected:
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Clear();
};

}  // namespace game
