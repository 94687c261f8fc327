#include "engine/storage/key_value_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/prefs_database.h"

namespace engine {
namespace {

// A file with thousands of unreadable rows should not flood the log.
constexpr size_t kMaxSkippedRowLines = 5;

// SQLite messages span lines and keys may hold newlines; a log entry stays one line.
void LogLine(std::string line) {
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  Log(line);
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) : path_(folder / kFileName) {
  std::lock_guard lock(mutex_);
  // Looked at before opening, which may create the file: only one that was there holds progress.
  struct stat info {};
  const bool fileExists = ::lstat(path_.c_str(), &info) == 0 || errno != ENOENT;
  std::string detail;
  if (!ConnectLocked(&detail) && !memoryOnly_) {
    if (fileExists) startProblem_ = detail;
    LogLine("prefs: cannot open " + path_.string() + " (" + detail + "); " +
            (fileExists ? "it is left as it is; " : "") +
            "keeping values in memory and trying again on the next write");
    failing_ = true;
  }
}

KeyValueStore::~KeyValueStore() {
  std::lock_guard lock(mutex_);
  if (transaction_) {
    values_ = std::move(transaction_->values);
    dirty_ = std::move(transaction_->dirty);
    clearPending_ = transaction_->clearPending;
    transaction_.reset();
  }
  if (!persistent() || memoryOnly_) return;
  if (!SaveLocked())
    LogLine("prefs: closing with " + std::to_string(PendingCountLocked()) +
            " change(s) that could not be saved to " + path_.string());
  db_.reset();
}

// Opens the file and merges it with memory. Memory wins: everything already in memory is
// written (it may be newer than the file, or the file may be a fresh one after it was lost);
// keys only in the file are taken in, unless a DeleteAll is still waiting to be saved. On the
// first open memory is empty, so this is a plain load.
bool KeyValueStore::ConnectLocked(std::string* detail) {
  PrefsDatabase::OpenResult opened = PrefsDatabase::Open(path_);
  if (opened.status == PrefsDatabase::OpenStatus::kDamaged) {
    std::string moveError;
    std::optional<std::filesystem::path> aside = PrefsDatabase::MoveAside(path_, &moveError);
    if (!aside) {
      LogLine("prefs: store file " + path_.string() + " is damaged (" + opened.detail +
              ") and could not be moved aside (" + moveError +
              "); values are kept in memory only for this run");
      memoryOnly_ = true;
      *detail = opened.detail;
      return false;
    }
    LogLine("prefs: store file " + path_.string() + " is damaged (" + opened.detail +
            "); moved it to " + aside->string() + " and starting from defaults");
    opened = PrefsDatabase::Open(path_);
    if (opened.status == PrefsDatabase::OpenStatus::kDamaged) {
      LogLine("prefs: a fresh " + path_.string() + " is damaged too (" + opened.detail +
              "); values are kept in memory only for this run");
      memoryOnly_ = true;
    }
  }
  if (opened.status != PrefsDatabase::OpenStatus::kOk) {
    *detail = opened.detail;
    return false;
  }

  if (opened.readOnly && !failing_)
    LogLine("prefs: " + path_.string() +
            " is read-only; its values are loaded, changes stay in memory until it can be written");
  // Reopening during a run of failures finds the same rows again; they were reported already.
  const size_t skippedLines = failing_ ? 0 : std::min(opened.skipped.size(), kMaxSkippedRowLines);
  for (size_t i = 0; i < skippedLines; ++i)
    LogLine("prefs: ignoring a row of " + path_.string() + ": " + opened.skipped[i] +
            " (left in the file)");
  if (!failing_ && opened.skipped.size() > kMaxSkippedRowLines)
    LogLine("prefs: ignoring " + std::to_string(opened.skipped.size() - kMaxSkippedRowLines) +
            " more unreadable rows of " + path_.string());

  for (const auto& [key, value] : values_) dirty_.insert(key);
  if (!clearPending_) {
    for (auto& [key, value] : opened.rows) {
      if (dirty_.contains(key)) continue;
      values_.emplace(std::move(key), std::move(value));
    }
  }
  db_ = std::move(opened.db);
  readOnly_ = opened.readOnly;
  return true;
}

void KeyValueStore::ReportSaveFailureLocked(const std::string& detail) {
  if (failing_) return;
  failing_ = true;
  LogLine("prefs: cannot save to " + path_.string() + " (" + detail + "); keeping " +
          std::to_string(PendingCountLocked()) +
          " unsaved change(s) in memory and trying again on the next write");
}

bool KeyValueStore::SaveLocked() {
  if (!persistent()) {
    dirty_.clear();
    clearPending_ = false;
    return true;
  }
  if (memoryOnly_) return false;
  if (dirty_.empty() && !clearPending_) return true;

  if (db_ && !db_->StillAtPath()) {
    LogLine("prefs: " + path_.string() +
            " was removed or replaced while open; writing every value to it again");
    db_.reset();
  }
  std::string detail;
  if (!db_ && !ConnectLocked(&detail)) {
    ReportSaveFailureLocked(detail);
    return false;
  }
  if (injectedFailures_ > 0) {
    --injectedFailures_;
    db_.reset();
    ReportSaveFailureLocked("database or disk is full (simulated)");
    return false;
  }

  std::vector<PrefsDatabase::Change> changes;
  changes.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    changes.push_back({key, it == values_.end() ? nullptr : &it->second});
  }
  if (!db_->Apply(clearPending_, changes, &detail)) {
    // Reopen before the next try: the connection may be what went wrong, and reopening finds a
    // file that was replaced or damaged meanwhile.
    db_.reset();
    ReportSaveFailureLocked(detail);
    return false;
  }
  if (failing_) {
    LogLine("prefs: saving to " + path_.string() + " works again; " +
            std::to_string(PendingCountLocked()) + " pending change(s) written");
    failing_ = false;
  }
  dirty_.clear();
  clearPending_ = false;
  return true;
}

const PrefValue* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::Write(std::string_view key, std::optional<PrefValue> value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  const bool dirty = dirty_.contains(key);
  if (value) {
    // An unchanged value is already on disk or queued for it: no commit, no fsync.
    if (it != values_.end() && it->second == *value) return;
    if (it != values_.end())
      it->second = std::move(*value);
    else
      values_.emplace(std::string(key), std::move(*value));
  } else {
    // Deleting an absent key still reaches the file when nothing says it is gone there: the row
    // may be one we could not read.
    if (it == values_.end() && (dirty || clearPending_)) return;
    if (it != values_.end()) values_.erase(it);
  }
  if (!dirty) dirty_.emplace(key);
  if (!transaction_) SaveLocked();
}

std::int32_t KeyValueStore::GetInt(std::string_view key) const {
  return GetInt(key, 0);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  const PrefValue* value = Find(key);
  const std::int32_t* number = value ? std::get_if<std::int32_t>(value) : nullptr;
  return number ? *number : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  Write(key, PrefValue(value));
}

std::string KeyValueStore::GetString(std::string_view key) const {
  return GetString(key, {});
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const PrefValue* value = Find(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Write(key, PrefValue(std::string(value)));
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  Write(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_.clear();
  clearPending_ = true;
  if (!transaction_) SaveLocked();
}

bool KeyValueStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return persistent() && PendingCountLocked() > 0;
}

bool KeyValueStore::Flush() {
  std::lock_guard lock(mutex_);
  if (!persistent()) return true;
  if (!transaction_) SaveLocked();
  return PendingCountLocked() == 0;
}

bool KeyValueStore::readOnly() const {
  std::lock_guard lock(mutex_);
  // A failed save drops the connection; the file was read-only when it was last opened.
  return readOnly_;
}

size_t KeyValueStore::PendingCountLocked() const {
  return dirty_.size() + (clearPending_ ? 1 : 0);
}

void KeyValueStore::FailNextSavesForTesting(int count) {
  std::lock_guard lock(mutex_);
  injectedFailures_ = count;
}

KeyValueStore::Transaction KeyValueStore::BeginTransaction() {
  std::lock_guard lock(mutex_);
  if (transaction_) return Transaction(this, false);
  transaction_ = Snapshot{values_, dirty_, clearPending_};
  return Transaction(this, true);
}

bool KeyValueStore::EndTransaction(bool commit) {
  std::lock_guard lock(mutex_);
  if (!transaction_) return true;
  if (!commit) {
    values_ = std::move(transaction_->values);
    dirty_ = std::move(transaction_->dirty);
    clearPending_ = transaction_->clearPending;
  }
  transaction_.reset();
  return commit ? SaveLocked() : true;
}

KeyValueStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), owner_(other.owner_) {}

KeyValueStore::Transaction::~Transaction() {
  Rollback();
}

bool KeyValueStore::Transaction::Commit() {
  KeyValueStore* store = std::exchange(store_, nullptr);
  if (!store || !owner_) return true;
  return store->EndTransaction(true);
}

void KeyValueStore::Transaction::Rollback() {
  KeyValueStore* store = std::exchange(store_, nullptr);
  if (store && owner_) store->EndTransaction(false);
}

}  // namespace engine
