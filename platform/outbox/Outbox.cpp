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

std::int64_t systemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string dumpJson(const nlohmann::json& value) {
  // Text from the game may hold broken UTF-8; replace it rather than fail the whole record.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Outbox::Outbox(const std::filesystem::path& file, Clock clock)
    : db_(sqlite::Database::open(file, schema, "SELECT seq, time_ms, type, payload FROM outbox LIMIT 0")),
      insert_(db_.prepare("INSERT INTO outbox(time_ms, type, payload) VALUES(?1, ?2, ?3) RETURNING seq")),
      selectAll_(db_.prepare("SELECT seq, time_ms, type, payload FROM outbox ORDER BY seq")),
      clock_(clock ? std::move(clock) : Clock(systemMs)) {}

bool Outbox::record(std::string type, nlohmann::json payload) {
  OutboxRecord entry{0, clock_(), std::move(type), std::move(payload)};
  insert_.bind(1, entry.timeMs).bind(2, entry.type).bind(3, dumpJson(entry.payload));
  if (insert_.step()) entry.sequence = insert_.columnInt(0);
  bool stored = insert_.run();
  if (!stored) {
    log::error("outbox: cannot record {}: {}", entry.type, insert_.error());
    entry.sequence = 0;
    ++failedWrites_;
  }
  // A listener may remove itself while being told.
  auto listeners = listeners_;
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
  while (selectAll_.step()) {
    OutboxRecord entry{selectAll_.columnInt(0), selectAll_.columnInt(1), selectAll_.columnText(2), {}};
    std::string text = selectAll_.columnText(3);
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
  if (!selectAll_.ok()) log::error("outbox: cannot read: {}", selectAll_.error());
  selectAll_.reset();
  return result;
}

void writeJsonLines(const std::vector<OutboxRecord>& records, std::ostream& out) {
  for (const auto& entry : records) out << dumpJson(toJson(entry)) << '\n';
}

bool printOutbox(const std::filesystem::path& file, std::ostream& out) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return !ec;
  Outbox outbox(file);
  if (!outbox.persistent()) return false;  // opening it said why
  writeJsonLines(outbox.records(), out);
  return true;
}

}  // namespace platform::outbox
