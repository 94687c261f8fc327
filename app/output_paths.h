#pragma once

#include <filesystem>
#include <string>

namespace app {

// Why `output` (a --report, --screenshot or --frame-log file) must not be written, or empty
// when it may.
// Refused: the store and its companions, and every other file the game keeps in `dataFolder`,
// whether named directly, through a link, or as a hard link elsewhere. Writing over one of them
// would cost the player's progress or settings.
std::string CheckOutputPath(const std::filesystem::path& output,
                            const std::filesystem::path& dataFolder);

}  // namespace app
