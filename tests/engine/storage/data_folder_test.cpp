/*
 * Checks how the data folder is chosen from an override, XDG_DATA_HOME and HOME, and what state it
 * is left in. A table of cases runs through one parameterised body, which puts a fresh temp folder
 * into the paths and then resolves them on the real disk. The separate tests cover what the table
 * cannot express: a path relative to the current folder, permission bits, and paths that cannot be
 * made or written.
 */
#include "engine/storage/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;

// "<root>" in a case stands for the test's temp folder.
struct ChoiceCase {
  const char* name;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::optional<std::string> overrideDir;
  std::optional<std::string> expected;  // nullopt: no folder can be chosen
};

class DataFolderChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  // Absent stays absent and empty stays empty, so a case can tell an unset variable from one set
  // to nothing. Only the first placeholder is replaced, which is enough because no case holds two.
  std::optional<std::string> Expand(const std::optional<std::string>& text) const {
    if (!text) return std::nullopt;
    std::string out = *text;
    if (size_t at = out.find("<root>"); at != std::string::npos)
      out.replace(at, 6, root_.path().string());
    return out;
  }
  TempDir root_;
};

TEST_P(DataFolderChoiceTest, PicksTheRightFolderAndMakesIt) {
  const ChoiceCase& c = GetParam();
  DataFolderEnvironment env{Expand(c.xdgDataHome), Expand(c.home)};
  std::optional<std::filesystem::path> overrideDir;
  // Without an override this must stay nullopt: an empty path is a different input, which
  // ChooseDataFolder refuses.
  if (c.overrideDir) overrideDir = *Expand(c.overrideDir);

  DataFolderResult result = ResolveDataFolder(overrideDir, env);
  if (!c.expected) {
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.path.empty());
    EXPECT_NE(result.error.find("XDG_DATA_HOME"), std::string::npos) << result.error;
    return;
  }
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.path, std::filesystem::path(*Expand(c.expected)));
  EXPECT_TRUE(result.path.is_absolute());
  EXPECT_TRUE(std::filesystem::is_directory(result.path));
  EXPECT_TRUE(std::filesystem::is_empty(result.path)) << "the write probe must be cleaned up";
}

// An empty or relative XDG_DATA_HOME counts as unset, so "data/xdg" falls back to HOME and gives
// "<root>/home/.local/share/hemloft". A relative HOME leaves nothing to choose. An override is
// taken without the "hemloft" suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderChoiceTest,
    ::testing::Values(
        ChoiceCase{"XdgAbsolute", "<root>/xdg", "<root>/home", {}, "<root>/xdg/hemloft"},
        ChoiceCase{"XdgTrailingSlash", "<root>/xdg/", "<root>/home", {}, "<root>/xdg/hemloft"},
        ChoiceCase{"XdgUnset", {}, "<root>/home", {}, "<root>/home/.local/share/hemloft"},
        ChoiceCase{"XdgEmpty", "", "<root>/home", {}, "<root>/home/.local/share/hemloft"},
        ChoiceCase{
            "XdgRelative", "data/xdg", "<root>/home", {}, "<root>/home/.local/share/hemloft"},
        ChoiceCase{
            "XdgDotRelative", "./xdg", "<root>/home", {}, "<root>/home/.local/share/hemloft"},
        ChoiceCase{"OverrideBeatsXdg", "<root>/xdg", "<root>/home", "<root>/custom",
                   "<root>/custom"},
        ChoiceCase{"OverrideWithoutEnvironment", {}, {}, "<root>/custom", "<root>/custom"},
        ChoiceCase{"OverrideIsNormalised", {}, {}, "<root>/a/../custom/", "<root>/custom"},
        ChoiceCase{"NothingSet", {}, {}, {}, {}}, ChoiceCase{"BothEmpty", "", "", {}, {}},
        ChoiceCase{"HomeRelative", {}, "home", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, RelativeOverrideIsTakenFromTheCurrentFolder) {
  std::string error;
  // Only the choice is made here. ResolveDataFolder would also create saves/run1 in whatever
  // folder the tests run from.
  auto chosen = ChooseDataFolder(std::filesystem::path("saves/run1"), {}, &error);
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(*chosen, std::filesystem::current_path() / "saves" / "run1");
  EXPECT_FALSE(ChooseDataFolder(std::filesystem::path(), {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(DataFolderTest, CreatedFolderIsPrivateAndExistingOneIsLeftAsIs) {
  TempDir root;
  DataFolderResult created = ResolveDataFolder(root.path() / "new" / "deep");
  ASSERT_TRUE(created.ok()) << created.error;
  EXPECT_EQ(std::filesystem::status(created.path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  const auto existing = root.path() / "existing";
  std::filesystem::create_directories(existing);
  // Set by hand because the umask decides what create_directories gives. 0755 differs from the
  // 0700 of a new folder, so tightening an existing one would show.
  std::filesystem::permissions(existing, std::filesystem::perms(0755));
  std::ofstream(existing / "prefs.sqlite3") << "keep";
  DataFolderResult reused = ResolveDataFolder(existing);
  ASSERT_TRUE(reused.ok()) << reused.error;
  EXPECT_EQ(std::filesystem::status(existing).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0755));
  // 4 is the length of "keep".
  EXPECT_EQ(std::filesystem::file_size(existing / "prefs.sqlite3"), 4u);
}

TEST(DataFolderTest, UnusablePathsAreReportedWithTheirName) {
  TempDir root;
  const auto file = root.path() / "a-file";
  std::ofstream(file) << "x";
  // The first target exists but is a file, and the second would need a folder below a file. Each
  // error must hold the path that was asked for.
  for (const auto& target : {file, file / "below"}) {
    DataFolderResult result = ResolveDataFolder(target);
    EXPECT_FALSE(result.ok()) << target;
    EXPECT_NE(result.error.find(target.string()), std::string::npos) << result.error;
  }
}

TEST(DataFolderTest, ReadOnlyFolderIsReportedNotWritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
  TempDir root;
  const auto folder = root.path() / "locked";
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms(0500));
  DataFolderResult result = ResolveDataFolder(folder);
  // Write access comes back before the checks, so the folder does not stay locked whatever they
  // find.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("not writable"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
