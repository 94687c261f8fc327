#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The folder the game keeps its store and pictures in, or why it cannot have one.
struct DataFolderResult {
  std::filesystem::path path;  // absolute; empty when no folder could be chosen
  std::string error;           // empty on success; a sentence the app can print as it is

  bool ok() const { return error.empty(); }
};

// The environment values the choice depends on; nullopt means unset.
struct DataFolderEnvironment {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;

  // Reads XDG_DATA_HOME and HOME of this process.
  static DataFolderEnvironment FromProcess();
};

// Picks the folder without touching the disk: the override (made absolute against the current
// folder) wins; else $XDG_DATA_HOME/hemloft when it is an absolute path; else
// $HOME/.local/share/hemloft. An unset, empty or relative value counts as absent, as the XDG rules
// say. On failure returns nullopt and sets `error`.
std::optional<std::filesystem::path> ChooseDataFolder(
    const std::optional<std::filesystem::path>& overrideDir, const DataFolderEnvironment& env,
    std::string* error);

// Chooses the folder, creates it and its parents when missing, and proves it writable by
// creating and removing a probe file in it.
DataFolderResult ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir,
                                   const DataFolderEnvironment& env);
DataFolderResult ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir);

}  // namespace engine
