/*
 * Exercises a store of typed values under text keys in a SQLite file, often by writing through one
 * store and reading through a later one. A damaged file is moved aside and a fresh one started;
 * where no file can be used, the store holds its values for the run and persistent() is false. A
 * setter can thus return true for a value that was not saved, and failedWrites() counts the writes
 * that did not reach the file.
 */
#include "platform/log/CaptureSink.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace {

using platform::prefs::PreferenceStore;
namespace fs = std::filesystem;

struct PrefsTest : ::testing::Test {
  test::TempDir dir;
  fs::path file = dir.path() / PreferenceStore::fileName;
};

// Finds moved database files by the start of their name. A log set aside is named
// prefs.sqlite-wal.corrupt-, so it is not counted here.
std::vector<fs::path> movedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
  return found;
}

// A relative folder named like a URI ("file:...", from --data) is still that folder.
TEST_F(PrefsTest, ARelativePathThatLooksLikeAUriIsThatPath) {
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. It is put back before the result is checked,
  // so that later tests do not start in a temporary folder that is gone.
  fs::current_path(dir.path());
  fs::create_directory("file:saves");
  {
    // SQLite can read a name that starts with "file:" as a URI, which would put the store
    // elsewhere or keep it from opening.
    PreferenceStore store(fs::path("file:saves") / PreferenceStore::fileName);
    EXPECT_TRUE(store.persistent());
    store.setInt("LEVEL_INDEX", 3);
  }
  const bool there = fs::exists(dir.path() / "file:saves" / PreferenceStore::fileName);
  fs::current_path(before);
  EXPECT_TRUE(there);
}

// A link in place of the store, dangling or not, would put the progress outside the data folder.
TEST_F(PrefsTest, AStoreThatIsASymbolicLinkIsNotFollowed) {
  for (const char* target : {"elsewhere/prefs.sqlite", "real.sqlite"}) {
    fs::remove(file);
    fs::create_symlink(dir.path() / target, file);
    // The second target exists but is empty, so data written through the link would change its
    // size from 0.
    if (std::string(target) == "real.sqlite") std::ofstream(dir.path() / target) << "";
    PreferenceStore store(file);
    EXPECT_FALSE(store.persistent()) << target;
    EXPECT_TRUE(store.setInt("LEVEL_INDEX", 3));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
    if (std::string(target) == "real.sqlite") {
      EXPECT_EQ(fs::file_size(dir.path() / target), 0u);
    }
  }
}

TEST_F(PrefsTest, KeepsEveryTypeAcrossCloseAndReopen) {
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.setInt("LEVEL_INDEX", 7));
    EXPECT_TRUE(store.setInt("MIN", std::numeric_limits<int>::min()));
    EXPECT_TRUE(store.setFloat("VOLUME", 0.1f));
    EXPECT_TRUE(store.setFloat("HUGE", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(store.setString("FACEBOOK_USER_NAME", "Zoë 'quoted'; DROP TABLE prefs;--"));
    EXPECT_TRUE(store.setString("EMPTY", ""));
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.getInt("LEVEL_INDEX"), 7);
  EXPECT_EQ(store.getInt("MIN"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.getFloat("VOLUME"), 0.1f);  // exact: a float survives the double column
  EXPECT_EQ(store.getFloat("HUGE"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getString("FACEBOOK_USER_NAME"), "Zoë 'quoted'; DROP TABLE prefs;--");
  EXPECT_TRUE(store.hasKey("EMPTY"));
  EXPECT_EQ(store.getString("EMPTY", "default"), "");
}

TEST_F(PrefsTest, OverwritingChangesTheTypeAndTheValue) {
  PreferenceStore store(file);
  store.setInt("K", 1);
  store.setString("K", "now text");
  // The key now holds text, so the old 1 must be gone and the caller's default comes back.
  EXPECT_EQ(store.getInt("K", -1), -1);
  EXPECT_EQ(store.getString("K"), "now text");
}

TEST_F(PrefsTest, ReadsOfAnotherTypeOrAMissingKeyGiveTheDefault) {
  PreferenceStore store(file);
  store.setInt("I", 3);
  store.setFloat("F", 2.5f);
  store.setString("S", "12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Nothing is converted: the int 3 is not read as 3.0, nor the text "12" as 12. The defaults
  // differ from the stored values, so a case cannot pass by chance.
  const Case cases[] = {
      {"I", 3, -1.0f, "dflt"},
      {"F", -1, 2.5f, "dflt"},
      {"S", -1, -1.0f, "12"},
      {"missing", -1, -1.0f, "dflt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
    EXPECT_EQ(store.getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(store.getString(c.key, "dflt"), c.asString);
  }
}

TEST_F(PrefsTest, HasAndDeleteAndDeleteAll) {
  PreferenceStore store(file);
  EXPECT_FALSE(store.hasKey("A"));
  store.setInt("A", 1);
  store.setFloat("B", 1);
  store.setString("C", "c");
  EXPECT_TRUE(store.hasKey("A"));
  EXPECT_TRUE(store.deleteKey("A"));
  EXPECT_FALSE(store.hasKey("A"));
  EXPECT_TRUE(store.deleteKey("never there"));
  EXPECT_TRUE(store.deleteAll());
  EXPECT_FALSE(store.hasKey("B"));
  EXPECT_FALSE(store.hasKey("C"));
  PreferenceStore reopened(file);
  EXPECT_FALSE(reopened.hasKey("B"));
}

TEST_F(PrefsTest, RefusesNotANumberInsteadOfLosingTheKey) {
  platform::log::ScopedCapture log;
  PreferenceStore store(file);
  store.setFloat("F", 1.5f);
  // SQLite stores not a number as NULL, which could not be read back as a float; the write is
  // refused and 1.5 stays.
  EXPECT_FALSE(store.setFloat("F", std::nanf("")));
  EXPECT_EQ(store.getFloat("F"), 1.5f);
  EXPECT_TRUE(log->contains("not a number"));
}

TEST_F(PrefsTest, IsAWalDatabaseThatSqliteCanRead) {
  { PreferenceStore(file).setInt("LEVEL_INDEX", 4); }
  // The store above is a temporary, closed at the end of its statement, so this plain connection
  // reads a finished file without going through PreferenceStore.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  // A build of SQLite without WAL (the browser's) keeps the rollback journal.
  const char* expected = sqlite3_compileoption_used("OMIT_WAL") ? "delete" : "wal";
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), expected);
  sqlite3_finalize(mode);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'LEVEL_INDEX'", -1, &row, nullptr);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(row, 0), 4);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

TEST_F(PrefsTest, DamagedOrForeignFilesAreMovedAsideWithOneErrorAndAFreshStoreStarts) {
  auto garbage = [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x5a'); };
  // A sound database whose prefs table has other columns: SQLite opens it without complaint, so
  // the trouble shows only once the table is used or inspected.
  auto foreign = [](const fs::path& f) {
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  auto truncatedStore = [](const fs::path& f) {
    {
      // 200 values of 100 characters make some 20000 bytes, spread over several pages. The store
      // closes before the cut, so that the rows are in the file itself and not still in the log.
      PreferenceStore store(f);
      for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Keeps the first 4096 bytes and 100 more: with pages of 4096 bytes the header stays sound
    // while later pages are gone.
    fs::resize_file(f, 4096 + 100);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {{"garbage", garbage}, {"prefs table of another shape", foreign}, {"truncated", truncatedStore}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    fs::path f = folder.path() / PreferenceStore::fileName;
    c.damage(f);
    platform::log::ScopedCapture log;
    PreferenceStore store(f);
    EXPECT_EQ(log->count(platform::log::Level::Error), 1);
    EXPECT_TRUE(log->contains("moved aside"));
    ASSERT_EQ(movedAside(folder.path()).size(), 1u);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.setInt("LEVEL_INDEX", 2));
    EXPECT_EQ(PreferenceStore(f).getInt("LEVEL_INDEX"), 2);
  }
}

// A store as a kill leaves it: 3 in the file itself, then 4 written to its log only.
void killedWithAWriteInTheLog(const fs::path& file, const fs::path& copy) {
  { PreferenceStore(file).setInt("LEVEL_INDEX", 3); }
  // The first store has closed and so folded its log into the file. This one stays open through
  // the copying, as closing it would move the 4 into the file too. The "-shm" index is not copied:
  // SQLite rebuilds it from the log.
  PreferenceStore open(file);
  open.setInt("LEVEL_INDEX", 4);
  for (const char* suffix : {"", "-wal"}) fs::copy_file(file.string() + suffix, copy.string() + suffix);
}

// SQLite drops a log whose header is damaged without a word, and the writes in it with it. The
// store says so once, keeps the log for recovery and goes on from what the file holds.
TEST_F(PrefsTest, ALogWithADamagedHeaderIsSaidAndKeptAside) {
  if (sqlite3_compileoption_used("OMIT_WAL")) GTEST_SKIP() << "this SQLite (the browser's) keeps no write-ahead log";
  struct Case {
    const char* name;
    std::size_t at;  // the header byte spoiled (none: past the header)
    int reads;
  } cases[] = {{"a sound log", 64, 4}, {"a broken checksum", 17, 3}, {"no magic number", 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    const fs::path killed = folder.path() / PreferenceStore::fileName;
    killedWithAWriteInTheLog(dir.path() / c.name, killed);
    // The header of a write-ahead log is 32 bytes long. Offset 1 lies in the magic number and 17
    // in a salt that the header's checksum covers; 64 leaves the file untouched.
    if (c.at < 32) {
      std::fstream wal(killed.string() + "-wal", std::ios::binary | std::ios::in | std::ios::out);
      wal.seekg(static_cast<std::streamoff>(c.at));
      const char byte = static_cast<char>(wal.get() ^ 0xff);
      // Reading moved the position on by one, and a file stream needs a seek between reading and
      // writing.
      wal.seekp(static_cast<std::streamoff>(c.at));
      wal.put(byte);
    }
    platform::log::ScopedCapture log;
    PreferenceStore store(killed);
    EXPECT_EQ(store.getInt("LEVEL_INDEX"), c.reads);
    const bool damaged = c.reads == 3;
    EXPECT_EQ(log->count(platform::log::Level::Error), damaged ? 1 : 0);
    EXPECT_EQ(log->contains("its write-ahead log is damaged; moved aside to " + killed.string() + "-wal.corrupt-"), damaged);
    int keptAside = 0;
    for (auto& entry : fs::directory_iterator(folder.path())) keptAside += entry.path().string().find("-wal.corrupt-") != std::string::npos;
    EXPECT_EQ(keptAside, damaged ? 1 : 0);
    EXPECT_TRUE(store.setInt("LEVEL_INDEX", 5));
    EXPECT_EQ(PreferenceStore(killed).getInt("LEVEL_INDEX"), 5);
  }
}

// A store removed while the game runs (a cleaning tool, the player's own rm) would take every
// later write into a file nobody can find: each one counts as failed, said once.
TEST_F(PrefsTest, WritesAfterTheFileWasRemovedCountAsFailed) {
  PreferenceStore store(file);
  EXPECT_TRUE(store.setInt("LEVEL_INDEX", 1));
  EXPECT_EQ(store.failedWrites(), 0);
  fs::remove(file);
  platform::log::ScopedCapture log;
  store.setInt("LEVEL_INDEX", 2);
  store.setInt("LEVEL_INDEX", 3);
  EXPECT_EQ(store.failedWrites(), 2);
  // Where the file system still takes writes into the removed file (Linux), the store says so
  // once; where it refuses them (the browser's), each write says that it failed.
  const int said = log->count(platform::log::Level::Error);
  if (log->contains("removed or moved away while the game runs"))
    EXPECT_EQ(said, 1);
  else
    EXPECT_EQ(said, 2);
}

TEST_F(PrefsTest, AnUnusableFolderStillGivesAWorkingStoreForTheRun) {
  // A plain file cannot hold children, so neither the folder nor a store in it can be made,
  // whatever the user's rights.
  dir.write("blocker", "a file where the folder should be");
  platform::log::ScopedCapture log;
  PreferenceStore store(dir.path() / "blocker" / PreferenceStore::fileName);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(log->contains("nothing will be kept"));
  EXPECT_TRUE(store.setInt("LEVEL_INDEX", 1));
  EXPECT_EQ(store.getInt("LEVEL_INDEX"), 1);
  EXPECT_EQ(store.failedWrites(), 1);  // held for the run, but not saved
}

}  // namespace
