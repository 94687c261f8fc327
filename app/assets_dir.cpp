/*
 * Probes candidate folders for one known file and returns either a path or an error text, never
 * both. ExecutableDir asks Linux's /proc for the program's own folder, the starting point that the
 * installed candidate needs.
 */
#include "app/assets_dir.h"

#include <system_error>

#include "game/flow/level_catalogue.h"

namespace app {
namespace {

bool HoldsDataFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload turns a missing or unreadable path into false instead of an exception,
  // so the search can move on to the next candidate.
  return std::filesystem::is_regular_file(dir / game::LevelCatalogue::kLevelsFile, ec);
}

}  // namespace

AssetsDirResult ResolveAssetsDir(const std::optional<std::filesystem::path>& flag,
                                 const std::filesystem::path& executableDir,
                                 const std::filesystem::path& installedRelative,
                                 const std::filesystem::path& compiledIn) {
  AssetsDirResult r;
  if (flag) {
    if (HoldsDataFiles(*flag))
      r.path = *flag;
    else
      r.error = "--assets " + flag->string() + " holds no " +
                std::string(game::LevelCatalogue::kLevelsFile);
    return r;
  }
  std::string looked;
  if (!executableDir.empty()) {
    // Folds `..` in the text alone, without asking the disk: /opt/game/bin with ../share becomes
    // /opt/game/share.
    const auto installed = (executableDir / installedRelative).lexically_normal();
    if (HoldsDataFiles(installed)) {
      r.path = installed;
      return r;
    }
    looked = installed.string() + ", ";
  }
  if (!compiledIn.empty() && HoldsDataFiles(compiledIn)) {
    r.path = compiledIn;
    return r;
  }
  r.error = "no game data files found (looked in " + looked + compiledIn.string() +
            "); reinstall the game or pass --assets DIR";
  return r;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace app
