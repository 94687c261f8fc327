// Test entry point: every test binary runs without a display or sound card unless the caller
// chose otherwise, whether it is started by CTest or by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("HEMLOFT_TEST_TMP")) {
    auto dir = std::filesystem::temp_directory_path() / "hemloft-tests";
    setenv("HEMLOFT_TEST_TMP", dir.c_str(), 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  // Leaks are looked for now, while every thread is still running, rather than at exit: the
  // checker's walk over the threads could crash on the graphics driver's worker threads while
  // they were being torn down. A leak found here still fails the run.
  __lsan_do_leak_check();
#endif
  return result;
}
