/*
 * Writes a line only for a frame that differs from the last one carried on, which is what a reader
 * assumes for a missing line. The first failed write ends the recording for good.
 */
#include "engine/input/InputRecorder.hpp"

#include "engine/input/InputLine.hpp"
#include "platform/log/Log.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file, std::string& error) {
  auto recorder = std::unique_ptr<InputRecorder>(new InputRecorder);
  recorder->file_ = file;
  recorder->out_.open(file, std::ios::binary | std::ios::trunc);
  if (!recorder->out_) {
    error = fmt::format("{}: cannot write the input record ({})", file.string(), std::strerror(errno));
    return nullptr;
  }
  return recorder;
}

void InputRecorder::write(int frame, const InputFrame& input) {
  if (failed_) return;
  // expected_ is empty before the first frame, so that one is written. A press at frame 5 held
  // through 9 writes frame 5 alone if nothing else changes.
  if (expected_ && *expected_ == input) {
    expected_ = input.carried();
    return;
  }
  expected_ = input.carried();
  out_ << writeInputLine(frame, input) << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;  // reported once; the game goes on without a record
    platform::log::error("{}: writing the input record failed at frame {}", file_.string(), frame);
  }
}

}  // namespace engine
