/*
 * Searches and counts the lines a capture sink holds, and ties such a sink to a scope: the guard's
 * constructor silences the console before adding the sink, and its destructor takes the sink out
 * first.
 */
#include "platform/log/CaptureSink.hpp"

#include <algorithm>

namespace platform::log {

bool CaptureSink::contains(std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int CaptureSink::count(Level level) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; }));
}

ScopedCapture::ScopedCapture() {
  setConsole(false);
  addSink(sink_);
}

ScopedCapture::~ScopedCapture() {
  removeSink(sink_);
  setConsole(true);
}

}  // namespace platform::log
