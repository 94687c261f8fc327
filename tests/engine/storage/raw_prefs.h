#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace engine::testing {

// What another reader of prefs.sqlite3 sees right now: key -> "<sqlite type>:<value>".
// Reads through its own connection, so it shows only what was committed.
inline std::map<std::string, std::string> ReadRawPrefs(const std::filesystem::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    rows["<error>"] = "cannot open";
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &statement,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(statement, column);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               size_t(sqlite3_column_bytes(statement, column)))
                 : std::string();
      };
      rows[text(0)] = text(1) + ":" + text(2);
    }
  } else {
    rows["<error>"] = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Runs SQL on the file through a separate connection (to build fixtures); returns the error text.
inline std::string ExecRaw(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  } else {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      error = message ? message : "error";
    sqlite3_free(message);
  }
  sqlite3_close(db);
  return error;
}

}  // namespace engine::testing
