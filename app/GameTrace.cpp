/*
 * Forwards two sources into one trace: app events from the outbox and outcomes from UICtrl. Both
 * callbacks hold the trace by reference, so it and the outbox must outlive this object.
 */
#include "app/GameTrace.hpp"

#include "flow/UICtrl.hpp"

namespace app {

GameTrace::GameTrace(Trace& trace, platform::outbox::Outbox& outbox) : outbox_(outbox) {
  // {"name", optional "value", "params"}: an event without parameters shows an empty object.
  listener_ = outbox.addListener([&trace](const platform::outbox::OutboxRecord& record) {
    if (record.type != "app_event") return;
    nlohmann::ordered_json fields = {{"name", record.payload["name"]}};
    if (record.payload.contains("value")) fields["value"] = record.payload["value"];
    fields["params"] = record.payload.value("params", nlohmann::json::object());
    trace.write("app_event", std::move(fields));
  });
  // This hook is static and holds one callback, so a second GameTrace would replace the first's.
  UICtrl::outcomeShown = [&trace](std::string_view result, int levelIndex) {
    trace.write("outcome", {{"result", result}, {"level_index", levelIndex}});
  };
}

GameTrace::~GameTrace() {
  outbox_.removeListener(listener_);
  UICtrl::outcomeShown = nullptr;
}

}  // namespace app
