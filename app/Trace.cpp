#include "app/Trace.hpp"

#include "engine/core/World.hpp"

#include <cmath>

namespace app {

class Trace::LogSink : public platform::log::Sink {
public:
  explicit LogSink(Trace& trace) : trace_(trace) {}
  void write(platform::log::Level level, std::string_view text) override {
    trace_.write("log", {{"level", platform::log::levelName(level)}, {"text", text}});
  }

private:
  Trace& trace_;
};

Trace::Trace(const std::string& path, engine::World& world) : world_(world), out_(path, std::ios::trunc) {
  if (!out_) return;
  sink_ = std::make_shared<LogSink>(*this);
  platform::log::addSink(sink_);
  world_.sceneManager().addLoadedListener([this](const engine::Scene& scene) {
    write("scene", {{"build_index", scene.buildIndex}, {"name", scene.name}});
  });
}

Trace::~Trace() {
  if (sink_) platform::log::removeSink(sink_);
}

void Trace::write(const std::string& type, nlohmann::ordered_json fields) {
  const auto& clock = world_.clock();
  // Game seconds to the microsecond: whole-frame sums of 1/60 s read cleanly.
  const double time = std::round(clock.time * 1e6) / 1e6;
  nlohmann::ordered_json line = {{"frame", clock.frameCount}, {"time", time}, {"type", type}};
  line.update(fields);
  // Flushed per line: the trace of a run that crashes is still readable up to the crash.
  // Log text may carry broken UTF-8 from outside (a file name): replaced, it cannot stop the run.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace app
