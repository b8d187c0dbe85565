#pragma once
// Writes the input of a run in the recorded-input format (InputLine.hpp). Each line is flushed
// as it is written, so a crash keeps everything up to the frame before it.
#include "engine/input/InputFrame.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class InputRecorder {
public:
  // Null with `error` set when the file cannot be written.
  static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file, std::string& error);

  void write(int frame, const InputFrame& input);
  bool failed() const { return failed_; }

private:
  std::ofstream out_;
  std::filesystem::path file_;
  std::optional<InputFrame> expected_;  // what a missing line would mean
  bool failed_ = false;
};

}  // namespace engine
