#pragma once

#include <filesystem>

namespace engine {

// The folder game code keeps its own files in (the feed's pictures, settings files). The app
// points it at the data folder at start; tests point it at a temporary folder. Until then it is
// empty, and paths built from it are relative to the working folder.
class PersistentData {
 public:
  static const std::filesystem::path& Path();
  static void Use(std::filesystem::path folder);
  // `fileName` inside the folder.
  static std::filesystem::path File(const std::string& fileName) { return Path() / fileName; }
};

}  // namespace engine
