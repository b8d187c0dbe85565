/*
 * Synthesizes every effect and the music from a JSON description when the bank is loaded, so
 * playback only reads finished samples. parse checks the sample rate first, then builds each
 * effect segment by segment through render, and last the optional music through the same function.
 * Helpers throw a Fault at the first bad entry, and parse turns it into the error text, so a
 * caller gets a complete bank or none.
 */
#include "engine/audio/SoundBank.hpp"

#include "platform/files/WholeFile.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

using nlohmann::json;

constexpr float kTwoPi = 6.28318530718f;
constexpr float kFade = 0.004f;  // seconds of fade in and out: no clicks at the edges

enum class Wave { Sine, Square, Triangle, Noise };

struct Segment {
  Wave wave;
  float from, to, seconds;
};

// Thrown by the helpers and caught in parse, which puts the file's name in front.
struct Fault {
  std::string what;
};

// A missing or non-string value becomes an empty name, matches no wave and ends in the same Fault
// as a misspelled one.
Wave waveOf(const json& v, const std::string& where) {
  const std::string name = v.is_string() ? v.get<std::string>() : "";
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "noise") return Wave::Noise;
  throw Fault{where + ": \"wave\" must be sine, square, triangle or noise"};
}

// Both limits are allowed. The key is checked before it is read, because indexing a const JSON
// object requires the key to exist.
float number(const json& o, const char* key, const std::string& where, float min, float max) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_number() || !(o[key].get<double>() >= min && o[key].get<double>() <= max))
    throw Fault{fmt::format("{}: \"{}\" must be a number from {} to {}", where, key, min, max)};
  return o[key].get<float>();
}

// A small fixed generator: the noise of an effect depends on its seed alone.
struct Noise {
  // Must not be zero: shifts and xors of zero stay zero, and the noise would be constant. The
  // callers' minimum seed of 1 ensures this.
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Appends one segment; `phase` carries on across segments so joins do not click.
void render(const Segment& s, float volume, int rate, float& phase, Noise& noise, Samples& out) {
  // A segment of 0.04 seconds at 22050 gives about 882 samples, with fades of 88 samples at each
  // end.
  const int n = static_cast<int>(s.seconds * static_cast<float>(rate));
  const int fade = std::max(1, static_cast<int>(kFade * static_cast<float>(rate)));
  for (int i = 0; i < n; ++i) {
    // Runs from 0 at the first sample to 1 at the last; a single sample would otherwise divide by
    // zero.
    const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    // The phase counts cycles, so each sample adds pitch divided by rate. Gliding from 1200 to
    // 900, the middle uses 1050, about 0.048 of a cycle at 22050. Taking off the whole part keeps
    // it from 0 up to 1.
    phase += (s.from + (s.to - s.from) * f) / static_cast<float>(rate);
    phase -= std::floor(phase);
    float v = 0;
    switch (s.wave) {
      case Wave::Sine: v = std::sin(kTwoPi * phase); break;
      case Wave::Square: v = phase < 0.5f ? 0.7f : -0.7f; break;
      // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, then it climbs back.
      case Wave::Triangle: v = 4 * std::abs(phase - 0.5f) - 1; break;
      case Wave::Noise: v = noise.next(); break;
    }
    // The nearer end decides the gain, so the first and last samples are 0. With a fade of 88,
    // sample 44 of a long segment has gain 0.5.
    const float edge = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(n - 1 - i) / fade});
    out.push_back(v * volume * edge * (1 - 0.5f * f));  // dies away a little over the segment
  }
}

Samples effect(const json& d, const std::string& where, int rate) {
  if (!d.is_object() || !d.contains("segments") || !d["segments"].is_array() || d["segments"].empty())
    throw Fault{where + ": needs \"segments\", a list of at least one"};
  // One generator and one phase serve all segments of the effect, so changing a noise segment's
  // length also changes the noise in later ones.
  Noise noise{static_cast<std::uint32_t>(number(d, "seed", where, 1, 1e9f))};
  const float volume = number(d, "volume", where, 0, 1);
  Samples out;
  float phase = 0;
  for (std::size_t i = 0; i < d["segments"].size(); ++i) {
    const json& s = d["segments"][i];
    const std::string at = fmt::format("{}.segments[{}]", where, i);
    if (!s.is_object() || !s.contains("wave")) throw Fault{at + ": needs a \"wave\""};
    // Braced values are evaluated left to right, so a bad wave is reported before a bad pitch or
    // length.
    render({waveOf(s["wave"], at), number(s, "from", at, 0, 12000), number(s, "to", at, 0, 12000), number(s, "seconds", at, 0.001f, 10)},
           volume, rate, phase, noise, out);
  }
  return out;
}

Samples musicLoop(const json& d, int rate) {
  const std::string where = "music";
  if (!d.is_object() || !d.contains("notes") || !d["notes"].is_array()) throw Fault{"music: needs \"notes\", a list of pitches"};
  Noise noise{static_cast<std::uint32_t>(number(d, "seed", where, 1, 1e9f))};
  const float volume = number(d, "volume", where, 0, 1), step = number(d, "step", where, 0.01f, 5);
  // A missing wave is passed on as null, which waveOf rejects.
  const Wave wave = waveOf(d.value("wave", json()), where);
  Samples out;
  float phase = 0;
  for (const json& note : d["notes"]) {
    if (!note.is_number() || note.get<double>() < 0 || note.get<double>() > 12000) throw Fault{"music: every note must be a pitch from 0 to 12000"};
    const float hz = note.get<float>();
    if (hz == 0) {
      // The length is cut to whole samples just as in render, so a rest lasts exactly as long as a
      // note: a step of 0.25 at 22050 gives 5512.
      out.insert(out.end(), static_cast<std::size_t>(step * static_cast<float>(rate)), 0.0f);
      continue;
    }
    render({wave, hz, hz, step}, volume, rate, phase, noise, out);
  }
  return out;
}

}  // namespace

std::optional<SoundBank> SoundBank::load(const std::filesystem::path& file, std::string& error) {
  std::string reason;
  auto bytes = platform::files::readFile(file, reason);
  if (!bytes) {
    error = file.string() + ": cannot be read (" + reason + ")";
    return std::nullopt;
  }
  return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string(), error);
}

std::optional<SoundBank> SoundBank::parse(std::string_view text, const std::string& name, std::string& error) {
  try {
    const json d = json::parse(text);
    if (!d.is_object() || !d.contains("sounds") || !d["sounds"].is_object()) throw Fault{"needs \"sounds\", an object of named effects"};
    SoundBank bank;
    // The rate has to be known before any effect is built, since it sets every sample count.
    bank.rate_ = static_cast<int>(number(d, "rate", "the file", 8000, 48000));
    for (auto& [key, value] : d["sounds"].items()) bank.sounds_[key] = effect(value, "sounds." + key, bank.rate_);
    if (d.contains("music")) bank.music_ = musicLoop(d["music"], bank.rate_);
    return bank;
  } catch (const json::exception& e) {
    error = name + ": not JSON (" + e.what() + ")";
  } catch (const Fault& f) {
    error = name + ": " + f.what;
  }
  return std::nullopt;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer refers to the bank's own entry.
const Samples* SoundBank::sound(std::string_view name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace engine
