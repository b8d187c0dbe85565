#pragma once
// What a database file holds, read with SQLite alone: never through the game's classes, which
// would move a damaged file aside and so hide the damage. Header-only.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct SqliteRead {
  std::string integrity;  // "ok" for a sound file, else what is wrong
  std::vector<std::vector<std::string>> rows;
};

inline SqliteRead readSqlite(const std::filesystem::path& file, const char* sql) {
  SqliteRead result;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result.integrity = "cannot open: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return result;
  }
  auto each = [&](const char* text, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &st, nullptr) != SQLITE_OK) {
      result.integrity = sqlite3_errmsg(db);
      return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> values;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        values.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      row(values);
    }
    sqlite3_finalize(st);
  };
  each("PRAGMA integrity_check", [&](const auto& v) { result.integrity += v[0]; });
  if (result.integrity == "ok") each(sql, [&](const auto& v) { result.rows.push_back(v); });
  sqlite3_close(db);
  return result;
}

// Files a killed run must never leave: a store moved aside as damaged. A kill that lands before
// the program made its data folder leaves no folder, and so nothing moved aside.
inline std::vector<std::string> movedAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  if (!std::filesystem::exists(folder)) return found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) found.push_back(name);
  }
  return found;
}

}  // namespace test
