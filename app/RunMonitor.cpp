#include "app/RunMonitor.hpp"

#include "engine/core/World.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"

#include <fmt/format.h>

#include <ostream>

namespace app {

RunMonitor::RunMonitor(engine::World& world, platform::outbox::Outbox& outbox, Trace* trace, std::ostream* progress,
                       RunStats* stats)
    : world_(world), outbox_(outbox), trace_(trace), progress_(progress), stats_(stats) {
  if (trace_)
    listener_ = outbox.addListener([this](const platform::outbox::OutboxRecord& record) {
      const auto& p = record.payload;
      if (record.type == "app_event") {
        nlohmann::ordered_json fields = {{"name", p["name"]}};
        if (p.contains("value")) fields["value"] = p["value"];
        fields["params"] = p.value("params", nlohmann::json::object());
        if (record.sequence == 0) fields["stored"] = false;  // sent, but the outbox has no record of it
        trace_->write("app_event", std::move(fields));
      } else if (record.type == "attribution_event") {
        nlohmann::ordered_json fields = {{"token", p["token"]}};
        for (const char* key : {"revenue", "currency", "transaction_id"})
          if (p.contains(key)) fields[key] = p[key];
        trace_->write("attribution_event", std::move(fields));
      }
    });
  world_.sceneManager().addLoadedListener([this](const engine::Scene&) {
    levelStart_ = world_.clock().time;
    crowd_.reset();
  });
  UICtrl::outcomeShown = [this](std::string_view result, int levelIndex) { outcome(result, levelIndex); };
}

RunMonitor::~RunMonitor() {
  if (listener_) outbox_.removeListener(listener_);
  UICtrl::outcomeShown = nullptr;
}

void RunMonitor::afterFrame() {
  if (stats_) stats_->afterFrame();
  GameManager* manager = GameManager::live();
  if (!manager) return;
  const std::size_t size = manager->playercrowd.size();
  if (crowd_ == size) return;
  crowd_ = size;
  if (trace_) trace_->write("crowd", {{"count", size}});
}

void RunMonitor::outcome(std::string_view result, int levelIndex) {
  ++outcomes_;
  if (trace_) trace_->write("outcome", {{"result", result}, {"level_index", levelIndex}});
  if (stats_) stats_->outcome(result, levelIndex);
  if (!progress_) return;
  GameManager* manager = GameManager::live();
  const std::size_t left = manager ? manager->playercrowd.size() : 0;
  *progress_ << fmt::format("level {}: {}, {} climber{} left, {:.1f} s\n", levelIndex + 1, result == "pass" ? "won" : "lost",
                            left, left == 1 ? "" : "s", world_.clock().time - levelStart_)
             << std::flush;
}

}  // namespace app
