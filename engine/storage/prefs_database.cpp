#include "engine/storage/prefs_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// A rollback journal left beside a damaged file would be replayed into the fresh one, so it goes
// with the file too.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool IsDamageCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The message, the code and, for I/O trouble, what the system said (a full disk shows as EFBIG
// or ENOSPC only there).
std::string ErrorText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  text += " (code " + std::to_string(code);
  int systemError = db ? sqlite3_system_errno(db) : 0;
  if (systemError != 0 && ((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL ||
                           (code & 0xff) == SQLITE_CANTOPEN))
    text += std::string(", ") + std::strerror(systemError);
  return text + ")";
}

// Runs a statement that returns at most one interesting row and hands its first column back.
int QueryText(sqlite3* db, const char* sql, std::string* firstColumn) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    if (firstColumn) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string KeyOf(sqlite3_stmt* statement) {
  const unsigned char* text = sqlite3_column_text(statement, 0);
  int bytes = sqlite3_column_bytes(statement, 0);
  return text ? std::string(reinterpret_cast<const char*>(text), size_t(bytes)) : std::string();
}

// The table we create is prefs(key TEXT PRIMARY KEY, value). An existing one must have that
// shape; anything else means the file is not ours. Empty `detail` means the layout is fine.
int CheckLayout(sqlite3* db, bool* hasTable, std::string* detail) {
  *hasTable = false;
  sqlite3_stmt* statement = nullptr;
  int rc =
      sqlite3_prepare_v2(db, "SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                         -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::string> others;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string name = KeyOf(statement);
    const unsigned char* type = sqlite3_column_text(statement, 1);
    bool isTable = type && std::strcmp(reinterpret_cast<const char*>(type), "table") == 0;
    if (name == "prefs" && isTable)
      *hasTable = true;
    else if (name != "prefs" || !isTable)
      others.push_back(name);
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return rc;
  if (!*hasTable) {
    if (!others.empty()) *detail = "it holds other tables (" + others.front() + "), not prefs";
    return SQLITE_OK;
  }

  rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1,
                          &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool keyOk = false, valueOk = false;
  int columns = 0;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    ++columns;
    std::string name = KeyOf(statement);
    const unsigned char* type = sqlite3_column_text(statement, 1);
    int pk = sqlite3_column_int(statement, 2);
    if (name == "key")
      keyOk = pk == 1 && type && sqlite3_stricmp(reinterpret_cast<const char*>(type), "TEXT") == 0;
    else if (name == "value")
      valueOk = pk == 0;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return rc;
  if (!keyOk || !valueOk || columns != 2)
    *detail = "its prefs table does not have the columns key TEXT PRIMARY KEY, value";
  return SQLITE_OK;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Checks that the open file is ours and intact and reads every row into `result`, changing
// nothing. Returns SQLITE_OK, an SQLite error code, or SQLITE_OK with `problem` set when the file
// is a database but not a prefs store.
int InspectAndRead(sqlite3* db, PrefsDatabase::OpenResult& result, bool* hasTable,
                   std::string* problem) {
  // The first statement reads the header, so a file that is not a database shows up here.
  int rc = CheckLayout(db, hasTable, problem);
  if (rc != SQLITE_OK || !problem->empty()) return rc;

  // Corruption inside the pages would otherwise surface only at some later write; the file is
  // small, so checking it all at start is cheap.
  std::string check;
  rc = QueryText(db, "PRAGMA quick_check(1)", &check);
  if (rc != SQLITE_OK) return rc;
  if (check != "ok") {
    *problem = "integrity check failed: " + check;
    return SQLITE_OK;
  }
  if (!*hasTable) return SQLITE_OK;

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (sqlite3_column_type(select, 0) == SQLITE_NULL) {
      result.skipped.push_back("a row without a key");
      continue;
    }
    std::string key = KeyOf(select);
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
          result.skipped.push_back("key '" + key + "' holds " + std::to_string(value) +
                                   ", outside the 32-bit range");
        } else {
          result.rows.emplace_back(std::move(key), static_cast<std::int32_t>(value));
        }
        break;
      }
      case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(select, 1);
        int bytes = sqlite3_column_bytes(select, 1);
        result.rows.emplace_back(std::move(key),
                                 std::string(reinterpret_cast<const char*>(text), size_t(bytes)));
        break;
      }
      default:
        result.skipped.push_back("key '" + key + "' holds neither an integer nor text");
        break;
    }
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file: URI for `path`; the characters URIs give a meaning to are escaped.
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
  OpenResult result;
  auto fail = [&](OpenStatus status, std::string detail) {
    result.status = status;
    result.detail = std::move(detail);
    result.db.reset();
    result.rows.clear();
    return std::move(result);
  };

  struct stat info {};
  bool readOnly = false;
  if (::stat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return fail(OpenStatus::kDamaged, "it is not a regular file");
    // Permissions are the player's to fix, not damage: the file is left exactly where it is.
    if (::access(file.c_str(), R_OK) != 0)
      return fail(OpenStatus::kUnavailable,
                  std::string("it cannot be read: ") + std::strerror(errno));
    std::filesystem::path folder = file.parent_path();
    readOnly = ::access(file.c_str(), W_OK) != 0 ||
               ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
  }
  if (readOnly) {
    // A normal connection would create the WAL index with the file's read-only permission, and
    // that index would refuse writes even after the permission is fixed. A file without a log is
    // complete on its own, so read it as immutable: no locks, no index, nothing created.
    struct stat log {};
    if (::stat((file.string() + "-wal").c_str(), &log) == 0 && log.st_size > 0)
      return fail(OpenStatus::kUnavailable, "it is read-only and its log is not yet folded in");
  }

  sqlite3* raw = nullptr;
  int rc =
      readOnly
          ? sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
          : sqlite3_open_v2(file.c_str(), &raw,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
  if (rc != SQLITE_OK) {
    std::string detail = ErrorText(raw, rc);
    sqlite3_close(raw);
    return fail(IsDamageCode(rc) ? OpenStatus::kDamaged : OpenStatus::kUnavailable, detail);
  }
  result.db.reset(new PrefsDatabase(raw, file));
  result.db->readOnly_ = result.readOnly = readOnly;
  sqlite3_extended_result_codes(raw, 1);
  // Another copy of the game may hold the write lock for one commit; wait that long, not more.
  sqlite3_busy_timeout(raw, 250);

  auto sqlFail = [&](int code) {
    std::string detail = ErrorText(raw, code);
    return fail(IsDamageCode(code) ? OpenStatus::kDamaged : OpenStatus::kUnavailable, detail);
  };

  // Until the file is known to be ours nothing may change it: a damaged file is kept exactly as
  // it was found. Closing would otherwise checkpoint its log into it and delete the log.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  bool hasTable = false;
  std::string problem;
  rc = InspectAndRead(raw, result, &hasTable, &problem);
  if (rc != SQLITE_OK) return sqlFail(rc);
  if (!problem.empty()) return fail(OpenStatus::kDamaged, problem);
  if (readOnly) {
    if (!hasTable) return fail(OpenStatus::kUnavailable, "it is read-only and empty");
    result.status = OpenStatus::kOk;
    return result;  // saves fail in Apply and are retried by the store
  }

  // The file is ours: from here on it may be changed.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::string mode;
  rc = QueryText(raw, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return sqlFail(rc);
  // Some file systems cannot share the WAL index; the rollback journal is slower but just as safe.
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0)
    Log("prefs: " + file.string() + " cannot use WAL mode here; using journal mode " + mode);
  // WAL appends each commit to the log with write(); once that returns, the data belongs to the
  // kernel and survives the process being killed, so synchronous=NORMAL would already keep every
  // acknowledged write through a crash of the game. It could still lose the last commits when
  // the device loses power before the next checkpoint. FULL adds one fsync of the log per commit
  // so a saved value also survives a power cut (a phone running flat is when the player's last
  // level must not vanish). Many writes in a row belong in one transaction, one fsync in all.
  rc = QueryText(raw, "PRAGMA synchronous=FULL", nullptr);
  if (rc != SQLITE_OK) return sqlFail(rc);
  if (!hasTable) {
    rc = QueryText(raw, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr);
    if (rc != SQLITE_OK) return sqlFail(rc);
  }

  PrefsDatabase& db = *result.db;
  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {
      {"BEGIN IMMEDIATE", &db.begin_},
      {"COMMIT", &db.commit_},
      {"ROLLBACK", &db.rollback_},
      {"INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
       &db.upsertValue_},
      {"DELETE FROM prefs WHERE key = ?1", &db.deleteKey_},
      {"DELETE FROM prefs", &db.deleteAll_},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(raw, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) return sqlFail(rc);
  }

  if (::stat(file.c_str(), &info) != 0)
    return fail(OpenStatus::kUnavailable,
                std::string("the file vanished while opening: ") + std::strerror(errno));
  db.device_ = info.st_dev;
  db.inode_ = info.st_ino;
  result.status = OpenStatus::kOk;
  return result;
}

std::optional<std::filesystem::path> PrefsDatabase::MoveAside(const std::filesystem::path& file,
                                                              std::string* error) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
    aside = base + "-" + std::to_string(n);

  // The log goes first: a log left behind would be replayed into the fresh file.
  std::vector<std::pair<std::string, std::string>> moved;
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
      ::rename(it->second.c_str(), it->first.c_str());
  };
  for (const char* suffix : kSidecars) {
    std::string from = file.string() + suffix;
    std::string to = aside + suffix;
    if (!Exists(from)) continue;
    if (::rename(from.c_str(), to.c_str()) != 0) {
      if (error) *error = "cannot rename " + from + ": " + std::strerror(errno);
      undo();
      return std::nullopt;
    }
    moved.emplace_back(from, to);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    if (error) *error = "cannot rename " + file.string() + ": " + std::strerror(errno);
    undo();
    return std::nullopt;
  }
  return std::filesystem::path(aside);
}

PrefsDatabase::~PrefsDatabase() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsertValue_, deleteKey_, deleteAll_})
    sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool PrefsDatabase::Run(sqlite3_stmt* statement, std::string* error) {
  int rc = sqlite3_step(statement);
  // Read the message before reset, which may replace it.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW && error) *error = ErrorText(db_, rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PrefsDatabase::Apply(bool clearFirst, const std::vector<Change>& changes, std::string* error) {
  if (readOnly_) {
    if (error) *error = "the file or its folder is read-only";
    return false;
  }
  if (!Run(begin_, error)) return false;
  bool ok = !clearFirst || Run(deleteAll_, error);
  for (size_t i = 0; ok && i < changes.size(); ++i) {
    const Change& change = changes[i];
    sqlite3_stmt* statement = change.value ? upsertValue_ : deleteKey_;
    // Keys and values are always bound, never spliced into the SQL text.
    sqlite3_bind_text(statement, 1, change.key.data(), int(change.key.size()), SQLITE_STATIC);
    if (change.value) {
      if (const auto* number = std::get_if<std::int32_t>(change.value)) {
        sqlite3_bind_int(statement, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*change.value);
        sqlite3_bind_text(statement, 2, text.data(), int(text.size()), SQLITE_STATIC);
      }
    }
    ok = Run(statement, error);
  }
  if (ok) ok = Run(commit_, error);
  if (!ok && !sqlite3_get_autocommit(db_)) Run(rollback_, nullptr);
  return ok;
}

bool PrefsDatabase::StillAtPath() const {
  if (readOnly_) return true;  // never written through; nothing to lose
  struct stat info {};
  return ::stat(file_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

}  // namespace engine
