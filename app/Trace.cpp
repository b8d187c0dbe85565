/*
 * Turns events from the log, scene manager, outbox, level outcomes and audio system into JSON
 * lines in one file. The constructor registers its listeners only if the file opened, and the
 * destructor takes them off again, so the world, the outbox and the audio system must outlive the
 * trace. Sound joins later through listenTo(), while afterFrame() polls the crowd size instead of
 * listening for it. Each path ends in write(), which stamps the line from the world's clock.
 */
#include "app/Trace.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "game/GameManager.hpp"
#include "game/LevelOutcomes.hpp"
#include "platform/outbox/Outbox.hpp"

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

Trace::Trace(const std::string& path, engine::World& world, platform::outbox::Outbox& outbox)
    : world_(world), outbox_(outbox), out_(path, std::ios::trunc) {
  // Without an open file nothing is registered, and sink_ stays null to tell the destructor and
  // listenTo() so.
  if (!out_) return;
  sink_ = std::make_shared<LogSink>(*this);
  platform::log::addSink(sink_);
  sceneListener_ = world_.sceneManager().addLoadedListener([this](const engine::Scene& scene) {
    write("scene", {{"build_index", scene.buildIndex}, {"name", scene.name}});
    // Forgetting the size gives the new scene a crowd line even if its first count equals the old
    // scene's last.
    crowd_.reset();
  });
  outboxListener_ = outbox_.addListener([this](const platform::outbox::OutboxRecord& record) { outboxRecord(record); });
  outcomeListener_ = LevelOutcomes::install(world_).shown.add([this](const LevelOutcome& outcome) {
    write("outcome", {{"result", outcome.result}, {"level_index", outcome.levelIndex}});
  });
}

Trace::~Trace() {
  if (!sink_) return;
  platform::log::removeSink(sink_);
  world_.sceneManager().removeLoadedListener(sceneListener_);
  outbox_.removeListener(outboxListener_);
  LevelOutcomes::of(world_)->shown.remove(outcomeListener_);
  if (audio_) audio_->removePlayListener(soundListener_);
}

void Trace::listenTo(engine::AudioSystem& audio) {
  // A second call is ignored, as there is room for only one system and one listener id to remove
  // later.
  if (!sink_ || audio_) return;
  audio_ = &audio;
  soundListener_ = audio.addPlayListener([this](std::string_view name) { write("sound", {{"name", name}}); });
}

void Trace::afterFrame() {
  GameManager* manager = GameManager::live();
  if (!manager) return;
  const std::size_t size = manager->playercrowd.size();
  // An empty crowd_ equals no size, not even 0; after a scene load, frames with 5, 5 and 6 write
  // two lines.
  if (crowd_ == size) return;
  crowd_ = size;
  write("crowd", {{"count", size}});
}

void Trace::outboxRecord(const platform::outbox::OutboxRecord& record) {
  const auto& p = record.payload;
  if (record.type == "app_event") {
    nlohmann::ordered_json fields = {{"name", p["name"]}};
    if (p.contains("value")) fields["value"] = p["value"];
    fields["params"] = p.value("params", nlohmann::json::object());
    if (record.sequence == 0) fields["stored"] = false;  // sent, but the outbox has no record of it
    write("app_event", std::move(fields));
  } else if (record.type == "attribution_event") {
    nlohmann::ordered_json fields = {{"token", p["token"]}};
    for (const char* key : {"revenue", "currency", "transaction_id"})
      if (p.contains(key)) fields[key] = p[key];
    write("attribution_event", std::move(fields));
  }
}

void Trace::write(const std::string& type, nlohmann::ordered_json fields) {
  const auto& clock = world_.clock();
  // Game seconds to the microsecond: whole-frame sums of 1/60 s read cleanly.
  const double time = std::round(clock.time * 1e6) / 1e6;
  // ordered_json keeps insertion order, so these three lead the line; a key of the same name in
  // `fields` would overwrite them in update().
  nlohmann::ordered_json line = {{"frame", clock.frameCount}, {"time", time}, {"type", type}};
  line.update(fields);
  // Flushed per line: the trace of a run that crashes is still readable up to the crash.
  // Log text may carry broken UTF-8 from outside (a file name): replaced, it cannot stop the run.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace app
