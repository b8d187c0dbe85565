#pragma once
// The recorded-input file: JSON Lines, one frame a line, frames in increasing order.
//   {"frame":12,"down":true,"held":true,"up":false,"x":270,"y":480,"keys":["z"],"width":540,"height":960}
// "focus_lost": true (written only then) says the window lost focus in that frame.
// "frame" is required. Left out, "down", "up", "keys" and "focus_lost" mean nothing happened; "held", "x",
// "y", "width" and "height" keep the previous frame's value. A frame without a line is the
// previous frame carried on: pointer and screen as they were, no edges, no keys.
// The recorder writes full lines, and only for frames that differ from that carried state.
#include "engine/input/InputFrame.hpp"

#include <string>
#include <string_view>

namespace engine {

std::string writeInputLine(int frame, const InputFrame& input);

// Reads one line over `previous` (the carried state). Returns "" or what is wrong.
std::string readInputLine(std::string_view line, const InputFrame& previous, int& frame, InputFrame& out);

}  // namespace engine
