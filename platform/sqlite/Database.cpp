#include "platform/sqlite/Database.hpp"

#include "platform/log/Log.hpp"
#include "platform/sqlite/WalHeader.hpp"

#include <ctime>
#include <utility>

namespace platform::sqlite {
namespace {

namespace fs = std::filesystem;

struct Failure {
  std::string reason;
  bool damaged = false;  // the file itself is bad, as opposed to locked, read-only or missing folder
};

bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

bool execAll(sqlite3* db, std::string_view sql, Failure& failure) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  failure = {message ? message : sqlite3_errstr(rc), isDamage(rc)};
  sqlite3_free(message);
  return false;
}

bool check(sqlite3* db, std::string_view probe, Failure& failure) {
  Statement integrity(db, "PRAGMA quick_check");
  if (integrity.step() && integrity.columnText(0) != "ok") {
    failure = {"integrity check: " + integrity.columnText(0), true};
    return false;
  }
  if (!integrity.ok()) {
    failure = {integrity.error(), isDamage(integrity.errorCode())};
    return false;
  }
  Statement test(db, probe);
  if (!test.run()) {
    failure = {test.error(), isDamage(test.errorCode())};
    return false;
  }
  return true;
}

// SQLite reads a name that begins with "file:" as a URI; a path is always meant as a path.
std::string literalPath(const fs::path& file) { return file.is_absolute() ? file.string() : "./" + file.string(); }

// Opens and checks one file; on failure closes it and says why.
sqlite3* tryOpen(const std::string& file, std::string_view schema, std::string_view probe, Failure& failure) {
  sqlite3* db = nullptr;
  // A link in place of the file would put the store wherever it points.
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    failure = {db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), false};
    sqlite3_close(db);
    return nullptr;
  }
  // Opening happens before play and may wait for someone reading the file with sqlite3; a write
  // during play waits only a few milliseconds for another program's lock, then fails and says so,
  // rather than stall the frame.
  sqlite3_busy_timeout(db, 2000);
  if (execAll(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", failure) && execAll(db, schema, failure) &&
      check(db, probe, failure)) {
    sqlite3_busy_timeout(db, Database::writeWaitMs);
    return db;
  }
  sqlite3_close(db);
  return nullptr;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// Renames a damaged file to "<file>.corrupt-<UTC time>", numbered when that is taken; returns
// the new path, or an empty one and why.
fs::path renameAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + utcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return target;
}

// Moves the file and its journal companions out of the way; returns the new main path.
fs::path moveAside(const fs::path& file, std::string& error) {
  const fs::path target = renameAside(file, error);
  if (target.empty()) return {};
  std::error_code ec;
  // A stale WAL must not be replayed into the fresh database; keep it beside the damaged file.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
  }
  return target;
}

// SQLite would drop a log with a damaged header unseen, and the writes it held with it: the log
// is kept beside the file for recovery, said once, and the store goes on from the file itself.
void setAsideDamagedLog(const fs::path& file) {
  const fs::path wal = file.string() + "-wal";
  if (!walHeaderDamaged(wal)) return;
  std::string error;
  const fs::path target = renameAside(wal, error);
  if (target.empty()) {
    log::error("{}: its write-ahead log is damaged and cannot be moved aside ({}); the writes it held are lost",
               file.string(), error);
    return;
  }
  std::error_code ec;
  fs::remove(file.string() + "-shm", ec);  // the index of the log that is gone
  log::error("{}: its write-ahead log is damaged; moved aside to {}: the writes it held are not in the store",
             file.string(), target.string());
}

}  // namespace

Database::Database(sqlite3* db, fs::path file, bool persistent)
    : db_(db), file_(std::move(file)), persistent_(persistent) {}

Database Database::open(const fs::path& file, std::string_view schema, std::string_view probe) {
  Failure failure;
  if (file == inMemory) return Database(tryOpen(inMemory, schema, probe, failure), file, false);
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  if (fs::is_symlink(file, ec)) {
    failure = {"it is a symbolic link, which is not followed", false};
  } else {
    setAsideDamagedLog(file);
    if (sqlite3* db = tryOpen(literalPath(file), schema, probe, failure)) return Database(db, file, true);
  }

  fs::path moved;
  if (failure.damaged && fs::exists(file, ec)) {
    std::string moveError;
    moved = moveAside(file, moveError);
    if (!moved.empty()) {
      log::error("{}: unreadable ({}); moved aside to {} and started afresh", file.string(), failure.reason,
                 moved.string());
      if (sqlite3* db = tryOpen(literalPath(file), schema, probe, failure)) {
        Database fresh(db, file, true);
        fresh.movedAside_ = moved;
        return fresh;
      }
    } else {
      failure.reason += "; cannot move it aside: " + moveError;
    }
  }
  log::error("{}: cannot be opened ({}); nothing will be kept after this run", file.string(), failure.reason);
  Failure ignored;
  Database temporary(tryOpen(inMemory, schema, probe, ignored), file, false);
  temporary.movedAside_ = moved;
  return temporary;
}

std::optional<Database> Database::openForReading(const fs::path& file, std::string_view probe, std::string& error) {
  if (walHeaderDamaged(file.string() + "-wal")) {
    error = "its write-ahead log is damaged; the writes it holds cannot be read";
    return std::nullopt;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(literalPath(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  Failure failure;
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  } else {
    sqlite3_busy_timeout(db, 2000);  // a writer's checkpoint is brief
    if (check(db, probe, failure)) return Database(db, file, true);
    error = failure.reason;
  }
  sqlite3_close(db);
  return std::nullopt;
}

bool Database::writesLost() {
  if (!persistent_) return file_ != inMemory;  // the open said why
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return false;
  if (!std::exchange(lostSaid_, true))
    log::error("{}: removed or moved away while the game runs; nothing written from now on is kept", file_.string());
  return true;
}

Database::~Database() { sqlite3_close(db_); }

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      movedAside_(std::move(other.movedAside_)),
      persistent_(other.persistent_),
      lostSaid_(other.lostSaid_) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
    file_ = std::move(other.file_);
    movedAside_ = std::move(other.movedAside_);
    persistent_ = other.persistent_;
    lostSaid_ = other.lostSaid_;
  }
  return *this;
}

}  // namespace platform::sqlite
