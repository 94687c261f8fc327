#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/flow/level_catalogue.h"

namespace hemloft::testing {

// The game's own catalogue from assets/, loaded once per test binary.
inline const game::LevelCatalogue& Catalogue() {
  static game::LevelCatalogue c = [] {
    std::string error;
    auto loaded = game::LevelCatalogue::LoadFromAssets(HEMLOFT_ASSETS_DIR, &error);
    if (!loaded) ADD_FAILURE() << error;
    return std::move(loaded).value();  // a broken catalogue fails the test that asked for it
  }();
  return c;
}

}  // namespace hemloft::testing
