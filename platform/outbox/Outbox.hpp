#pragma once
// The durable record of everything the game sent through the social and attribution SDKs,
// in order and with the time of sending: "outbox.sqlite" in the data folder (readable with
// sqlite3, listed by `swarmclimb --outbox`). Listeners hear of every record as it is made;
// the trace writer is one of them.
#include "platform/outbox/OutboxRecord.hpp"
#include "platform/sqlite/Database.hpp"

#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

namespace platform::outbox {

class Outbox {
public:
  static constexpr const char* fileName = "outbox.sqlite";
  using Clock = std::function<std::int64_t()>;  // milliseconds since 1970, UTC
  using Listener = std::function<void(const OutboxRecord&)>;

  // A damaged file is moved aside and a fresh outbox begun. Without a clock, the system clock.
  explicit Outbox(const std::filesystem::path& file, Clock clock = {});

  // Stores the record and then tells the listeners (also when storing failed: the event was
  // sent all the same, and the record they hear of has no sequence number). False when it
  // could not be stored: with an error line, or, in an outbox whose file could not be opened
  // or was removed since (said once), kept for the run only.
  bool record(std::string type, nlohmann::json payload);

  // Returns an id for removeListener.
  int addListener(Listener listener);
  void removeListener(int id);

  std::vector<OutboxRecord> records();
  bool persistent() const { return db_.persistent(); }
  // Records that could not be stored since the outbox was opened.
  int failedWrites() const { return failedWrites_; }

private:
  sqlite::Database db_;
  sqlite::Statement insert_;
  sqlite::Statement selectAll_;
  Clock clock_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  int failedWrites_ = 0;
};

// Compact JSON text; broken UTF-8 in strings is replaced, never an exception.
std::string dumpJson(const nlohmann::json& value);

void writeJsonLines(const std::vector<OutboxRecord>& records, std::ostream& out);

// For `swarmclimb --outbox`: prints the outbox file as JSON Lines, only reading it. A missing
// file in an existing folder prints nothing (nothing was sent yet) and is no failure; a missing
// folder, or a file that cannot be read (damaged, locked), is: false with the reason in `error`.
bool printOutbox(const std::filesystem::path& file, std::ostream& out, std::string& error);

}  // namespace platform::outbox
