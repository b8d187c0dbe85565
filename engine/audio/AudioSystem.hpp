#pragma once
// The world's sound: game code names an effect and the system plays it,
//   AudioSystem::play("gate_gain");
// mixing on the game thread and queueing the samples on SDL's audio device a little ahead of
// time (no audio thread of ours, no locks). Without a device (headless runs, a machine with no
// sound) everything works the same and is only not heard; listeners hear of every effect played,
// which is how a run's trace shows them. The same effect asked for again in one frame plays once.
#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/core/Listeners.hpp"
#include "engine/core/System.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class AudioSystem final : public System {
public:
  // The world's audio system with these sounds, added on the first call.
  static AudioSystem& install(World& world, SoundBank bank);
  // Plays an effect of the current world's system; nothing without one. An unknown name is
  // logged once.
  static void play(std::string_view name);

  ~AudioSystem() override;
  // Opens the default audio device. False with `error` set when there is none; the game then
  // goes on silent.
  bool openDevice(std::string& error);
  void startMusic();
  void setMuted(bool muted) { mixer_.setMuted(muted); }
  bool muted() const { return mixer_.muted(); }
  // Told the name of every effect started (and "music" when the music starts).
  ListenerId addPlayListener(std::function<void(std::string_view)> listener) { return played_.add(std::move(listener)); }
  void removePlayListener(ListenerId id) { played_.remove(id); }

  void start(std::string_view name);
  void afterUpdate() override;  // tops up the device's queue

  explicit AudioSystem(World& world, SoundBank bank) : world_(world), bank_(std::move(bank)) {}

private:
  World& world_;
  SoundBank bank_;
  Mixer mixer_;
  unsigned device_ = 0;
  Listeners<std::string_view> played_;
  std::vector<std::string> thisFrame_;  // effects started in the frame numbered frame_
  int frame_ = -1;
  std::vector<std::string> unknown_;    // names already reported
  std::vector<std::int16_t> buffer_;
};

}  // namespace engine
