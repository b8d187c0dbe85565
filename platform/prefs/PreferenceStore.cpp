/*
 * Keeps preferences as rows of key and value, and uses the storage class SQLite reports for a
 * value to decide whether a getter may return it. Each getter goes through find(), which leaves
 * the shared select_ statement on the row, then copies the value out and resets the statement.
 * Each setter, delete or move binds its own parameters and ends in commit(), which logs and counts
 * failures. Since the statements are shared between calls, a lookup must be finished before the
 * next one begins.
 */
#include "platform/prefs/PreferenceStore.hpp"

#include "platform/log/Log.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::prefs {
namespace {

// The value column has no declared type, so each value keeps the storage class it was
// written with (INTEGER, REAL, TEXT): that class is the preference's type.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

}  // namespace

// db_ is declared ahead of the statements in the class and so is built before them, which they
// need because they are prepared on it.
PreferenceStore::PreferenceStore(const std::filesystem::path& file)
    : db_(sqlite::Database::open(file, schema, "SELECT key, value FROM prefs LIMIT 0")),
      select_(db_.prepare("SELECT value FROM prefs WHERE key = ?1")),
      upsert_(db_.prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value")),
      remove_(db_.prepare("DELETE FROM prefs WHERE key = ?1")),
      rename_(db_.prepare("UPDATE OR REPLACE prefs SET key = ?2 WHERE key = ?1")),
      removeAll_(db_.prepare("DELETE FROM prefs")) {}

// SQLITE_NULL stands for any type here, which is free for that use because the column is NOT NULL.
// After true, select_ is still on the row, so the caller reads the column first and then resets. A
// failed read is logged and gives false, so to the caller it looks like a missing key.
bool PreferenceStore::find(std::string_view key, int type) {
  select_.bind(1, key);
  bool found = select_.step() && (type == SQLITE_NULL || select_.columnType(0) == type);
  if (!select_.ok()) log::error("preferences: cannot read \"{}\": {}", key, select_.error());
  return found;
}

bool PreferenceStore::hasKey(std::string_view key) {
  bool found = find(key, SQLITE_NULL);
  select_.reset();
  return found;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) {
  int result = defaultValue;
  if (find(key, SQLITE_INTEGER)) {
    std::int64_t stored = select_.columnInt(0);
    // Only a hand-edited file can hold a wider integer; it does not fit, so it is not ours.
    if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max())
      result = static_cast<int>(stored);
  }
  select_.reset();
  return result;
}

// Sets `value` only when the result is Read; otherwise the caller's number stays as it was. An
// integer of 3000000000 is Foreign, because it is past the int range.
PreferenceStore::WholeNumber PreferenceStore::readWholeNumber(std::string_view key, int& value) {
  WholeNumber result = WholeNumber::Missing;
  if (find(key, SQLITE_NULL)) {
    std::optional<std::int64_t> whole;
    switch (select_.columnType(0)) {
      case SQLITE_INTEGER: whole = select_.columnInt(0); break;
      case SQLITE_FLOAT: {
        const double real = select_.columnDouble(0);
        // The limit of 1e18 lies within the 64-bit range, so the cast is well defined; the int
        // range is checked further down. 2.0 becomes 2, while 2.5 differs from its truncated value
        // and stays unread.
        if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 1e18) whole = static_cast<std::int64_t>(real);
        break;
      }
      case SQLITE_TEXT: {
        const std::string text = select_.columnText(0);
        std::int64_t parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be the number: "3" is read, but "3x" stops before the end and " 3"
        // fails at once, as from_chars skips no white space.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) whole = parsed;
        break;
      }
      default: break;
    }
    const bool fits = whole && *whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max();
    if (fits) value = static_cast<int>(*whole);
    result = fits ? WholeNumber::Read : WholeNumber::Foreign;
  }
  select_.reset();
  return result;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) {
  // The stored class must be REAL, so a key written by setInt gives the default here.
  float result = find(key, SQLITE_FLOAT) ? static_cast<float>(select_.columnDouble(0)) : defaultValue;
  select_.reset();
  return result;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) {
  std::string result = find(key, SQLITE_TEXT) ? select_.columnText(0) : std::string(defaultValue);
  select_.reset();
  return result;
}

bool PreferenceStore::commit(sqlite::Statement& statement, std::string_view key) {
  if (statement.run()) {
    // A write that succeeds but will not last still returns true, since the value can be read back
    // during this run; only the count shows it.
    if (db_.writesLost()) ++failedWrites_;  // said once; the value still lives for the run
    return true;
  }
  log::error("preferences: cannot write \"{}\": {}", key, statement.error());
  ++failedWrites_;
  return false;
}

bool PreferenceStore::setInt(std::string_view key, int value) {
  upsert_.bind(1, key).bind(2, static_cast<std::int64_t>(value));
  return commit(upsert_, key);
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
  // SQLite turns NaN into NULL, which would read back as a missing key.
  if (std::isnan(value)) {
    log::error("preferences: \"{}\" not written: the value is not a number", key);
    return false;
  }
  // Bound as a double, so even 2.0f is stored as REAL and getFloat finds it again.
  upsert_.bind(1, key).bind(2, static_cast<double>(value));
  return commit(upsert_, key);
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
  upsert_.bind(1, key).bind(2, value);
  return commit(upsert_, key);
}

bool PreferenceStore::deleteKey(std::string_view key) {
  remove_.bind(1, key);
  return commit(remove_, key);
}

// When `from` does not exist the update matches no row: `to` keeps its value and the call still
// succeeds.
bool PreferenceStore::moveKey(std::string_view from, std::string_view to) {
  rename_.bind(1, from).bind(2, to);
  return commit(rename_, from);
}

// The "*" only fills the key's place in the error line.
bool PreferenceStore::deleteAll() { return commit(removeAll_, "*"); }

}  // namespace platform::prefs
