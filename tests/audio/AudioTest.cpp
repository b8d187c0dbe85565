// Sounds made from their description, and the mixer that plays them.
#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundBank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The low rate keeps the lengths easy to work out: the blip is 0.1 s + 0.05 s, so 1500 samples,
// and the music is two notes of 0.01 s, so 200.
constexpr const char* kBank = R"({"rate": 10000, "sounds": {
  "blip": {"seed": 3, "volume": 0.5, "segments": [{"wave": "square", "from": 500, "to": 1000, "seconds": 0.1},
                                                 {"wave": "noise", "from": 0, "to": 0, "seconds": 0.05}]}},
  "music": {"seed": 4, "volume": 0.1, "wave": "sine", "step": 0.01, "notes": [440, 0]}})";

SoundBank bank() {
  std::string error;
  auto b = SoundBank::parse(kBank, "bank.json", error);
  EXPECT_TRUE(b) << error;
  return *b;
}

TEST(SoundBankTest, EffectsAreMadeFromTheirDescriptionTheSameEveryTime) {
  // Each call parses the text afresh, so equal samples below come from two separate builds,
  // including the noise segment.
  const SoundBank a = bank(), b = bank();
  const Samples* blip = a.sound("blip");
  ASSERT_TRUE(blip);
  EXPECT_EQ(blip->size(), 1500u);  // 0.15 s at 10000 a second
  EXPECT_EQ(*blip, *b.sound("blip"));
  // Compares by size without sign but yields the signed sample, so -0.45 beats 0.3 and the checks
  // below need abs again.
  const float loudest = *std::max_element(blip->begin(), blip->end(), [](float x, float y) { return std::abs(x) < std::abs(y); });
  EXPECT_GT(std::abs(loudest), 0.2f);
  // The blip's volume of 0.5 is the ceiling; the floor of 0.2 catches an effect that comes out
  // nearly silent.
  EXPECT_LE(std::abs(loudest), 0.5f);
  EXPECT_EQ(a.music().size(), 200u);
  // An unknown name gives a null pointer, not an empty sound.
  EXPECT_FALSE(a.sound("boom"));
}

TEST(SoundBankTest, BadDescriptionsNameTheEntry) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1]", "b.json: needs \"sounds\""},
      {R"({"rate": 10000, "sounds": {"x": {"seed": 1, "volume": 0.5, "segments": []}}})", "b.json: sounds.x: needs \"segments\""},
      {R"({"rate": 10000, "sounds": {"x": {"seed": 1, "volume": 0.5, "segments": [{"wave": "saw", "from": 1, "to": 1, "seconds": 1}]}}})",
       "b.json: sounds.x.segments[0]: \"wave\" must be"},
      {R"({"rate": 10000, "sounds": {"x": {"seed": 1, "volume": 7, "segments": [{"wave": "sine", "from": 1, "to": 1, "seconds": 1}]}}})",
       "b.json: sounds.x: \"volume\" must be a number from 0 to 1"},
      {R"({"rate": 10000, "sounds": {}, "music": {"seed": 1, "volume": 0.1, "wave": "sine", "step": 0.1, "notes": ["do"]}})",
       "b.json: music: every note"},
      {"{", "b.json: not JSON"},
  };
  // Every case must fail to parse and fill in the error.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SoundBank::parse(c.text, "b.json", error)) << c.text;
    // rfind from position 0 can match only at the start, so the table holds just the beginning of
    // each message and the rest may be reworded freely.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// Moves the mixer on by n samples, so successive calls hear successive stretches; a call whose
// result is dropped simply skips ahead.
std::vector<std::int16_t> mixed(Mixer& mixer, int n) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  mixer.mix(out.data(), n);
  return out;
}

TEST(MixerTest, VoicesMixLoopAndGiveWayToTheNewest) {
  const SoundBank b = bank();
  Mixer mixer;
  // Three more than there are voices: the count must stop at kVoices.
  for (int i = 0; i < Mixer::kVoices + 3; ++i) mixer.play(*b.sound("blip"));
  EXPECT_EQ(mixer.playing(), Mixer::kVoices);
  // All the blips started together and last 1500 samples, so this one block plays them exactly to
  // their end.
  auto out = mixed(mixer, 1500);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
  EXPECT_EQ(mixer.playing(), 0) << "each effect plays once";

  mixer.loop(b.music());
  // 5000 samples are 25 whole rounds, so the next 100 are the loop's first note, the 440 one;
  // music that stopped after one pass would give zeros there.
  mixed(mixer, 5000);  // far past the loop's 200 samples
  out = mixed(mixer, 100);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; })) << "the music goes round";

  mixer.setMuted(true);
  mixer.play(*b.sound("blip"));
  // The loop is still running and a new blip was just started, so this block shows that muting
  // silences both.
  out = mixed(mixer, 1500);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
