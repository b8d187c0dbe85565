#pragma once
// Replays a recorded-input file (format in InputLine.hpp). After its last line the input
// carries on as the last frame left it.
#include "engine/input/InputSource.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptedInput final : public InputSource {
public:
  // Null with `error` set to one line "FILE:LINE: what" when the file is wrong.
  static std::unique_ptr<ScriptedInput> load(const std::filesystem::path& file, std::string& error);
  static std::unique_ptr<ScriptedInput> parse(std::string_view text, const std::string& name, std::string& error);

  InputFrame next(int frame) override;

private:
  struct Line {
    int frame;
    InputFrame input;
  };
  std::vector<Line> lines_;
  std::size_t at_ = 0;
  InputFrame current_;
};

}  // namespace engine
