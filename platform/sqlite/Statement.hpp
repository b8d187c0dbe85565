#pragma once
// A prepared SQLite statement with bound parameters; outside text never becomes SQL.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::sqlite {

class Statement {
public:
  // On failure ok() is false and error() says why; stepping a failed statement does nothing.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQLite. Binding resets a statement that was stepped before.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bindNull(int index);

  // True while a row is available; false at the end or on an error (then ok() is false). A
  // failed statement stays failed until it is reset or bound again.
  bool step();
  // Steps to the end; false on an error. The statement is reset for the next use either way.
  bool run();
  void reset();

  int columnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL...
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

  // The last failure (of the prepare, or of the latest run) stays readable until the next step.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int errorCode() const { return errorCode_; }

private:
  void prepareForBind();
  void fail(int code);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool stepped_ = false;
  int errorCode_ = SQLITE_OK;
  std::string error_;
};

}  // namespace platform::sqlite
