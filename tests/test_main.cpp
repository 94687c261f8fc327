// Test entry point: every test binary runs without a display or sound card unless the caller
// chose otherwise, whether it is started by CTest or by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("HEMLOFT_TEST_TMP")) {
    auto dir = std::filesystem::temp_directory_path() / "hemloft-tests";
    setenv("HEMLOFT_TEST_TMP", dir.c_str(), 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
