#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
class Button;
struct Sprite;
}

namespace content {

inline constexpr int kCharacterCount = 8;

// How character i looks: head and skin i + 1, hair i + 2, taken into the seven styles the way
// the character builder takes a value past the last style (the game's own hair of character i).
struct CharacterLook {
  int head = 1, skin = 1, hair = 1;
};
CharacterLook LookOfCharacter(int character);

// The player's avatar: her character's portrait with the hair she wears now.
std::shared_ptr<engine::Sprite> PlayerAvatarSprite();

// The character choice: a round portrait toggle per character. `character` holds the toggles
// (child i = character i, each with its lock badge); its great-grandparent, `panel`, carries the
// tick component and the CheckOn that brings the toggles in line with the saved character each
// time the panel shows. A toggle switched on asks the game manager to change to its character.
// The panel is built hidden.
struct AvatarPanel {
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> character;
  engine::Ref<engine::GameObject> characterGroupParent;
  // Closes the panel (and ends the manager's character-choice mode).
  engine::Ref<engine::Button> closeButton;
};

AvatarPanel BuildAvatarPanel(engine::Transform& canvas);

}  // namespace content
