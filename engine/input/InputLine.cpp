/*
 * Turns one InputFrame into a line of JSON and back. Writing puts out the whole frame, with lost
 * focus named only when true; reading starts from the carried state and lets each key in the line
 * overwrite its field. Reading stops at the first bad key and returns its message. By then the
 * output may be half filled, so it counts only when the message is empty.
 */
#include "engine/input/InputLine.hpp"

#include "platform/files/JsonFile.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

using nlohmann::json;

// Whole values go out as integers, so 270.0f is written 270 and 270.5f stays 270.5. The bound
// keeps the cast inside long long's range.
json number(float v) {
  if (v == std::floor(v) && std::abs(v) < 1e9f) return static_cast<long long>(v);
  return v;
}

}  // namespace

std::string writeInputLine(int frame, const InputFrame& input) {
  json keys = json::array();
  for (std::size_t i = 0; i < input.keys.size(); ++i)
    if (input.keys.test(i)) keys.push_back(keyName(static_cast<Key>(i)));
  json line = {{"frame", frame},           {"down", input.down},          {"held", input.held},
               {"up", input.up},           {"x", number(input.position.x)}, {"y", number(input.position.y)},
               {"keys", std::move(keys)}, {"width", input.width},        {"height", input.height}};
  if (input.focusLost) line["focus_lost"] = true;
  return line.dump();
}

std::string readInputLine(std::string_view text, const InputFrame& previous, int& frame, InputFrame& out) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  json line = json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return "not a JSON object";
  if (auto where = platform::files::tooDeeplyNested(line)) return fmt::format("\"{}\": nested too deeply", *where);
  // The range is checked as long long before the narrowing to int below. An unsigned number too
  // large for long long turns negative in the conversion and is refused too.
  if (!line.contains("frame") || !line["frame"].is_number_integer() || line["frame"].get<long long>() < 0 ||
      line["frame"].get<long long>() > INT32_MAX)
    return "\"frame\" must be a frame index (0 or more)";
  frame = line["frame"].get<int>();
  out = previous;
  for (auto& [key, v] : line.items()) {
    if (key == "frame") continue;
    if (key == "down" || key == "held" || key == "up" || key == "focus_lost") {
      if (!v.is_boolean()) return fmt::format("\"{}\" must be true or false", key);
      (key == "down" ? out.down : key == "held" ? out.held : key == "up" ? out.up : out.focusLost) = v.get<bool>();
    } else if (key == "x" || key == "y") {
      // Beyond a screen's reach a drag would fling the crowd off the wall (and past float's range).
      if (!v.is_number() || !(std::abs(v.get<double>()) <= 65535))
        return fmt::format("\"{}\" must be a number of pixels (-65535 to 65535)", key);
      (key == "x" ? out.position.x : out.position.y) = v.get<float>();
    } else if (key == "width" || key == "height") {
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 65535)
        return fmt::format("\"{}\" must be a screen size in pixels (1 to 65535)", key);
      (key == "width" ? out.width : out.height) = v.get<int>();
    } else if (key == "keys") {
      if (!v.is_array()) return "\"keys\" must be an array of key names";
      for (auto& k : v) {
        auto parsed = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
        if (!parsed) return fmt::format("\"keys\": {} is not a key name", platform::files::jsonExcerpt(k));
        // A name listed twice sets the same bit again, so duplicates do no harm.
        out.pressKey(*parsed);
      }
    } else {
      return fmt::format("unknown key \"{}\"", key);
    }
  }
  return {};
}

}  // namespace engine
