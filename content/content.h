#pragma once

#include <filesystem>
#include <string>

namespace content {

struct ContentSettings {
  // Where the data files live (the catalogue); the build's assets folder by default.
  std::filesystem::path assetsDir = HEMLOFT_ASSETS_DIR;
};

// Loads the data files and registers the loading scene (0) and the game scene (1). Returns an
// error line naming the broken file and field instead of starting a broken game.
std::string RegisterScenes(const ContentSettings& settings);

}  // namespace content
