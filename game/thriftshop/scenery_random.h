#pragma once

#include <random>

#include "game/character/character_builder.h"

namespace game {

// Draws from the game's one random source, so a seeded run (--seed) repeats its prices, comment
// lines and idle speeds as it repeats its characters.
inline int RandomInt(int minInclusive, int maxInclusive) {
  return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(CharacterBuilder::Random());
}
inline float RandomFloat(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(CharacterBuilder::Random());
}

}  // namespace game
