#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AssetsDirResult {
  std::filesystem::path path;
  std::string error;  // empty when a folder with the data files was found
  bool ok() const { return error.empty(); }
};

// Where the game's data files are, first match wins: the --assets folder (which must hold them;
// no silent fallback), then the installed copy at `installedRelative` from the executable's
// folder, then `compiledIn` (the source tree, so a build folder runs without installing).
// A folder counts when it holds the level catalogue.
AssetsDirResult ResolveAssetsDir(const std::optional<std::filesystem::path>& flag,
                                 const std::filesystem::path& executableDir,
                                 const std::filesystem::path& installedRelative,
                                 const std::filesystem::path& compiledIn);

// The running program's folder (empty when the system does not say).
std::filesystem::path ExecutableDir();

}  // namespace app
