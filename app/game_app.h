#pragma once

#include "app/options.h"

namespace engine {
class KeyValueStore;
}

namespace app {

// The exit code of a run that ended with `exitCode`, once the store's last save was tried: a
// failure when some change could not be saved.
int FinishStore(engine::KeyValueStore& store, int exitCode);

// Runs the game with parsed options; returns the process exit code.
int RunGame(const Options& options);

// Parses the command line and runs; prints help or errors. The whole of main().
int Main(int argc, char** argv);

}  // namespace app
