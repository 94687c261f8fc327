#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsDatabase;

// What one key holds: a 32-bit int or a string.
using PrefValue = std::variant<std::int32_t, std::string>;

// The game's saved state: ints and strings under string keys, read from memory and written
// through to <data folder>/prefs.sqlite3 (one table prefs(key, value), SQLite in WAL mode).
//
// Types: a key holds one type at a time. Reading it as the other type gives the caller's default
// (0 or "" when none), exactly as if it were absent, although HasKey says true. Writing it with
// the other type replaces both value and type.
//
// Durability: a write outside a transaction is committed to disk before the call returns.
//
// Failures never reach the caller: nothing throws or crashes. A damaged file (not a database,
// corrupt, another layout) is moved aside to prefs.sqlite3.damaged-<time> (with its -wal and
// -shm) and the store starts empty. A file that exists but cannot be opened for another reason
// (no permission, held by another program, an I/O error) is never moved or replaced: the store
// starts empty and says why in startProblem(), and the caller decides whether to go on. A write that cannot be saved (disk full, folder gone) is logged once per run of failures,
// keeps its value in memory, and everything unsaved is written with the next write that succeeds.
//
// Calls are serialised by a mutex; a transaction belongs to the store, not to a thread.
class KeyValueStore {
 public:
  class Transaction;

  // The file the store keeps inside its folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // A store that lives only in memory; nothing is ever written.
  KeyValueStore();
  // A store backed by <folder>/prefs.sqlite3, created when missing. Loads every value now.
  explicit KeyValueStore(const std::filesystem::path& folder);
  // Makes one last attempt to save what is still unsaved, then closes the file. An open
  // transaction is rolled back.
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The int under `key`; 0 (or `defaultValue`) when absent or holding a string.
  std::int32_t GetInt(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  void SetInt(std::string_view key, std::int32_t value);

  // The string under `key`; "" (or `defaultValue`) when absent or holding an int.
  std::string GetString(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetString(std::string_view key, std::string_view value);

  // True when the key holds a value of either type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Groups the writes until Commit into one atomic save; see Transaction. While one is open a
  // second call returns a joined transaction whose Commit and Rollback do nothing: the outermost
  // one alone decides.
  [[nodiscard]] Transaction BeginTransaction();

  // True when backed by a file (even while that file cannot be written).
  bool persistent() const { return !path_.empty(); }
  // The store file; empty for an in-memory store.
  const std::filesystem::path& filePath() const { return path_; }
  // True while some change exists only in memory because saving it failed.
  bool HasUnsavedChanges() const;
  // Tries once more to save what is unsaved; true when nothing is left unsaved.
  bool Flush();
  // Why the file, which exists, could not be opened at construction (unreadable, locked, an I/O
  // error); empty when it opened, was missing or was damaged. Its saved values are not loaded,
  // so playing on would start from defaults.
  const std::string& startProblem() const { return startProblem_; }
  // True when the file was read-only (file or folder) the last time it was opened: its values
  // are loaded, and every change stays in memory until it can be written.
  bool readOnly() const;

  // Test seam: the next `count` saves fail as a full disk would, before anything is written.
  void FailNextSavesForTesting(int count);

 private:
  struct Snapshot {
    std::map<std::string, PrefValue, std::less<>> values;
    std::set<std::string, std::less<>> dirty;
    bool clearPending = false;
  };

  const PrefValue* Find(std::string_view key) const;
  void Write(std::string_view key, std::optional<PrefValue> value);
  bool SaveLocked();
  bool ConnectLocked(std::string* detail);
  void ReportSaveFailureLocked(const std::string& detail);
  size_t PendingCountLocked() const;
  bool EndTransaction(bool commit);

  mutable std::mutex mutex_;
  std::filesystem::path path_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Keys whose memory value differs from the file; an absent value means delete it there.
  std::set<std::string, std::less<>> dirty_;
  // DeleteAll not yet saved: the file's table is wiped before the dirty keys are written.
  bool clearPending_ = false;
  std::unique_ptr<PrefsDatabase> db_;
  bool failing_ = false;     // inside a run of failed saves, already logged
  bool memoryOnly_ = false;  // the file is unusable for this run (damaged and not movable)
  std::optional<Snapshot> transaction_;
  int injectedFailures_ = 0;
  std::string startProblem_;
  bool readOnly_ = false;
};

// Scoped group of writes. Destroyed without Commit, it rolls back: memory returns to what it was
// at BeginTransaction and nothing reaches the file. It must not outlive its store.
class KeyValueStore::Transaction {
 public:
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  // Saves every write since BeginTransaction as one SQLite transaction. False when the save
  // failed: the values stay in memory and are saved together with the next write that succeeds.
  bool Commit();
  // Undoes every write since BeginTransaction, in memory and on disk.
  void Rollback();
  // True for a transaction opened inside another one (its Commit and Rollback do nothing).
  bool joined() const { return !owner_; }

 private:
  friend class KeyValueStore;
  Transaction(KeyValueStore* store, bool owner) : store_(store), owner_(owner) {}

  KeyValueStore* store_;
  bool owner_;
};

}  // namespace engine
