#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of KeyValueStore: one open connection to prefs.sqlite3 with its statements.
// Keeps no values itself.
class PrefsDatabase {
 public:
  enum class OpenStatus {
    kOk,
    kDamaged,      // not a database, corrupt or of the wrong layout: move it aside
    kUnavailable,  // could not be opened now (folder missing, no permission, busy, I/O error)
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::kUnavailable;
    std::string detail;  // why it is not kOk
    std::unique_ptr<PrefsDatabase> db;
    std::vector<std::pair<std::string, PrefValue>> rows;  // every readable row
    std::vector<std::string> skipped;  // a line for each row that could not be read
    bool readOnly = false;             // readable, but every save will fail for now
  };
  // One saved change: a value to write, or nullopt to delete the key.
  struct Change {
    std::string_view key;
    const PrefValue* value;
  };

  // Opens or creates the file, makes sure it has the prefs table, checks it and reads it.
  static OpenResult Open(const std::filesystem::path& file);

  // Renames the file and its -wal/-shm to <file>.damaged-<UTC time>[-n]; returns the new name of
  // the file, or nullopt with `error` when it could not be moved.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::string* error);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Writes all changes in one transaction, after wiping the table when `clearFirst`. On failure
  // nothing is changed on disk and `error` says why.
  bool Apply(bool clearFirst, const std::vector<Change>& changes, std::string* error);

  // False once the path no longer names the file this connection has open (deleted or replaced
  // under us). SQLite keeps writing into an unlinked file without complaint, so we must look.
  bool StillAtPath() const;

 private:
  PrefsDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

  bool Run(sqlite3_stmt* statement, std::string* error);

  sqlite3* db_;
  std::filesystem::path file_;
  bool readOnly_ = false;  // opened immutable because the file or folder cannot be written
  dev_t device_ = 0;
  ino_t inode_ = 0;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsertValue_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
