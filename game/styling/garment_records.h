#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/character/character_clothe.h"  // ClotheList

namespace engine {
class Material;
}

namespace game {

// A list of materials on an object; the room reads one floor or wall look per upgrade level.
class TextureList : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Material>> textures;
};

// The colour options of one character's two-piece outfit: element 0 the top's, 1 the bottom's.
struct ClotheColorList {
  std::vector<int> clothesColor;
};

// Marks a dress styling step's object; it has no behaviour of its own.
class DressCustomize : public engine::Component {};

}  // namespace game
