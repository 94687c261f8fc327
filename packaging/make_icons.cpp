// Build-time tool: writes the application icon into a hicolor theme tree,
// <out>/<N>x<N>/apps/<name>.png for every size given.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/art/app_icon.h"
#include "engine/storage/png_codec.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR ICON_NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    int size = 0;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    // from_chars stops at the first character it can't use, so the end check is what rejects
    // "64px". Each size is checked when the loop reaches it, so icons for earlier sizes are
    // already written when a bad one ends the run.
    if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "make_icons: icon size must be 16 to 1024 pixels, got '%s'\n",
                   arg.c_str());
      return 2;
    }
    const auto dir = out / (arg + "x" + arg) / "apps";
    std::error_code fsError;
    std::filesystem::create_directories(dir, fsError);
    std::string error;
    // When the folder can't be made, the short circuit skips drawing and writing. The error string
    // is then still empty, so the message below is picked by fsError.
    if (fsError ||
        !engine::WritePngFile(dir / (name + ".png"), content::DrawAppIcon(size), &error)) {
      std::fprintf(stderr, "make_icons: %s\n", fsError ? fsError.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
