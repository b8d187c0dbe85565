/*
 * Passes each log line to stderr through spdlog while the console is on, then to the installed
 * sinks in the order they were added. The sinks, the console switch and the logger share one State
 * object, which is used without a lock, so calls must not overlap between threads.
 */
#include "platform/log/Log.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

namespace platform::log {
namespace {

struct State {
  std::vector<std::shared_ptr<Sink>> sinks;
  bool console = true;
  std::shared_ptr<spdlog::logger> consoleLogger;
};

State& state() {
  static State s;
  return s;
}

spdlog::logger& consoleLogger() {
  auto& s = state();
  // Made on first use, so a run with the console off from the start creates no logger.
  if (!s.consoleLogger) {
    s.consoleLogger = std::make_shared<spdlog::logger>("swarmclimb", std::make_shared<spdlog::sinks::stderr_sink_st>());
    s.consoleLogger->set_pattern("[%l] %v");
  }
  return *s.consoleLogger;
}

}  // namespace

std::string_view levelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

void addSink(std::shared_ptr<Sink> sink) {
  auto& sinks = state().sinks;
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(std::move(sink));
}

void removeSink(const std::shared_ptr<Sink>& sink) {
  auto& sinks = state().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void setConsole(bool on) { state().console = on; }

void write(Level level, std::string_view text) {
  auto& s = state();
  if (s.console) {
    auto spdLevel = level == Level::Error ? spdlog::level::err : level == Level::Warning ? spdlog::level::warn : spdlog::level::info;
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    consoleLogger().log(spdLevel, "{}", text);
  }
  // A copy, so a sink may remove itself while being written to.
  auto sinks = s.sinks;
  for (auto& sink : sinks) sink->write(level, text);
}

}  // namespace platform::log
