#pragma once
// The game's sounds, made from a small description file (assets/sounds.json) instead of recorded
// files: each effect is a few segments of a waveform gliding from one pitch to another, with a
// short fade at both ends, and the music is one looped line of notes. Noise comes from the
// effect's own seed, so the same file always gives the same samples.
//   { "rate": 22050,
//     "sounds": { "tap": { "seed": 1, "volume": 0.3, "segments": [
//                   { "wave": "sine", "from": 1200, "to": 900, "seconds": 0.04 } ] } },
//     "music": { "seed": 2, "volume": 0.1, "wave": "triangle", "step": 0.25, "notes": [262, 0, 330] } }
// Waves: "sine", "square", "triangle", "noise"; a note of 0 is a rest.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Samples = std::vector<float>;  // mono, -1..1

class SoundBank {
public:
  // Null with `error` naming the file and the entry when the description is wrong.
  static std::optional<SoundBank> load(const std::filesystem::path& file, std::string& error);
  static std::optional<SoundBank> parse(std::string_view text, const std::string& name, std::string& error);

  int rate() const { return rate_; }
  const Samples* sound(std::string_view name) const;  // null for an unknown name
  const Samples& music() const { return music_; }

private:
  int rate_ = 22050;
  std::map<std::string, Samples, std::less<>> sounds_;
  Samples music_;
};

}  // namespace engine
