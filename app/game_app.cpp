#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_util.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/prefs.h"

namespace app {

int RunGame(const Options& options) {
  std::optional<std::filesystem::path> overrideDir;
  if (options.dataDir) overrideDir = std::filesystem::path(*options.dataDir);
  engine::DataFolderResult folder = engine::ResolveDataFolder(overrideDir);
  if (!folder.ok()) {
    std::fprintf(stderr, "hemloft: %s\n", folder.error.c_str());
    return 1;
  }
  engine::RemoveLeftoverTempFiles(folder.path);
  auto store = std::make_unique<engine::KeyValueStore>(folder.path);
  engine::Prefs::Use(store.get());

  engine::HeadlessRunner runner;
  for (int i = 0; i < options.frames; ++i) runner.Step();

  engine::Prefs::Use(nullptr);
  return 0;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "hemloft: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  return RunGame(parsed.options);
}

}  // namespace app
