// Recorded input files (--input): parsed or refused with one line, never a crash.
#include "engine/input/ScriptedInput.hpp"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto input = engine::ScriptedInput::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl", error);
  if (input)
    for (int frame = 0; frame < 64; ++frame) input->next(frame);
  return 0;
}
