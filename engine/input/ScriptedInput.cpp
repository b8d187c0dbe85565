/*
 * Parses the whole recording up front, then replays it by frame index. Each line is read over the
 * carried state of the one before, so lines_ holds complete frames in strictly rising order. next
 * walks them with a cursor that only moves forward, so frames must be asked for in rising order
 * too.
 */
#include "engine/input/ScriptedInput.hpp"

#include "engine/input/InputLine.hpp"
#include "platform/files/WholeFile.hpp"

#include <fmt/format.h>


namespace engine {

std::unique_ptr<ScriptedInput> ScriptedInput::load(const std::filesystem::path& file, std::string& error) {
  std::string reason;
  auto bytes = platform::files::readFile(file, reason);
  if (!bytes) {
    error = fmt::format("{}: cannot read the input file ({})", file.string(), reason);
    return nullptr;
  }
  return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), error);
}

std::unique_ptr<ScriptedInput> ScriptedInput::parse(std::string_view text, const std::string& name, std::string& error) {
  auto script = std::unique_ptr<ScriptedInput>(new ScriptedInput);
  InputFrame previous;
  int lastFrame = -1;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line needs no newline: end is then npos, the line takes all that is left and the
    // loop ends.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    // Blank lines are skipped after being counted, so error messages give the line's true place in
    // the file.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    int frame = 0;
    InputFrame input;
    std::string what = readInputLine(line, previous, frame, input);
    if (what.empty() && frame <= lastFrame) what = fmt::format("frame {} comes after frame {}; frames must increase", frame, lastFrame);
    if (!what.empty()) {
      error = fmt::format("{}:{}: {}", name, number, what);
      return nullptr;
    }
    script->lines_.push_back({frame, input});
    previous = input.carried();
    lastFrame = frame;
  }
  return script;
}

InputFrame ScriptedInput::next(int frame) {
  InputFrame out = current_.carried();
  // Lines of frames that were never asked for still move the pointer; their edges are gone.
  while (at_ < lines_.size() && lines_[at_].frame < frame) out = lines_[at_++].input.carried();
  if (at_ < lines_.size() && lines_[at_].frame == frame) out = lines_[at_++].input;
  current_ = out;
  return out;
}

}  // namespace engine
