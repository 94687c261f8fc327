// Starting the game in a hostile environment: outputs pointed at the game's own files, a second
// copy on the same folder, a store it may not read, a file size limit, saves that fail.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "app/game_app.h"
#include "app/output_paths.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for before-and-after comparisons. A file that cannot be
// opened reads as an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own data folder with a store that already holds level 9, so a test can tell
// afterwards whether the store survived. dir_ must stay declared before data_, which is built from
// it.
class HostileRunTest : public ::testing::Test {
 protected:
  HostileRunTest() : data_(dir_.path() / "data") {
    fs::create_directories(data_);
    // A local, so it is gone before the test body runs and the game can open the store itself.
    engine::KeyValueStore store(data_);
    store.SetInt("level", 9);
  }
  // A short headless run on the test's data folder.
  Options Run() const {
    Options o;
    o.dataDir = data_.string();
    o.headless = true;
    o.frames = 3;
    return o;
  }
  fs::path Store() const { return data_ / engine::KeyValueStore::kFileName; }

  hemloft::testing::TempDir dir_{"app"};
  fs::path data_;
};

struct OutputCase {
  // A plain function pointer, which lambdas without captures convert to. Some cases also create
  // the link they return, so both folders must exist before the call.
  const char* name;
  // The output path, given the data folder and a scratch folder outside it.
  fs::path (*path)(const fs::path& data, const fs::path& outside);
  bool refused;
};

class OutputPathTest : public HostileRunTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputPathTest, OwnedFilesAreRefused) {
  const fs::path outside = dir_.path() / "out";
  fs::create_directories(outside);
  // Only this settings file is created; consent.json stays absent, so its case shows that a name
  // is refused before the file exists.
  std::ofstream(data_ / "publisher.json") << "{}";
  const fs::path output = GetParam().path(data_, outside);
  const std::string refused = CheckOutputPath(output, data_);
  // An empty answer means the path is allowed; otherwise it is the message, which must name the
  // output.
  EXPECT_EQ(!refused.empty(), GetParam().refused) << refused;
  if (GetParam().refused) {
    EXPECT_NE(refused.find(output.string()), std::string::npos) << refused;
  }
}

// The last two cases are allowed paths, so a check that refused everything would fail here too.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputPathTest,
    ::testing::Values(
        OutputCase{"TheStore",
                   [](const fs::path& d, const fs::path&) { return d / "prefs.sqlite3"; }, true},
        OutputCase{"ItsLog",
                   [](const fs::path& d, const fs::path&) { return d / "prefs.sqlite3-wal"; },
                   true},
        OutputCase{"ADamagedCopy",
                   [](const fs::path& d, const fs::path&) {
                     // The fixture makes no such file, so this has to be refused by its name.
                     return d / "prefs.sqlite3.damaged-20260101-000000";
                   },
                   true},
        OutputCase{"PublisherSettings",
                   [](const fs::path& d, const fs::path&) { return d / "publisher.json"; }, true},
        OutputCase{"ConsentNotYetWritten",
                   [](const fs::path& d, const fs::path&) { return d / "consent.json"; }, true},
        OutputCase{"TheLock", [](const fs::path& d, const fs::path&) { return d / "running.lock"; },
                   true},
        OutputCase{"StoreByADetour",
                   [](const fs::path& d, const fs::path&) {
                     // Spells the store as data/../data/./prefs.sqlite3, which a comparison of the
                     // raw text would miss.
                     return d / ".." / d.filename() / "." / "prefs.sqlite3";
                   },
                   true},
        OutputCase{"SymlinkToTheStore",
                   [](const fs::path& d, const fs::path& o) {
                     // The link has a harmless name outside the data folder; only following it
                     // leads to the store.
                     fs::create_symlink(d / "prefs.sqlite3", o / "report.json");
                     return o / "report.json";
                   },
                   true},
        OutputCase{"HardLinkToTheStore",
                   [](const fs::path& d, const fs::path& o) {
                     // A hard link has no target to follow, so only the identity of the file
                     // itself gives the store away. Both folders lie under dir_, as hard links
                     // cannot cross file systems.
                     fs::create_hard_link(d / "prefs.sqlite3", o / "report.json");
                     return o / "report.json";
                   },
                   true},
        OutputCase{"FileOutside",
                   [](const fs::path&, const fs::path& o) { return o / "report.json"; }, false},
        OutputCase{"OtherFileInTheFolder",
                   [](const fs::path& d, const fs::path&) { return d / "end.png"; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileRunTest, ReportOverTheStoreIsRefusedBeforePlaying) {
  const std::string before = Slurp(Store());
  Options o = Run();
  o.report = Store().string();
  EXPECT_EQ(RunGame(o), 1);
  // Comparing to a bool keeps a failure from printing the whole binary store.
  EXPECT_TRUE(Slurp(Store()) == before);
  EXPECT_EQ(engine::KeyValueStore(data_).GetInt("level"), 9);
  // The frame log is opened for writing at the start, so it would empty the store at once.
  o = Run();
  o.frameLog = Store().string();
  EXPECT_EQ(RunGame(o), 1);
  EXPECT_TRUE(Slurp(Store()) == before);
}

TEST_F(HostileRunTest, SecondCopyIsRefusedWhileTheFirstHoldsTheFolder) {
  std::string error;
  auto first = engine::DataFolderLock::Acquire(data_, &error);
  ASSERT_TRUE(first) << error;
  // The lock also holds against a second request from the same process, so the id expected in the
  // message is this test's own.
  EXPECT_FALSE(engine::DataFolderLock::Acquire(data_, &error));
  EXPECT_NE(error.find("in use by another copy"), std::string::npos) << error;
  EXPECT_NE(error.find(std::to_string(::getpid())), std::string::npos) << error;
  EXPECT_EQ(RunGame(Run()), 1);
  // Releasing the first lock must be enough for the folder to be taken again.
  first.reset();
  EXPECT_TRUE(engine::DataFolderLock::Acquire(data_, &error)) << error;
}

TEST_F(HostileRunTest, UnreadableStoreStopsTheGameAndIsKept) {
  const std::string before = Slurp(Store());
  // File modes do not stop root, so removing them only matters when the game runs without
  // privileges. That run needs access to the folder itself first.
  ASSERT_TRUE(hemloft::testing::ShareWithUnprivileged(data_));
  fs::permissions(Store(), fs::perms::none);
  // The game must end with code 1; the lambda returns an empty string for that and a description
  // for any other code.
  const std::string problems = hemloft::testing::RunUnprivileged([&] {
    const int code = RunGame(Run());
    return code == 1 ? std::string() : "the run ended with " + std::to_string(code);
  });
  EXPECT_EQ(problems, "");
  // Read permission has to come back before the store can be compared.
  fs::permissions(Store(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(Slurp(Store()) == before) << "the store must be left as it was";
  // No file with "damaged" in its name may appear: a store that cannot be read must not be treated
  // as a broken one and set aside.
  for (const auto& entry : fs::directory_iterator(data_))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  EXPECT_EQ(engine::KeyValueStore(data_).GetInt("level"), 9);
}

TEST(FinishStoreTest, UnsavedChangesMakeTheRunFail) {
  hemloft::testing::TempDir dir("app");
  engine::KeyValueStore store(dir.path());
  store.SetInt("level", 1);
  EXPECT_EQ(FinishStore(store, 0), 0);
  // From here saves fail, so level 2 stays unsaved and turns a clean 0 into 1.
  store.FailNextSavesForTesting(1000);
  store.SetInt("level", 2);
  EXPECT_EQ(FinishStore(store, 0), 1);
  EXPECT_EQ(FinishStore(store, 2), 2) << "an earlier failure keeps its own code";
}

// Below the size of the store's shared-memory file every open fails; without the signal ignored
// the first write past the limit would kill the game with no word.
TEST_F(HostileRunTest, FileSizeLimitFailsSavesInsteadOfKillingTheGame) {
  fs::remove(Store());
  // The file size limit and the signal action belong to a process, so a child takes them on and
  // the test runner keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action ends the process, so surviving the limit depends on RunGame and not on a
    // setting inherited from the test runner.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers only the soft limit, to 16384 bytes; the hard limit stays as it was read.
    limit.rlim_cur = 16 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Options o = Run();
    o.frames = 400;  // into the game scene, which saves at start
    o.width = 135;
    o.height = 240;
    // _exit skips the exit handlers and static destructors copied from the test runner, which must
    // run only in the parent.
    _exit(RunGame(o));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only after a normal exit, so death by a signal is ruled out
  // first.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the unsaved progress must show in the status";
}

}  // namespace
}  // namespace app
