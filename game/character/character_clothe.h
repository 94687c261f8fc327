#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// One character's own clothes: element 0 the bottom garment, element 1 the top.
struct ClotheList {
  std::vector<engine::Ref<engine::GameObject>> clothes;
};

// Dresses the shop's model in the chosen character's own clothes.
class CharacterClothe : public engine::Component {
 public:
  int clotheNumber = 0;
  // One list per character.
  std::vector<ClotheList> clotheLists;

  // Shows the chosen character's clothes again (after another item panel dressed the model).
  void ChangeBackDefault();

 protected:
  void Start() override;
};

}  // namespace game
