#pragma once
// Keeps every line in memory; tests install one to read what was logged.
#include "platform/log/Log.hpp"

#include <string>
#include <vector>

namespace platform::log {

class CaptureSink : public Sink {
public:
  struct Line {
    Level level;
    std::string text;
  };

  void write(Level level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
  bool contains(std::string_view fragment) const;
  int count(Level level) const;

  std::vector<Line> lines;
};

// Installs a capture sink for the lifetime of the guard (and silences the console meanwhile).
class ScopedCapture {
public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;
  CaptureSink& operator*() { return *sink_; }
  CaptureSink* operator->() { return sink_.get(); }

private:
  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
};

}  // namespace platform::log
