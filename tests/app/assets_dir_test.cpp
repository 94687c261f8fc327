#include "app/assets_dir.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A data folder is one that holds the level catalogue.
void MakeDataFolder(const fs::path& dir) {
  fs::create_directories(dir / "catalogue");
  std::ofstream(dir / "catalogue" / "levels.json") << "[]";
}

// The installed tree is <prefix>/bin/hemloft and <prefix>/share/hemloft; the compiled-in folder
// stands for the source tree a build folder runs from.
TEST(AssetsDirTest, FirstFolderThatHoldsTheDataWins) {
  enum class Has { none, installed, source, both };
  struct Case {
    const char* name;
    Has has;
    bool flag;            // --assets pointing at a third folder that holds the data
    bool knowExecutable;  // false: the system did not say where the program is
    const char* expect;   // "flag", "installed", "source"
  } cases[] = {
      {"installed copy beats the source tree", Has::both, false, true, "installed"},
      {"installed copy alone", Has::installed, false, true, "installed"},
      {"build folder falls back to the source tree", Has::source, false, true, "source"},
      {"--assets beats both", Has::both, true, true, "flag"},
      {"unknown program place uses the source tree", Has::both, false, false, "source"},
  };
  for (const Case& c : cases) {
    hemloft::testing::TempDir tmp;
    const fs::path prefix = tmp / "prefix", source = tmp / "source", custom = tmp / "custom";
    fs::create_directories(prefix / "bin");
    if (c.has == Has::installed || c.has == Has::both) MakeDataFolder(prefix / "share" / "hemloft");
    if (c.has == Has::source || c.has == Has::both) MakeDataFolder(source);
    MakeDataFolder(custom);
    std::optional<fs::path> flag;
    if (c.flag) flag = custom;
    auto r = app::ResolveAssetsDir(flag, c.knowExecutable ? prefix / "bin" : fs::path(),
                                   "../share/hemloft", source);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    const fs::path expected = std::string(c.expect) == "flag"        ? custom
                              : std::string(c.expect) == "installed" ? prefix / "share" / "hemloft"
                                                                     : source;
    EXPECT_EQ(r.path, expected) << c.name;
  }
}

TEST(AssetsDirTest, MissingDataIsAnErrorNamingWhereItLooked) {
  hemloft::testing::TempDir tmp;
  const fs::path prefix = tmp / "prefix", source = tmp / "source";
  fs::create_directories(prefix / "bin");
  MakeDataFolder(source);

  // A wrong --assets is reported, never quietly replaced by another copy.
  auto wrong = app::ResolveAssetsDir(tmp / "nowhere", prefix / "bin", "../share/hemloft", source);
  EXPECT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error.find("--assets " + (tmp / "nowhere").string()), std::string::npos)
      << wrong.error;

  // A folder without the catalogue does not count.
  fs::create_directories(prefix / "share" / "hemloft" / "catalogue");
  fs::remove_all(source);
  auto none = app::ResolveAssetsDir(std::nullopt, prefix / "bin", "../share/hemloft", source);
  EXPECT_FALSE(none.ok());
  EXPECT_NE(none.error.find((prefix / "share" / "hemloft").string()), std::string::npos)
      << none.error;
  EXPECT_NE(none.error.find(source.string()), std::string::npos) << none.error;
  EXPECT_NE(none.error.find("--assets DIR"), std::string::npos) << none.error;
}

}  // namespace
