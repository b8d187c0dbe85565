/*
 * Wraps one prepared statement and remembers its latest failure as a code and a text. Binding,
 * stepping and resetting share `stepped_`, which marks a run in progress: the first step of a run
 * clears the old failure, and a later one refuses to go on after an error. A failed prepare leaves
 * a null handle, which the binds, step() and reset() pass over.
 */
#include "platform/sqlite/Statement.hpp"

#include <utility>

namespace platform::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      stepped_(other.stepped_),
      errorCode_(other.errorCode_),
      error_(std::move(other.error_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
    stepped_ = other.stepped_;
    errorCode_ = other.errorCode_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void Statement::fail(int code) {
  errorCode_ = code;
  // Copied at once, because the connection's message is overwritten by later calls on it.
  error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  // ok() tests only whether the text is empty, so a failure must never leave it so.
  if (error_.empty()) error_ = sqlite3_errstr(code);
}

void Statement::prepareForBind() {
  // This drops the old bindings too: after a step every parameter has to be bound again, not just
  // the changed one.
  if (stepped_) reset();
}

Statement& Statement::bind(int index, std::string_view text) {
  prepareForBind();
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  const char* data = text.data() ? text.data() : "";
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text need not live until the
  // step.
  if (stmt_) sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  prepareForBind();
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  prepareForBind();
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
  return *this;
}

Statement& Statement::bindNull(int index) {
  prepareForBind();
  if (stmt_) sqlite3_bind_null(stmt_, index);
  return *this;
}

bool Statement::step() {
  if (!stmt_) return false;
  if (!stepped_) {
    errorCode_ = SQLITE_OK;
    error_.clear();
  } else if (!ok()) {
    return false;  // SQLite would quietly retry a failed step: the write could land while reported failed
  }
  stepped_ = true;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail(rc);
  return false;
}

bool Statement::run() {
  while (step()) {
  }
  bool good = ok();
  // reset() leaves the recorded failure alone, so error() still explains a false result.
  reset();
  return good;
}

void Statement::reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  stepped_ = false;
}

int Statement::columnType(int column) const { return sqlite3_column_type(stmt_, column); }
std::int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::columnText(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The length is asked for after the text, as fetching the text may convert the value. Text with
  // embedded zeros stays whole, and NULL reads as "".
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace platform::sqlite
