/*
 * Turns an outbox record into one flat JSON object with a readable UTC time.
 */
#include "platform/outbox/OutboxRecord.hpp"

#include <ctime>
#include <fmt/format.h>

namespace platform::outbox {
namespace {

std::string isoTime(std::int64_t ms) {
  // Rounds down before 1970 too, so the milliseconds stay between 0 and 999: -1 gives second -1
  // and 999 ms, where plain division would give second 0.
  std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", text, ms - std::int64_t(seconds) * 1000);
}

}  // namespace

nlohmann::json toJson(const OutboxRecord& record) {
  nlohmann::json line = {{"seq", record.sequence}, {"time", isoTime(record.timeMs)}, {"type", record.type}};
  if (record.payload.is_object()) {
    for (auto& [key, value] : record.payload.items()) line[key] = value;
  } else {
    line["payload"] = record.payload;
  }
  return line;
}

}  // namespace platform::outbox
