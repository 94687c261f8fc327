#pragma once

#include "app/options.h"

namespace app {

// Runs the game with parsed options; returns the process exit code.
int RunGame(const Options& options);

// Parses the command line and runs; prints help or errors. The whole of main().
int Main(int argc, char** argv);

}  // namespace app
