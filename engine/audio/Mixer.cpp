/*
 * Sums the active voices and the music one sample at a time, each voice reading through a pointer
 * to samples it does not own. Those samples must outlive their playback.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>

namespace engine {

void Mixer::play(const Samples& samples) {
  if (samples.empty()) return;
  // Idle voices sort before busy ones, and busy ones by start number, so the minimum is a free
  // voice or else the oldest.
  Voice* free = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
    if (!a.samples != !b.samples) return !a.samples;  // an idle voice first
    return a.started < b.started;
  });
  *free = {&samples, 0, ++plays_};
}

void Mixer::loop(const Samples& samples) { music_ = {samples.empty() ? nullptr : &samples, 0, 0}; }

int Mixer::playing() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

void Mixer::mix(std::int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    float sum = 0;
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      sum += (*v.samples)[v.at];
      // Clearing the pointer at the end is what frees the voice for play.
      if (++v.at >= v.samples->size()) v.samples = nullptr;
    }
    if (music_.samples) {
      sum += (*music_.samples)[music_.at];
      if (++music_.at >= music_.samples->size()) music_.at = 0;
    }
    // The voices go on while muted, so that unmuting does not replay what was missed.
    out[i] = muted_ ? 0 : static_cast<std::int16_t>(std::clamp(sum, -1.0f, 1.0f) * 32767.0f);
  }
}

}  // namespace engine
