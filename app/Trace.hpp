#pragma once
// The run's trace: JSON Lines, each with "frame", "time" and "type".
#include "platform/log/Log.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

class Trace {
public:
  // Opens the file and, while alive, writes the engine's log lines and scene loads into it.
  Trace(const std::string& path, engine::World& world);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool ok() const { return out_.good(); }
  // Adds "frame", "time" and "type" to `fields` and writes the line.
  void write(const std::string& type, nlohmann::ordered_json fields);

private:
  class LogSink;
  engine::World& world_;
  std::ofstream out_;
  std::shared_ptr<LogSink> sink_;
};

}  // namespace app
