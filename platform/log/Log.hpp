#pragma once
// The engine log: info, warning and error lines sent to every installed sink.
// It sits below the engine so that the engine itself can report bad data.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Warning, Error };

std::string_view levelName(Level level);  // "info", "warning", "error"

class Sink {
public:
  virtual ~Sink() = default;
  virtual void write(Level level, std::string_view text) = 0;
};

// Sinks are shared so that a test or the trace writer can keep one alive while installed.
// A sink added twice is written to once.
void addSink(std::shared_ptr<Sink> sink);
void removeSink(const std::shared_ptr<Sink>& sink);

// Lines go to stderr through spdlog unless turned off (the headless runner keeps stdout for progress).
void setConsole(bool on);

void write(Level level, std::string_view text);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace platform::log
