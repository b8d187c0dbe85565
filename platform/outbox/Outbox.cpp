/*
 * Stores each event as a row in SQLite and tells the listeners about it within the same call, then
 * turns rows back into records on request. Payloads are written as JSON text by dumpJson() and
 * parsed again by readRecords(), which serves both records(), on the outbox's own connection, and
 * printOutbox(), on a separate connection opened for reading. A failed insert does not stop an
 * event from reaching the listeners; it only costs the entry its sequence number.
 */
#include "platform/outbox/Outbox.hpp"

#include "platform/files/JsonFile.hpp"
#include "platform/log/Log.hpp"

#include <algorithm>
#include <chrono>

namespace platform::outbox {
namespace {

// AUTOINCREMENT: sequence numbers keep growing across runs, never reused.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL, "
    "type TEXT NOT NULL, payload TEXT NOT NULL);";

constexpr const char* selectAllSql = "SELECT seq, time_ms, type, payload FROM outbox ORDER BY seq";

std::int64_t systemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Every record the statement selects, in order (a payload that cannot be read is kept as
// text); false with the reason when the reading stopped.
bool readRecords(sqlite::Statement& selectAll, std::vector<OutboxRecord>& result, std::string& error);

}  // namespace

std::string dumpJson(const nlohmann::json& value) {
  // Text from the game may hold broken UTF-8; replace it rather than fail the whole record.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The statements are prepared on db_, so db_ has to be built first. Members are built in the order
// the class declares them, so db_ must stay declared ahead of the statements.
Outbox::Outbox(const std::filesystem::path& file, Clock clock)
    : db_(sqlite::Database::open(file, schema, "SELECT seq, time_ms, type, payload FROM outbox LIMIT 0")),
      insert_(db_.prepare("INSERT INTO outbox(time_ms, type, payload) VALUES(?1, ?2, ?3) RETURNING seq")),
      selectAll_(db_.prepare(selectAllSql)),
      clock_(clock ? std::move(clock) : Clock(systemMs)) {}

bool Outbox::record(std::string type, nlohmann::json payload) {
  OutboxRecord entry{0, clock_(), std::move(type), std::move(payload)};
  insert_.bind(1, entry.timeMs).bind(2, entry.type).bind(3, dumpJson(entry.payload));
  // RETURNING makes the insert yield its new seq as a row, which is read here before run() tells
  // whether the write succeeded.
  if (insert_.step()) entry.sequence = insert_.columnInt(0);
  bool stored = insert_.run();
  if (!stored) {
    log::error("outbox: cannot record {}: {}", entry.type, insert_.error());
    entry.sequence = 0;
    ++failedWrites_;
  } else if (db_.writesLost()) {
    // In memory, or in a file removed since: not stored (said once).
    entry.sequence = 0;
    ++failedWrites_;
    stored = false;
  }
  // A listener may remove itself while being told.
  auto listeners = listeners_;
  // The loop runs over the copy: a listener added during the round first hears the next record,
  // and one removed during it may still hear this one. The entry carries the payload as given;
  // only the stored text has broken UTF-8 replaced.
  for (auto& [id, listener] : listeners) listener(entry);
  return stored;
}

int Outbox::addListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Outbox::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<OutboxRecord> Outbox::records() {
  std::vector<OutboxRecord> result;
  // When reading stops early, the records read up to then are still returned.
  std::string error;
  if (!readRecords(selectAll_, result, error)) log::error("outbox: cannot read: {}", error);
  return result;
}

namespace {

bool readRecords(sqlite::Statement& selectAll, std::vector<OutboxRecord>& result, std::string& error) {
  while (selectAll.step()) {
    OutboxRecord entry{selectAll.columnInt(0), selectAll.columnInt(1), selectAll.columnText(2), {}};
    std::string text = selectAll.columnText(3);
    // Belongs to this one payload and hides the parameter of the same name, so an unreadable
    // payload is not reported as a failed read.
    std::string error;
    auto payload = files::parseJson(text, error);
    if (payload) {
      entry.payload = std::move(*payload);
    } else {
      log::warning("outbox: record {} has an unreadable payload ({}); kept as text", entry.sequence, error);
      entry.payload = {{"payload_text", text}};
    }
    result.push_back(std::move(entry));
  }
  // step() gives false both at the end and on a failure, so ok() tells them apart. The outcome is
  // taken before reset() makes the statement ready for the next call.
  const bool ok = selectAll.ok();
  if (!ok) error = selectAll.error();
  selectAll.reset();
  return ok;
}

}  // namespace

void writeJsonLines(const std::vector<OutboxRecord>& records, std::ostream& out) {
  for (const auto& entry : records) out << dumpJson(toJson(entry)) << '\n';
}

bool printOutbox(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  std::error_code ec;
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "there is no data folder " + folder.string();
    return false;
  }
  // symlink_status() looks at the name itself, so a link whose target is gone does not count as a
  // missing file.
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return true;
  auto db = sqlite::Database::openForReading(file, selectAllSql, error);
  if (!db) return false;
  auto selectAll = db->prepare(selectAllSql);
  // Collected in full before printing, so a read that fails halfway prints nothing.
  std::vector<OutboxRecord> records;
  if (!readRecords(selectAll, records, error)) return false;
  writeJsonLines(records, out);
  return true;
}

}  // namespace platform::outbox
