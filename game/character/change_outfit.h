#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Swaps the model between its own outfit (children tagged "DefaultCloth") and the level's garment
// (children tagged "ActualCloth") around the intro step.
class ChangeOutfit : public engine::Component {
 public:
  static inline engine::Ref<ChangeOutfit> instance;

  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> hanger;
  std::vector<engine::Ref<engine::GameObject>> childs;
  bool isSailorMoon = false;
  std::vector<engine::Ref<engine::GameObject>> sailorMoonAccessories;

  // The model's own outfit shows, the level's garment hides (and the themed extras).
  void initialClothes();
  // The level's garment shows (and the themed extras), the own outfit and the hanger hide.
  void changeClothes();

 protected:
  void Awake() override { instance = this; }

 private:
  void CollectChildren();
  void ShowTagged(bool showDefault);
};

}  // namespace game
