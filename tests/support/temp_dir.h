/*
 * Gives a test its own scratch folder for the lifetime of one object: the constructor builds a
 * unique path and creates it, the destructor deletes the whole tree.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace hemloft::testing {

// A fresh folder per test under $HEMLOFT_TEST_TMP (or the system temp folder), named after the
// test and removed at the end.
class TempDir {
 public:
  explicit TempDir(std::string prefix = "test") {
    const char* base = std::getenv("HEMLOFT_TEST_TMP");
    std::filesystem::path root =
        base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    static std::atomic<int> counter{0};
    std::string name = std::move(prefix);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + info->test_suite_name() + "-" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise nest folders:
    // "Sizes/Png" becomes "Sizes_Png".
    for (char& c : name)
      if (c == '/') c = '_';
    // The pid separates parallel processes, the counter several folders within one test.
    path_ = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears leftovers from an earlier process that had the same pid.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would terminate the run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace hemloft::testing
