#include "app/RunMonitor.hpp"

#include "engine/core/World.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"
#include "track/BossCtrl.hpp"

#include <fmt/format.h>

#include <algorithm>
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
    level_ = {};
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
  level_.peakCrowd = std::max(level_.peakCrowd, size);
  if (manager->topreached && !level_.atTop) {
    level_.atTop = static_cast<int>(size);
    for (engine::GameObject* root : world_.roots())
      if (const auto* boss = root->getComponentInChildren<BossCtrl>()) level_.bossTakes = boss->hp * boss->killperhit;
  }
  if (crowd_ == size) return;
  crowd_ = size;
  if (trace_) trace_->write("crowd", {{"count", size}});
}

void RunMonitor::outcome(std::string_view result, int levelIndex) {
  ++outcomes_;
  level_.won = result == "pass";
  level_.seconds = world_.clock().time - levelStart_;
  levels_.push_back(level_);
  if (trace_) trace_->write("outcome", {{"result", result}, {"level_index", levelIndex}});
  if (stats_) stats_->outcome(result, levelIndex);
  if (!progress_) return;
  GameManager* manager = GameManager::live();
  const std::size_t left = manager ? manager->playercrowd.size() : 0;
  *progress_ << fmt::format("level {}: {}, {} climber{} left, {:.1f} s\n", levelIndex + 1, result == "pass" ? "won" : "lost",
                            left, left == 1 ? "" : "s", level_.seconds)
             << std::flush;
}

}  // namespace app
