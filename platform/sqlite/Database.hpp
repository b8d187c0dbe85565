#pragma once
// A SQLite database file kept by the game (preferences, outbox): WAL journal, full sync, and
// each write its own transaction, so an acknowledged write survives a crash.
//
// A file that cannot be read as our database is never fatal: it is moved aside as
// "<file>.corrupt-<UTC time>" with one error line and a fresh database is begun. A log whose
// header is damaged is moved aside the same way, and the file goes on without it. When not even
// that works (an unwritable folder), the database lives in memory for the run and says so.
#include "platform/sqlite/Statement.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sqlite {

class Database {
public:
  // Opened as `file`, a database that lives for the run only, asked for on purpose (no error).
  static constexpr const char* inMemory = ":memory:";
  // How long a write waits for a lock held by another program before it fails.
  static constexpr int writeWaitMs = 4;

  // `schema` creates the tables when missing; `probe` is a query that must prepare and run
  // on a sound database of ours (it catches a foreign file with the same name).
  static Database open(const std::filesystem::path& file, std::string_view schema, std::string_view probe);
  // Opens the file for reading only: nothing is created, moved or changed, a link is not
  // followed. Nullopt with the reason in `error` when the file is missing, locked, damaged
  // (or its log is) or fails `probe`.
  static std::optional<Database> openForReading(const std::filesystem::path& file, std::string_view probe, std::string& error);

  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Statement prepare(std::string_view sql) const { return Statement(db_, sql); }
  bool persistent() const { return persistent_; }
  // True when writes no longer reach the file asked for: it could not be opened (the database
  // lives in memory), or it was removed or moved away since (they go to a file nobody will
  // find). Said once, the first time it is seen. Asked after each write.
  bool writesLost();
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved to during open (empty when nothing was moved).
  const std::filesystem::path& movedAside() const { return movedAside_; }

private:
  Database(sqlite3* db, std::filesystem::path file, bool persistent);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  bool persistent_ = false;
  bool lostSaid_ = false;
};

}  // namespace platform::sqlite
