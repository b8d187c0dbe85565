#pragma once
// The game's key-value preferences: ints, floats and strings in "prefs.sqlite" in the data
// folder (readable with sqlite3). Every write is its own committed transaction.
//
// Reads follow the usual convention: a missing key, or a key stored with another type, gives
// the caller's default. Failed writes are logged and reported as false; nothing throws.
#include "platform/sqlite/Database.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::prefs {

class PreferenceStore {
public:
  static constexpr const char* fileName = "prefs.sqlite";

  // Opens the store file (normally dataFolder / fileName); a damaged file is moved aside and
  // a fresh store begun, so this always yields a working store.
  explicit PreferenceStore(const std::filesystem::path& file);

  bool hasKey(std::string_view key);
  int getInt(std::string_view key, int defaultValue = 0);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  std::string getString(std::string_view key, std::string_view defaultValue = {});

  // For a value that must not be lost to a type mix-up: an int stored as text ("3") or as a
  // whole real (2.0) counts as that int. Foreign is anything else: other text, a fraction, a
  // blob, a number outside the int range.
  enum class WholeNumber { Missing, Read, Foreign };
  WholeNumber readWholeNumber(std::string_view key, int& value);

  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  bool deleteKey(std::string_view key);  // deleting a missing key is harmless
  // Renames the key in one step, replacing any value under `to`.
  bool moveKey(std::string_view from, std::string_view to);
  bool deleteAll();

  // False when the file could not be used and values last only for this run.
  bool persistent() const { return db_.persistent(); }
  // Writes that failed since the store was opened; in a store whose file could not be opened,
  // or was removed since, every write (it lasts for the run only).
  int failedWrites() const { return failedWrites_; }

private:
  // Steps the lookup of key; true when it holds a value of the SQLite storage class `type`.
  bool find(std::string_view key, int type);
  // Runs a write statement whose parameters are bound; logs a failure.
  bool commit(sqlite::Statement& statement, std::string_view key);

  sqlite::Database db_;
  sqlite::Statement select_;
  sqlite::Statement upsert_;
  sqlite::Statement remove_;
  sqlite::Statement rename_;
  sqlite::Statement removeAll_;
  int failedWrites_ = 0;
};

}  // namespace platform::prefs
