#pragma once
// One thing sent through an SDK, as kept in the outbox.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace platform::outbox {

struct OutboxRecord {
  std::int64_t sequence = 0;  // 1, 2, 3... in the order of sending, never reused; 0: not stored
  std::int64_t timeMs = 0;    // wall-clock time of sending, milliseconds since 1970 (UTC)
  std::string type;           // "app_event", "app_activation", "share_link", "attribution_start", "attribution_event"
  nlohmann::json payload;     // an object; its fields depend on the type
};

// One JSON object: {"seq", "time" (ISO 8601, UTC), "type", then the payload's fields}.
nlohmann::json toJson(const OutboxRecord& record);

}  // namespace platform::outbox
