/*
 * Checks the key-value store through its public calls, running the shared rules once on an
 * in-memory store and once on a directory. Those tests write, call Reopen() and read again, so on
 * disk the second read goes through a new store object. Rollback cases start from the same two
 * values, change them in a transaction that is never committed, and expect the start back in
 * memory and after a reopen. The file tests open a second connection to see what is committed
 * while the store is still open. The last test swaps the process-wide store behind Prefs and must
 * put the built-in one back.
 */
#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/prefs.h"
#include "raw_prefs.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::ReadRawPrefs;
using testing::TempDir;

// Every behaviour here must be the same in memory and on disk; on disk, Reopen() proves it
// survives a restart too.
class StoreSemanticsTest : public ::testing::TestWithParam<bool> {
 protected:
  // GoogleTest builds a new fixture for each test, so store_ is set before a test body runs and no
  // test sees another's keys.
  StoreSemanticsTest() { Reopen(); }

  bool onDisk() const { return GetParam(); }
  KeyValueStore& store() { return *store_; }
  void Reopen() {
    // A new in-memory store would start empty, so once one exists it is kept and the later checks
    // run on the same object.
    if (store_ && !onDisk()) return;
    // The old store must be gone before the next one opens the same directory; assigning directly
    // would build the new one while the old still held the file. References taken from store()
    // earlier dangle after this.
    store_.reset();
    store_ =
        onDisk() ? std::make_unique<KeyValueStore>(dir_.path()) : std::make_unique<KeyValueStore>();
  }

  // Declared before store_ because members are destroyed in reverse order: the store closes its
  // file before the directory object goes.
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, StoreSemanticsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST_P(StoreSemanticsTest, AbsentKeysGiveDefaults) {
  EXPECT_FALSE(store().HasKey("level"));
  EXPECT_EQ(store().GetInt("level"), 0);
  EXPECT_EQ(store().GetInt("level", 7), 7);
  EXPECT_EQ(store().GetString("Username"), "");
  EXPECT_EQ(store().GetString("Username", "guest"), "guest");
}

TEST_P(StoreSemanticsTest, KeyHoldsOneTypeAtATime) {
  store().SetInt("n", 5);
  store().SetString("s", "five");
  Reopen();
  // Read as the other type: the caller's default, as if absent, though the key is present.
  EXPECT_TRUE(store().HasKey("n"));
  EXPECT_EQ(store().GetString("n"), "");
  EXPECT_EQ(store().GetString("n", "dflt"), "dflt");
  EXPECT_TRUE(store().HasKey("s"));
  EXPECT_EQ(store().GetInt("s"), 0);
  EXPECT_EQ(store().GetInt("s", 9), 9);

  // Writing the other type replaces value and type.
  store().SetString("n", "now text");
  store().SetInt("s", 6);
  Reopen();
  // The default of -1 tells "read as the wrong type" apart from a stored or converted 0.
  EXPECT_EQ(store().GetInt("n", -1), -1);
  EXPECT_EQ(store().GetString("n"), "now text");
  EXPECT_EQ(store().GetInt("s"), 6);
  EXPECT_EQ(store().GetString("s", "dflt"), "dflt");
}

TEST_P(StoreSemanticsTest, ValuesRoundTripExactly) {
  // The empty string is a valid key here, and the keys with quotes would break any SQL built by
  // pasting text together. No key is in both lists, since the second loop would otherwise replace
  // the first one's value.
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"zero", 0},
      {"minus", -1},
      {"min", INT32_MIN},
      {"max", INT32_MAX},
      {"", 42},
      {"likeCountID12", 3},
      {"key with spaces", 8},
      {"ключ", 9},
      {"k'\"; DROP TABLE prefs; --", 10},
  };
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},  // present but empty: not the default
      {"quotes", "it's \"quoted\" ' \" ''"},
      {"sql", "'); DELETE FROM prefs; --"},
      {"unicode", "Zoë 🧵 名前 ñ"},
      {"controls", "line1\nline2\ttab\r\\back"},
      {"json", R"({"ItemLists":[true,false],"n":"x"})"},
      {"long", std::string(200'000, 'x')},
  };
  for (const auto& [key, value] : ints) store().SetInt(key, value);
  for (const auto& [key, value] : strings) store().SetString(key, value);
  Reopen();
  for (const auto& [key, value] : ints) {
    EXPECT_TRUE(store().HasKey(key)) << key;
    // 12345 is not among the stored values, so a lost entry cannot pass by returning the default.
    // For "zero" this also shows that a stored 0 differs from an absent key.
    EXPECT_EQ(store().GetInt(key, 12345), value) << key;
  }
  for (const auto& [key, value] : strings) {
    EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_EQ(store().GetString(key, "default"), value) << key;
  }
}

TEST_P(StoreSemanticsTest, OverwriteDeleteAndDeleteAll) {
  store().SetInt("a", 1);
  store().SetInt("a", 2);
  store().SetString("b", "x");
  store().SetString("c", "y");
  store().DeleteKey("b");
  // Deleting a key that does not exist must change nothing: "a" and "c" are still expected below.
  store().DeleteKey("never-there");
  Reopen();
  EXPECT_EQ(store().GetInt("a"), 2);
  EXPECT_FALSE(store().HasKey("b"));
  EXPECT_EQ(store().GetString("c"), "y");

  store().DeleteAll();
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_FALSE(store().HasKey("c"));
  // The game writes right after its reset; those must not be swallowed by the wipe.
  store().SetInt("level", 0);
  store().SetInt("levelCount", 0);
  Reopen();
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_FALSE(store().HasKey("c"));
  EXPECT_TRUE(store().HasKey("level"));
  EXPECT_TRUE(store().HasKey("levelCount"));
}

TEST_P(StoreSemanticsTest, CommittedTransactionKeepsEveryWrite) {
  // Saved before the transaction starts, so the delete inside it acts on a value that is already
  // committed.
  store().SetInt("old", 1);
  {
    auto tx = store().BeginTransaction();
    // No other transaction is open, so this one is the outermost and its Commit decides what is
    // kept.
    EXPECT_FALSE(tx.joined());
    store().SetInt("a", 1);
    store().SetString("b", "two");
    store().DeleteKey("old");
    EXPECT_EQ(store().GetInt("a"), 1);  // visible inside the transaction
    EXPECT_TRUE(tx.Commit());
  }
  Reopen();
  EXPECT_EQ(store().GetInt("a"), 1);
  EXPECT_EQ(store().GetString("b"), "two");
  EXPECT_FALSE(store().HasKey("old"));
}

// Each case changes the same starting state differently inside a transaction that is dropped.
struct RollbackCase {
  const char* name;
  // A plain function pointer, so the lambdas given here cannot capture anything. The transaction
  // is passed along so that a case can end it early itself.
  void (*change)(KeyValueStore&, KeyValueStore::Transaction&);
};

class RollbackTest : public ::testing::TestWithParam<std::tuple<bool, RollbackCase>> {
 protected:
  TempDir dir_;
};

TEST_P(RollbackTest, DroppedTransactionRestoresMemoryAndDisk) {
  const bool onDisk = std::get<0>(GetParam());
  const RollbackCase& rollback = std::get<1>(GetParam());
  // Opens the same directory on each call, so a second call on disk sees what the first store left
  // there. In memory it would give an unrelated empty store, which is why the reopen below is for
  // disk only.
  auto open = [&] {
    return onDisk ? std::make_unique<KeyValueStore>(dir_.path())
                  : std::make_unique<KeyValueStore>();
  };
  auto store = open();
  store->SetInt("level", 4);
  store->SetString("Username", "Ann");
  // Takes the store as an argument because it is checked both before and after the object is
  // replaced. "new" must be absent, which catches a rollback that restores old values but forgets
  // added keys.
  auto expectStart = [](const KeyValueStore& s) {
    EXPECT_EQ(s.GetInt("level"), 4);
    EXPECT_EQ(s.GetString("Username"), "Ann");
    EXPECT_FALSE(s.HasKey("new"));
  };
  {
    // The handle lives only in this block. Its destructor does the rollback, so the block has to
    // close before expectStart looks.
    auto tx = store->BeginTransaction();
    rollback.change(*store, tx);
  }
  // Checks the live store first: a rollback that reached only the file would pass after a reopen
  // but fail here.
  expectStart(*store);
  if (onDisk) {
    store.reset();
    store = open();
    expectStart(*store);
  }
  // A rolled-back transaction leaves the store fully usable.
  store->SetInt("after", 1);
  EXPECT_EQ(store->GetInt("after"), 1);
}

// Combine pairs both backends with the seven changes, giving 14 tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollbackTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(RollbackCase{"Overwrite",
                                       [](KeyValueStore& s, KeyValueStore::Transaction&) {
                                         s.SetInt("level", 5);
                                         s.SetString("Username", "Bob");
                                       }},
                          RollbackCase{"ChangeType",
                                       [](KeyValueStore& s, KeyValueStore::Transaction&) {
                                         // If the text stayed, GetInt("level") would give 0, so
                                         // getting 4 back proves that the type is restored with
                                         // the value.
                                         s.SetString("level", "x");
                                       }},
                          RollbackCase{"AddKey",
                                       [](KeyValueStore& s,
                                          KeyValueStore::Transaction&) { s.SetInt("new", 1); }},
                          RollbackCase{"DeleteKey",
                                       [](KeyValueStore& s, KeyValueStore::Transaction&) {
                                         s.DeleteKey("level");
                                       }},
                          RollbackCase{"SameKeyManyTimes",
                                       [](KeyValueStore& s, KeyValueStore::Transaction&) {
                                         // The key goes 4, 5, absent, 6 and must end at 4. Undoing
                                         // only the last step would leave it absent, and undoing
                                         // the steps in the wrong order could leave 5.
                                         s.SetInt("level", 5);
                                         s.DeleteKey("level");
                                         s.SetInt("level", 6);
                                       }},
                          RollbackCase{"DeleteAllThenWrite",
                                       [](KeyValueStore& s, KeyValueStore::Transaction&) {
                                         // The wipe removes both starting keys and then "new" is
                                         // added, so the rollback has to bring back keys and
                                         // remove one at the same time.
                                         s.DeleteAll();
                                         s.SetInt("new", 1);
                                       }},
                          RollbackCase{
                              "ExplicitRollbackThenScopeEnd",
                              [](KeyValueStore& s, KeyValueStore::Transaction& tx) {
                                s.SetInt("level", 9);
                                tx.Rollback();  // the scope end must not undo anything more
                              }})),
    [](const auto& info) {
      // Gives names such as OnDiskOverwrite. GoogleTest needs them unique and made of letters,
      // digits or underscores, so a new case name must have no spaces or dashes.
      return std::string(std::get<0>(info.param) ? "OnDisk" : "InMemory") +
             std::get<1>(info.param).name;
    });

TEST_P(StoreSemanticsTest, InnerTransactionIsJoinedToOuter) {
  {
    auto outer = store().BeginTransaction();
    {
      auto inner = store().BeginTransaction();
      EXPECT_TRUE(inner.joined());
      store().SetInt("inner", 1);
      // True from a joined Commit does not mean the data is kept: the outer transaction is dropped
      // below and this write goes with it.
      EXPECT_TRUE(inner.Commit());  // does not save on its own
    }
    store().SetInt("outer", 1);
  }  // the outer one is dropped: both writes go
  Reopen();
  EXPECT_FALSE(store().HasKey("inner"));
  EXPECT_FALSE(store().HasKey("outer"));

  {
    auto outer = store().BeginTransaction();
    {
      auto inner = store().BeginTransaction();
      store().SetInt("inner", 2);
    }  // dropping the inner one undoes nothing: the outer decides
    // Checked while the outer transaction is still open, so a rollback by the inner handle would
    // show at once.
    EXPECT_EQ(store().GetInt("inner"), 2);
    EXPECT_TRUE(outer.Commit());
  }
  Reopen();
  EXPECT_EQ(store().GetInt("inner"), 2);
}

TEST_P(StoreSemanticsTest, MovedTransactionIsEndedOnce) {
  store().SetInt("a", 1);
  // An optional lets the handle outlive the inner block and be destroyed at a chosen point with
  // reset().
  std::optional<KeyValueStore::Transaction> kept;
  {
    auto tx = store().BeginTransaction();
    store().SetInt("a", 2);
    // Passes the duty to end the transaction to kept. If tx still held it, the block's end would
    // put "a" back to 1.
    kept.emplace(std::move(tx));
  }  // the moved-from shell must not roll back
  EXPECT_EQ(store().GetInt("a"), 2);
  EXPECT_TRUE(kept->Commit());
  kept->Rollback();  // after Commit: nothing left to undo
  // Destroys the handle after both Commit and Rollback, so the destructor is also shown to leave
  // the committed 2 alone.
  kept.reset();
  Reopen();
  EXPECT_EQ(store().GetInt("a"), 2);
  // A new transaction can start: the old one really ended.
  auto next = store().BeginTransaction();
  EXPECT_FALSE(next.joined());
}

class KeyValueStoreFileTest : public ::testing::Test {
 protected:
  // Spells out the expected file name, so renaming the store's file fails here and has to be done
  // on purpose.
  std::filesystem::path File() const { return dir_.path() / "prefs.sqlite3"; }
  TempDir dir_;
};

TEST_F(KeyValueStoreFileTest, FileIsOnePlainTableReadableByOtherTools) {
  KeyValueStore store(dir_.path());
  EXPECT_EQ(store.filePath(), File());
  store.SetInt("level", 3);
  store.SetString("Username", "Ann");
  // Committed before SetInt returns: a separate connection sees both, with native types.
  EXPECT_EQ(ReadRawPrefs(File()),
            (std::map<std::string, std::string>{{"level", "integer:3"}, {"Username", "text:Ann"}}));

  // Opened read-only beside the live store, so these queries cannot change the file they examine.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<std::string> objects;
  std::string journalMode;
  // SQLite keeps names starting with sqlite_ for its own objects; the filter drops them so that
  // only the store's own tables and indexes are listed.
  sqlite3_exec(
      db, "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        // Any result other than 0 would make sqlite3_exec stop before the remaining rows.
        return 0;
      },
      &objects, nullptr);
  sqlite3_exec(
      db, "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &journalMode, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(objects, std::vector<std::string>{"table prefs"});
  EXPECT_EQ(journalMode, "wal");
}

TEST_F(KeyValueStoreFileTest, TransactionReachesDiskAllAtOnceAtCommit) {
  KeyValueStore store(dir_.path());
  store.SetInt("before", 1);
  auto tx = store.BeginTransaction();
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteKey("before");
  // The transaction is still open, so the other connection must see neither the two new keys nor
  // the delete.
  EXPECT_EQ(ReadRawPrefs(File()), (std::map<std::string, std::string>{{"before", "integer:1"}}));
  EXPECT_TRUE(tx.Commit());
  EXPECT_EQ(ReadRawPrefs(File()),
            (std::map<std::string, std::string>{{"a", "integer:1"}, {"b", "integer:2"}}));
}

TEST_F(KeyValueStoreFileTest, InMemoryStoreWritesNothing) {
  KeyValueStore store;
  store.SetInt("level", 1);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.filePath().empty());
  // With no file to save to, a write in memory does not count as an unsaved change.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST(PrefsTest, ForwardsToCurrentStoreAndFallsBackToBuiltIn) {
  // The current store is shared by the whole process, so the test first selects the built-in one
  // and empties it instead of relying on what ran before.
  Prefs::Use(nullptr);
  Prefs::DeleteAll();
  Prefs::SetInt("level", 1);
  EXPECT_FALSE(Prefs::Current().persistent());

  KeyValueStore game;
  Prefs::Use(&game);
  EXPECT_EQ(&Prefs::Current(), &game);
  EXPECT_FALSE(Prefs::HasKey("level"));  // the built-in store's values stay there
  Prefs::SetInt("level", 2);
  Prefs::SetString("Username", "Ann");
  EXPECT_EQ(game.GetInt("level"), 2);
  EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
  EXPECT_EQ(Prefs::GetString("Username"), "Ann");
  EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
  {
    // Dropped without Commit, so "level" goes from 3 back to 2 and the deleted "Username" returns.
    auto tx = Prefs::BeginTransaction();
    Prefs::SetInt("level", 3);
    Prefs::DeleteKey("Username");
  }
  EXPECT_EQ(game.GetInt("level"), 2);
  EXPECT_EQ(game.GetString("Username"), "Ann");

  // Prefs points at the local game store, so it must be switched back before that object is
  // destroyed at the end of the test.
  Prefs::Use(nullptr);
  // The 1 written before the switch is still there, untouched by the 2 and 3 written to the other
  // store.
  EXPECT_EQ(Prefs::GetInt("level"), 1);
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace engine
