#pragma once

#include "game/flow/level.h"

namespace game {

class CharacterBuilder;

// The player's own character as the saved keys describe her: the chosen character's head and
// skin, the hair she last chose in a level's styling (or the character's own), and the parts a
// builder would otherwise pick at random (tattoos, jewellery, boots), fixed per character. Every
// place that shows her (the thrift screen, the level's model, the shop, the feed's and the
// recap's avatar) dresses her from here, so she is one person across screens, sessions and days.
class PlayerCharacter {
 public:
  // The chosen character, 0-based (the saved "Icon", kept in range).
  static int Character();
  // The hair style character `character` comes with: i + 2, wrapped into the seven styles.
  static int OwnHair(int character);
  // The hair she wears now: the one she chose last, or her character's own.
  static int Hair();
  // Her whole look: head, skin, hair and the fixed parts.
  static CharacterBuild Look();

  // Dresses `builder` as her wearing `authored` (a level's or a rack's record): head, skin and
  // hair are always hers; a part the record leaves at 0 (random) takes her own.
  static void Dress(CharacterBuilder& builder, const CharacterBuild& authored = {});

  // Saves, under the level's outfit keys of shoes, necklace and hair, what the level's model
  // `model` was built wearing, so the styling sheets tick what she has on (shoes and necklace by
  // their option, the hair as option 0, her character's own, or 1, the hair she came with).
  static void SaveWornOutfit(const CharacterBuilder& model);

  // Keeps `style` (1..7) as her hair from now on; 0 goes back to her character's own.
  static void KeepHair(int style);
  // A new character starts with her own hair.
  static void ForgetHair();
};

}  // namespace game
