#include "platform/sqlite/Statement.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

using platform::sqlite::Statement;

struct Connection {
  sqlite3* db = nullptr;
  explicit Connection(const std::string& file) { sqlite3_open(file.c_str(), &db); }
  ~Connection() { sqlite3_close(db); }
  void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  std::int64_t rows() {
    Statement count(db, "SELECT count(*) FROM t");
    return count.step() ? count.columnInt(0) : -1;
  }
};

// While another program holds the write lock the insert fails. Stepping it again must not let
// SQLite quietly retry it: the row would be stored while the caller was told it was not.
TEST(StatementTest, AFailedStepStaysFailedUntilReset) {
  test::TempDir dir;
  const std::string file = (dir.path() / "t.sqlite").string();
  Connection game(file), other(file);
  game.exec("CREATE TABLE t(x)");
  other.exec("BEGIN IMMEDIATE");

  Statement insert(game.db, "INSERT INTO t VALUES(1)");
  EXPECT_FALSE(insert.step());
  EXPECT_EQ(insert.errorCode() & 0xff, SQLITE_BUSY);
  other.exec("COMMIT");
  EXPECT_FALSE(insert.step());
  EXPECT_FALSE(insert.ok());
  EXPECT_EQ(game.rows(), 0);

  insert.reset();
  EXPECT_TRUE(insert.run());
  EXPECT_EQ(game.rows(), 1);
}

}  // namespace
