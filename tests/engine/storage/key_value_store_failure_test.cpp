// How the store behaves when the disk or the file lets it down: damaged files, failed saves,
// files vanishing under it, and the process being killed mid-write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "file_size_limit.h"
#include "raw_prefs.h"
#include "temp_dir.h"
#include "tests/support/unprivileged.h"

namespace engine {
namespace {

using testing::ExecRaw;
using testing::ReadRawPrefs;
using testing::ScopedFileSizeLimit;
using testing::TempDir;
using RawRows = std::map<std::string, std::string>;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string and no
// failure, so it takes a comparison with known content to notice it.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and rewrites the file under its name. The temporary stream closes at the end of the
// statement, so the bytes have been handed over when this returns.
void Spit(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts lines, not occurrences: a line that holds `text` twice counts once.
size_t CountLines(const LogCapture& cap, std::string_view text) {
  return size_t(std::count_if(cap.lines().begin(), cap.lines().end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The moved-aside store files in `folder` (without their -wal/-shm companions).
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      found.push_back(entry.path());
  }
  // The order of a directory listing is unspecified, so the paths are sorted to come out the same
  // on each run.
  std::sort(found.begin(), found.end());
  return found;
}

// The members are public because the damage functions in the case table are not part of the class
// and reach File() and MakeValidStore() through a reference.
class StoreFailureTest : public ::testing::Test {
 public:
  std::filesystem::path File() const { return dir_.path() / "prefs.sqlite3"; }
  // A real store file with a few values, closed (so its log is folded into the file).
  void MakeValidStore(int rows = 3) {
    KeyValueStore store(dir_.path());
    for (int i = 0; i < rows; ++i)
      store.SetString("key" + std::to_string(i), std::string(300, 'v'));
  }
  TempDir dir_;
};

// --- Damaged files -------------------------------------------------------------------------

struct DamageCase {
  // `damage` is a plain function pointer, so the lambdas in the table cannot capture anything and
  // get the fixture as their argument.
  const char* name;
  void (*damage)(StoreFailureTest&);
  // False when a folder stands in the file's place, as there are no bytes to compare then.
  bool isRegularFile = true;
  // True when a "-wal" file is planted as well, which has to move along with the main file.
  bool withLog = false;
};

// gtest finds this through the argument's namespace and prints the case by name instead of as raw
// bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedFileTest : public StoreFailureTest,
                        public ::testing::WithParamInterface<DamageCase> {};

// Opening with both in and out keeps the content around the overwritten range; out alone would
// empty the file. The file must exist already.
void OverwriteAt(const std::filesystem::path& file, size_t offset, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(std::streamoff(offset));
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

// The seed is fixed, so the same size gives the same bytes on each run. The state is unsigned, so
// its overflow just wraps, and the shift by 16 takes the better mixed upper bits rather than the
// lowest ones.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& c : bytes) c = char((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

TEST_P(DamagedFileTest, IsMovedAsideAndStoreStartsFresh) {
  GetParam().damage(*this);
  // Read before the store opens, since opening moves the file away and puts a new one in its
  // place.
  std::string original = GetParam().isRegularFile ? Slurp(File()) : "";
  std::string originalLog = GetParam().withLog ? Slurp(File().string() + "-wal") : "";

  LogCapture cap;
  {
    KeyValueStore store(dir_.path());
    // Looked at before any write, so the move has to happen while the store is being constructed.
    auto copies = DamagedCopies(dir_.path());
    ASSERT_EQ(copies.size(), 1u);
    // One line that names both the damaged file and where it went.
    ASSERT_EQ(CountLines(cap, "damaged"), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_TRUE(cap.Contains(File().string()));
    EXPECT_TRUE(cap.Contains(copies[0].string()));
    if (GetParam().isRegularFile) {
      EXPECT_TRUE(Slurp(copies[0]) == original) << "the damaged file must be kept unchanged";
    }
    if (GetParam().withLog) {
      EXPECT_TRUE(Slurp(copies[0].string() + "-wal") == originalLog);
      // The fresh store may have a log of its own, so its existence proves nothing. What must not
      // happen is that the old log's bytes still lie beside the new file.
      EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal") &&
                   Slurp(File().string() + "-wal") == originalLog);
    }

    // Some cases damage a store that held "key0", and none of its values may be carried over. 7 is
    // the fallback given to GetInt, not a stored value.
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_EQ(store.GetInt("level", 7), 7);
    store.SetInt("level", 2);
  }
  cap.Clear();
  // The first store is closed by now. Opening again shows that the fresh file is a valid store:
  // the value comes back, and no second copy is made.
  KeyValueStore reopened(dir_.path());
  EXPECT_EQ(reopened.GetInt("level"), 2);
  EXPECT_FALSE(cap.Contains("damaged"));
  EXPECT_EQ(DamagedCopies(dir_.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage", [](StoreFailureTest& t) { Spit(t.File(), Garbage(8192)); }},
        DamageCase{"TextFile",
                   [](StoreFailureTest& t) { Spit(t.File(), "level=3\nbalance=100\n"); }},
        DamageCase{"BadHeader",
                   [](StoreFailureTest& t) {
                     t.MakeValidStore();
                     // A real file begins with "SQLite format 3", so only the last of these 15
                     // bytes changes and the rest of the file stays valid.
                     OverwriteAt(t.File(), 0, "SQLite format 9");
                   }},
        DamageCase{"CorruptTablePage",
                   [](StoreFailureTest& t) {
                     // Twenty values of 300 bytes make 6000, more than one page of 4096 bytes
                     // holds. Page 1, with the header and the schema, stays intact, so the damage
                     // lies in the table's data and not in the header.
                     t.MakeValidStore(20);
                     OverwriteAt(t.File(), 4096, Garbage(4096));  // page 2: the prefs table
                   }},
        DamageCase{"OtherAppsDatabase",
                   [](StoreFailureTest& t) {
                     // This is a valid database, but it has no prefs table. It must be moved aside
                     // whole rather than given a table of the store's own.
                     EXPECT_EQ(ExecRaw(t.File(),
                                       "CREATE TABLE scores(id INTEGER, points INT);"
                                       "INSERT INTO scores VALUES(1, 10)"),
                               "");
                   }},
        DamageCase{"PrefsTableOfWrongShape",
                   [](StoreFailureTest& t) {
                     // The table has the right name but no key and value columns, so checking the
                     // name alone would not be enough.
                     EXPECT_EQ(ExecRaw(t.File(),
                                       "CREATE TABLE prefs(id INTEGER PRIMARY KEY, "
                                       "name TEXT, v); INSERT INTO prefs VALUES(1,'a',2)"),
                               "");
                   }},
        DamageCase{"FolderInItsPlace",
                   [](StoreFailureTest& t) {
                     std::filesystem::create_directories(t.File());
                     Spit(t.File() / "inside", "x");
                   },
                   false},
        DamageCase{"GarbageWithLog",
                   [](StoreFailureTest& t) {
                     // Garbage gives both files the same first 4096 bytes, so it is the sizes,
                     // 4096 and 5000, that tell the file from its log.
                     Spit(t.File(), Garbage(4096));
                     Spit(t.File().string() + "-wal", Garbage(5000));
                   },
                   true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFailureTest, SecondDamageInTheSameSecondKeepsBothCopies) {
  for (int round = 0; round < 2; ++round) {
    // The store of the round before was closed at the end of the loop body, so round 1 overwrites
    // a finished file. The round number makes the two copies differ, which shows if one replaced
    // the other.
    Spit(File(), "broken " + std::to_string(round));
    KeyValueStore store(dir_.path());
    store.SetInt("round", round);
  }
  auto copies = DamagedCopies(dir_.path());
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents{Slurp(copies[0]), Slurp(copies[1])};
  // Sorted by content because the order of the copies' names is not what is tested.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1"}));
}

TEST_F(StoreFailureTest, UnreadableRowsAreSkippedAndLeftInTheFile) {
  // The value column has no declared type, so SQLite stores each value with the type it came in.
  // 1099511627776 is 2 to the power of 40, too large for 32 bits. A TEXT primary key lets SQLite
  // accept the row whose key is NULL.
  ASSERT_EQ(ExecRaw(File(),
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                    "INSERT INTO prefs VALUES('ok', 5), ('text', 'hi'), ('real', 1.5),"
                    "  ('blob', x'00ff'), ('huge', 1099511627776), ('null', NULL), (NULL, 3)"),
            "");
  LogCapture cap;
  {
    KeyValueStore store(dir_.path());
    EXPECT_TRUE(cap.Contains("ignoring"));
    EXPECT_TRUE(cap.Contains("'huge'"));
    // Odd rows are worth a log line, but they must not get the whole file moved aside.
    EXPECT_FALSE(cap.Contains("damaged"));
    EXPECT_EQ(store.GetInt("ok"), 5);
    EXPECT_EQ(store.GetString("text"), "hi");
    for (const char* key : {"real", "blob", "huge", "null"}) EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt("huge", -1), -1);

    store.SetInt("new", 1);   // an unrelated write keeps the odd rows
    store.SetInt("huge", 7);  // the game's own write replaces one
    store.DeleteKey("real");  // and deleting reaches the file even for a row never loaded
  }
  // The raw view shows each value's SQLite type before the colon, so a row that was rewritten with
  // another type would be noticed.
  RawRows rows = ReadRawPrefs(File());
  EXPECT_EQ(rows["blob"].substr(0, 5), "blob:");
  EXPECT_EQ(rows["null"], "null:");
  EXPECT_EQ(rows["huge"], "integer:7");
  EXPECT_EQ(rows.count("real"), 0u);
  EXPECT_EQ(rows["new"], "integer:1");
}

// --- Failed saves through the test seam ------------------------------------------------------

TEST_F(StoreFailureTest, FailedSavesStayInMemoryAndGoOutWithTheNextGoodWrite) {
  KeyValueStore store(dir_.path());
  store.SetInt("kept", 1);
  store.SetInt("removed", 1);

  LogCapture cap;
  // One failure for each of the three changes below, as each tries to save at once. The count is
  // used up when "c" is set.
  store.FailNextSavesForTesting(3);
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.DeleteKey("removed");
  EXPECT_EQ(CountLines(cap, "cannot save"), 1u) << "one line per run of failures";
  EXPECT_TRUE(cap.Contains(File().string()));
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(store.GetString("b"), "x");
  EXPECT_FALSE(store.HasKey("removed"));
  EXPECT_TRUE(store.HasUnsavedChanges());
  // The file still shows the state before the failures: "removed" is in it although memory has
  // already dropped it.
  EXPECT_EQ(ReadRawPrefs(File()), (RawRows{{"kept", "integer:1"}, {"removed", "integer:1"}}));

  // This one write has to carry the whole backlog: two new values and a delete besides its own
  // value.
  store.SetInt("c", 3);
  EXPECT_TRUE(cap.Contains("works again"));
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(
      ReadRawPrefs(File()),
      (RawRows{{"kept", "integer:1"}, {"a", "integer:1"}, {"b", "text:x"}, {"c", "integer:3"}}));

  // A new run of failures is worth a new line.
  store.FailNextSavesForTesting(1);
  store.SetInt("d", 4);
  EXPECT_EQ(CountLines(cap, "cannot save"), 2u);
}

TEST_F(StoreFailureTest, DeleteAllThatFailedToSaveStillWipesTheFileLater) {
  KeyValueStore store(dir_.path());
  store.SetInt("old", 1);
  store.FailNextSavesForTesting(1);
  store.DeleteAll();
  // The failed wipe is still due and must reach the file before this value does. Saving only the
  // changed key would leave "old" behind.
  store.SetInt("level", 0);
  EXPECT_EQ(ReadRawPrefs(File()), (RawRows{{"level", "integer:0"}}));
}

TEST_F(StoreFailureTest, FailedCommitKeepsTheTransactionWhole) {
  {
    KeyValueStore store(dir_.path());
    store.FailNextSavesForTesting(1);
    auto tx = store.BeginTransaction();
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    // The commit uses up the one failure. It returns false but undoes nothing: both values stay in
    // memory and neither is in the file, so the file does not hold half of the transaction.
    EXPECT_FALSE(tx.Commit());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(ReadRawPrefs(File()).empty());
  }  // the store's last attempt at closing saves both
  EXPECT_EQ(ReadRawPrefs(File()), (RawRows{{"a", "integer:1"}, {"b", "integer:2"}}));
}

TEST_F(StoreFailureTest, RollbackKeepsEarlierUnsavedChangesQueued) {
  KeyValueStore store(dir_.path());
  store.FailNextSavesForTesting(1);
  store.SetInt("pending", 1);
  {
    // The scope ends without Commit, which rolls back. "pending" returns to 1 and not to absent,
    // because 1 was set before the transaction and is still waiting to be saved.
    auto tx = store.BeginTransaction();
    store.SetInt("pending", 2);
    store.DeleteAll();
    store.SetInt("dropped", 1);
  }
  EXPECT_EQ(store.GetInt("pending"), 1);
  EXPECT_TRUE(store.HasUnsavedChanges());
  // This save shows what is really queued. If the 2, the DeleteAll or "dropped" had survived the
  // rollback, the file would differ from the two rows expected.
  store.SetInt("next", 1);
  EXPECT_EQ(ReadRawPrefs(File()), (RawRows{{"pending", "integer:1"}, {"next", "integer:1"}}));
}

// --- Real faults -----------------------------------------------------------------------------

TEST_F(StoreFailureTest, FolderRemovedUnderOpenStoreLosesNothingOnceItIsBack) {
  // A folder of its own below the temp folder, so that it can vanish and come back while the temp
  // folder stays.
  const std::filesystem::path folder = dir_.path() / "data";
  std::filesystem::create_directories(folder);
  LogCapture cap;
  {
    KeyValueStore store(folder);
    store.SetInt("early", 1);
    // Linux allows open files to be removed. The store's handle goes on working, but what is
    // written through it can no longer be reached by name.
    std::filesystem::remove_all(folder);

    store.SetInt("x", 2);
    store.SetString("y", "during");
    EXPECT_EQ(CountLines(cap, "cannot save"), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(store.GetInt("x"), 2);
    EXPECT_TRUE(store.HasUnsavedChanges());

    std::filesystem::create_directories(folder);
    // "early" was saved before, so it is not among the unsaved changes. The store has to write
    // everything it holds, not just the backlog.
    store.SetInt("z", 3);
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  // The new file holds everything, including what was saved into the vanished one.
  KeyValueStore reopened(folder);
  EXPECT_EQ(reopened.GetInt("early"), 1);
  EXPECT_EQ(reopened.GetInt("x"), 2);
  EXPECT_EQ(reopened.GetString("y"), "during");
  EXPECT_EQ(reopened.GetInt("z"), 3);
}

TEST_F(StoreFailureTest, FileRemovedOrReplacedUnderOpenStoreIsWrittenAgain) {
  struct Case {
    const char* name;
    void (*replace)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"removed",
       [](const std::filesystem::path& file) {
         // remove returns false for a name that does not exist, so a missing companion file does
         // no harm.
         for (const char* suffix : {"", "-wal", "-shm"})
           std::filesystem::remove(file.string() + suffix);
       }},
      {"replaced by garbage",
       [](const std::filesystem::path& file) {
         // Written beside the file and then renamed over it, so the open handle keeps the old file
         // while the name leads to the new one. Writing in place would change the very file the
         // store has open.
         Spit(file.string() + ".new", Garbage(3000));
         std::filesystem::rename(file.string() + ".new", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "prefs.sqlite3";
    {
      KeyValueStore store(dir.path());
      store.SetInt("early", 1);
      store.SetString("name", "Ann");
      c.replace(file);
      // Capturing starts here, so the log holds just what the next write and the checks around it
      // cause.
      LogCapture cap;
      store.SetInt("late", 2);
      EXPECT_TRUE(cap.Contains("removed or replaced"));
      // The folder is still there, so the same write can make the file anew and nothing counts as
      // a failed save.
      EXPECT_FALSE(cap.Contains("cannot save"));
      EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(ReadRawPrefs(file),
              (RawRows{{"early", "integer:1"}, {"name", "text:Ann"}, {"late", "integer:2"}}));
  }
}

TEST_F(StoreFailureTest, DiskFullKeepsValueAndSavesItWhenSpaceReturns) {
  const std::string big(1 << 20, 'b');
  LogCapture cap;
  {
    KeyValueStore store(dir_.path());
    store.SetInt("small", 1);
    {
      // 256 << 10 is 262144 bytes, a quarter of the 1 MiB value, so that value cannot be saved.
      // "also" is tiny, but the big value is still waiting and has to go out with it.
      ScopedFileSizeLimit full(rlim_t{256} << 10);
      store.SetString("big", big);
      store.SetInt("also", 2);
    }
    EXPECT_EQ(CountLines(cap, "cannot save"), 1u) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // The limit is gone by now, and this write takes the two waiting values along.
    store.SetInt("after", 3);
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  KeyValueStore reopened(dir_.path());
  EXPECT_EQ(reopened.GetInt("small"), 1);
  EXPECT_EQ(reopened.GetString("big"), big);
  EXPECT_EQ(reopened.GetInt("also"), 2);
  EXPECT_EQ(reopened.GetInt("after"), 3);
}

TEST_F(StoreFailureTest, MissingFolderAtStartIsRetriedOnEachWrite) {
  const std::filesystem::path folder = dir_.path() / "not-yet";
  LogCapture cap;
  KeyValueStore store(folder);
  EXPECT_TRUE(cap.Contains("cannot open"));
  store.SetInt("a", 1);
  EXPECT_EQ(cap.lines().size(), 1u) << "the failure at start already counts for the run";
  std::filesystem::create_directories(folder);
  store.SetInt("b", 2);
  EXPECT_EQ(ReadRawPrefs(folder / "prefs.sqlite3"),
            (RawRows{{"a", "integer:1"}, {"b", "integer:2"}}));
}

TEST_F(StoreFailureTest, ReadOnlyFileOrFolderIsLoadedAndSavedOnceWritable) {
  using std::filesystem::perms;
  struct Case {
    const char* name;
    bool lockFolder;  // else the file
  };
  for (const Case& c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(hemloft::testing::ShareWithUnprivileged(dir.path()));
    const std::filesystem::path file = dir.path() / "prefs.sqlite3";
    // With the folder locked the file itself stays writable, but SQLite cannot create its log
    // beside it. The store has to count as read-only in both cases.
    const std::filesystem::path locked = c.lockFolder ? dir.path() : file;
    // The whole story runs as a user permissions hold for, who owns the files and so may lock
    // and unlock them; its failures are reported from there.
    EXPECT_EQ(hemloft::testing::RunUnprivileged([&] {
                {
                  KeyValueStore first(dir.path());
                  first.SetInt("level", 3);
                }
                // The old permissions are kept so that unlocking restores exactly these.
                const perms writable = std::filesystem::status(locked).permissions();
                std::filesystem::permissions(locked, writable & ~(perms::owner_write |
                                                                  perms::group_write |
                                                                  perms::others_write));
                LogCapture cap;
                {
                  KeyValueStore store(dir.path());
                  EXPECT_TRUE(cap.Contains("read-only")) << ::testing::PrintToString(cap.lines());
                  EXPECT_FALSE(cap.Contains("damaged"));
                  EXPECT_TRUE(store.readOnly());
                  EXPECT_EQ(store.GetInt("level"), 3);
                  store.SetInt("level", 4);
                  store.SetInt("balance", 10);
                  EXPECT_EQ(CountLines(cap, "cannot save"), 1u)
                      << ::testing::PrintToString(cap.lines());
                  EXPECT_TRUE(store.HasUnsavedChanges());
                  std::filesystem::permissions(locked, writable);
                  // Nothing tells the store that the permission is back. This write has to find
                  // out by itself and then save all three values.
                  store.SetInt("firstGive", 1);
                  EXPECT_FALSE(store.HasUnsavedChanges());
                }
                // A failed check inside does not alter the result by itself. It is turned into a
                // non-empty string here, which makes the comparison outside fail.
                return ::testing::Test::HasFailure() ? std::string("see the failures above")
                                                     : std::string();
              }),
              "");
    EXPECT_EQ(
        ReadRawPrefs(file),
        (RawRows{{"level", "integer:4"}, {"balance", "integer:10"}, {"firstGive", "integer:1"}}));
  }
}

// Permission trouble is the player's to fix and says nothing about the file's content, so the
// file stays where it is with every value in it.
TEST_F(StoreFailureTest, UnreadableFileIsLeftInPlaceAndReadOnceThePermissionIsBack) {
  {
    KeyValueStore first(dir_.path());
    first.SetInt("level", 12);
    first.SetString("Username", "ada");
  }
  // Kept to prove later that the refused opening changed no byte.
  const std::string before = Slurp(File());
  ASSERT_TRUE(hemloft::testing::ShareWithUnprivileged(dir_.path()));
  // With no permission bits even the owner is refused, but root is not, so the store is opened as
  // an unprivileged user below.
  std::filesystem::permissions(File(), std::filesystem::perms::none);

  const std::string problems = hemloft::testing::RunUnprivileged([&] {
    // Problems are collected as text, so that one run can report several of them.
    std::string wrong;
    LogCapture cap;
    KeyValueStore store(dir_.path());
    if (store.startProblem().find("Permission denied") == std::string::npos)
      wrong += "startProblem: '" + store.startProblem() + "'; ";
    if (cap.Contains("damaged")) wrong += "called damaged; ";
    if (!cap.Contains("left as it is")) wrong += "the log does not say the file is kept; ";
    if (store.HasKey("level")) wrong += "values appeared; ";
    return wrong;
  });
  EXPECT_EQ(problems, "");

  EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
  // This has to come before Slurp, which would give an empty string for a file it may not open.
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
  EXPECT_TRUE(Slurp(File()) == before) << "the file must not be touched";
  KeyValueStore reopened(dir_.path());
  EXPECT_TRUE(reopened.startProblem().empty()) << reopened.startProblem();
  EXPECT_EQ(reopened.GetInt("level"), 12);
  EXPECT_EQ(reopened.GetString("Username"), "ada");
}

// A first run has no saved values that starting from defaults could lose, so it is no problem to
// report. This differs from a file that exists but cannot be read.
TEST_F(StoreFailureTest, MissingFileOrFolderIsNoStartProblem) {
  KeyValueStore missingFolder(dir_.path() / "not-yet");
  EXPECT_TRUE(missingFolder.startProblem().empty());
  KeyValueStore fresh(dir_.path());
  EXPECT_TRUE(fresh.startProblem().empty());
}

TEST_F(StoreFailureTest, FlushSaysWhetherEverythingReachedTheFile) {
  KeyValueStore store(dir_.path());
  store.SetInt("level", 1);
  EXPECT_TRUE(store.Flush());
  // Far more failures than the two save attempts below use up, so Flush is sure to meet one.
  store.FailNextSavesForTesting(100);
  store.SetInt("level", 2);
  EXPECT_FALSE(store.Flush());
  // Zero cancels the failures that are left. Flush then has to retry the waiting change without a
  // new write to prompt it.
  store.FailNextSavesForTesting(0);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ReadRawPrefs(File()), (RawRows{{"level", "integer:2"}}));
  KeyValueStore memory;
  memory.SetInt("level", 3);
  EXPECT_TRUE(memory.Flush()) << "nothing is meant to be saved";
}

TEST_F(StoreFailureTest, FileLockedAtStartIsMergedWhenItFrees) {
  {
    KeyValueStore first(dir_.path());
    first.SetInt("level", 4);
    first.SetInt("balance", 100);
  }
  // Another process holding the file exclusively (in WAL, readers are only kept out this way).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);

  LogCapture cap;
  KeyValueStore store(dir_.path());
  EXPECT_TRUE(cap.Contains("cannot open")) << ::testing::PrintToString(cap.lines());
  EXPECT_FALSE(cap.Contains("damaged"));
  EXPECT_FALSE(store.startProblem().empty()) << "the app must not play on from defaults";
  EXPECT_FALSE(store.HasKey("level"));
  store.SetInt("balance", 150);  // newer than the file: must win

  // COMMIT ends the transaction, but in exclusive locking mode the connection keeps its lock.
  // Closing it is what frees the file.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // This write can open the file at last and merges the two sides. "level" comes from the file,
  // while the 150 set during the lock beats the file's 100.
  store.SetInt("firstGive", 1);
  EXPECT_EQ(store.GetInt("level"), 4);  // taken in from the file now that it could be read
  EXPECT_EQ(
      ReadRawPrefs(File()),
      (RawRows{{"level", "integer:4"}, {"balance", "integer:150"}, {"firstGive", "integer:1"}}));
}

// --- Killed mid-write ------------------------------------------------------------------------

// A child process writes in a loop and reports each write after it returned; the parent kills it
// without warning and then checks every reported write is on disk.
class KilledWriterTest : public StoreFailureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWriterTest, EveryAcknowledgedWriteSurvivesSigkill) {
  const bool inTransactions = GetParam();
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With the parent as the only reader, the child's writes fail once the parent is gone, so it
    // does not run on alone.
    close(pipeFds[0]);
    SetLogEcho(false);
    // Opened after the fork, as an SQLite connection must not be carried from one process into
    // another.
    KeyValueStore store(dir_.path());
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
      const std::string n = std::to_string(i);
      if (inTransactions) {
        auto tx = store.BeginTransaction();
        for (const char* prefix : {"a", "b", "c"}) store.SetInt(prefix + n, i);
        tx.Commit();
      } else {
        store.SetInt("k" + n, i);
      }
      // Four bytes are far below PIPE_BUF, so a number goes into the pipe whole or not at all,
      // even if the kill comes at this point.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    // _exit keeps the child from returning into gtest and running the remaining tests a second
    // time.
    _exit(0);
  }
  // The parent's copy of the write end must go. While it is open, the pipe never reports its end
  // and the loop after the kill would wait for ever.
  close(pipeFds[1]);

  // Kill only after a fixed number of acknowledgements, not after some time.
  constexpr std::int32_t kAcksBeforeKill = 60;
  // -1 stands for none yet, so lastAck + 1 is the number of acknowledgements: after 60 of them
  // lastAck is 59.
  std::int32_t lastAck = -1;
  auto readAck = [&] {
    std::int32_t value;
    ssize_t n = read(pipeFds[0], &value, sizeof value);
    if (n != sizeof value) return false;
    EXPECT_EQ(value, lastAck + 1);
    lastAck = value;
    return true;
  };
  while (lastAck + 1 < kAcksBeforeKill && readAck()) {
  }
  // SIGKILL cannot be caught, so the child's store gets no chance to close or to save anything
  // more.
  kill(child, SIGKILL);
  int status = 0;
  // When this returns the child is gone: its end of the pipe is closed and its locks on the file
  // are released.
  waitpid(child, &status, 0);
  while (readAck()) {  // acks already in the pipe count as well
  }
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
  ASSERT_GE(lastAck + 1, kAcksBeforeKill);

  // The child never closed its store, so this opening has to recover the writes that are still in
  // the log.
  KeyValueStore store(dir_.path());
  for (std::int32_t i = 0; i <= lastAck; ++i) {
    const std::string n = std::to_string(i);
    if (inTransactions) {
      for (const char* prefix : {"a", "b", "c"})
        ASSERT_EQ(store.GetInt(prefix + n, -1), i) << prefix << n << " of " << lastAck;
    } else {
      ASSERT_EQ(store.GetInt("k" + n, -1), i) << i << " of " << lastAck;
    }
  }
  // The write in flight at the kill is either all there or not at all.
  const std::string next = std::to_string(lastAck + 1);
  // Only a transaction has parts that could come apart. For a single write both outcomes are
  // right, so there is nothing to check.
  if (inTransactions) {
    bool a = store.HasKey("a" + next);
    EXPECT_EQ(store.HasKey("b" + next), a);
    EXPECT_EQ(store.HasKey("c" + next), a);
  }
  // The child must send number lastAck + 1 before it starts on lastAck + 2. If the last
  // acknowledgement is 75, key 76 may exist but 77 cannot.
  EXPECT_FALSE(store.HasKey((inTransactions ? "a" : "k") + std::to_string(lastAck + 2)));
}

INSTANTIATE_TEST_SUITE_P(Workloads, KilledWriterTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "Transactions" : "SingleWrites";
});

}  // namespace
}  // namespace engine
