#pragma once
// Mixes the playing effects and the music loop into 16-bit mono samples. A few voices are
// enough for a small game: when all are busy, a new effect takes the voice of the oldest.
#include "engine/audio/SoundBank.hpp"

#include <array>
#include <cstdint>

namespace engine {

class Mixer {
public:
  static constexpr int kVoices = 8;

  void play(const Samples& samples);
  void loop(const Samples& samples);  // the music; replaces the one before
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  int playing() const;  // effects still sounding

  void mix(std::int16_t* out, int count);

private:
  struct Voice {
    const Samples* samples = nullptr;
    std::size_t at = 0;
    std::uint64_t started = 0;
  };
  std::array<Voice, kVoices> voices_;
  Voice music_;
  std::uint64_t plays_ = 0;
  bool muted_ = false;
};

}  // namespace engine
