#pragma once
// The run's trace: JSON Lines, each with "frame", "time" and "type". This writer is the only one,
// and these are every kind of line it writes, each from one source it listens to:
//
//   scene              "build_index", "name"                      a scene finished loading
//   app_event          "name", "value"?, "params", "stored"?       the outbox recorded an app event
//                                                                  ("stored": false when it could not keep it)
//   attribution_event  "token", "revenue"?, "currency"?, "transaction_id"?   the outbox recorded one
//   crowd              "count"                                     a frame ended with another crowd size
//   outcome            "result" ("pass"/"fail"), "level_index"     the pass or fail screen was shown
//   log                "level", "text"                             the engine logged a line
//   sound              "name"                                      an effect (or the music) started
#include "engine/core/Listeners.hpp"
#include "platform/log/Log.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioSystem;
class World;
}  // namespace engine
namespace platform::outbox {
class Outbox;
struct OutboxRecord;
}  // namespace platform::outbox

namespace app {

class Trace {
public:
  // Opens the file and, while alive, writes the lines above into it.
  Trace(const std::string& path, engine::World& world, platform::outbox::Outbox& outbox);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool ok() const { return out_.good(); }
  void afterFrame();  // the crowd line, once the frame is over
  void listenTo(engine::AudioSystem& audio);  // the sound lines, once the world has sound

private:
  class LogSink;
  // Adds "frame", "time" and "type" to `fields` and writes the line.
  void write(const std::string& type, nlohmann::ordered_json fields);
  void outboxRecord(const platform::outbox::OutboxRecord& record);

  engine::World& world_;
  platform::outbox::Outbox& outbox_;
  std::ofstream out_;
  std::shared_ptr<LogSink> sink_;
  engine::ListenerId sceneListener_ = 0;
  engine::ListenerId outcomeListener_ = 0;
  engine::AudioSystem* audio_ = nullptr;
  engine::ListenerId soundListener_ = 0;
  int outboxListener_ = 0;
  std::optional<std::size_t> crowd_;  // the size last written in this scene
};

}  // namespace app
