/*
 * Turns sound names into samples queued on the device. A request goes from play to the current
 * world's system, which finds the name in the bank and hands its samples to a mixer voice;
 * afterUpdate then mixes just enough to refill the queue. The mixer keeps pointers into the bank,
 * so the bank must stay unchanged while they sound.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
constexpr float kLead = 0.08f;  // seconds of sound kept queued ahead of the device
}

AudioSystem& AudioSystem::install(World& world, SoundBank bank) {
  if (auto* existing = world.system<AudioSystem>()) return *existing;
  return world.addSystem(std::make_unique<AudioSystem>(world, std::move(bank)));
}

void AudioSystem::play(std::string_view name) {
  if (!World::hasCurrent()) return;
  if (AudioSystem* audio = World::current().system<AudioSystem>()) audio->start(name);
}

AudioSystem::~AudioSystem() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioSystem::openDevice(std::string& error) {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = bank_.rate();
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // With no allowed changes SDL converts to the hardware's format itself, so the mixer can count
  // on 16-bit mono at the bank's rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // queued: no callback thread
  if (!device_) {
    // The init is undone here because the destructor quits the subsystem only when a device is
    // open.
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioSystem::startMusic() {
  mixer_.loop(bank_.music());
  played_.notify("music");
}

void AudioSystem::start(std::string_view name) {
  const int frame = world_.clock().frameCount;
  // A new frame number empties the list: a second "tap" in frame 10 is dropped, one in frame 11
  // plays.
  if (frame != frame_) {
    frame_ = frame;
    thisFrame_.clear();
  }
  if (std::find(thisFrame_.begin(), thisFrame_.end(), name) != thisFrame_.end()) return;
  const Samples* samples = bank_.sound(name);
  if (!samples) {
    if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
      unknown_.emplace_back(name);
      platform::log::warning("no sound named \"{}\"", name);
    }
    return;
  }
  thisFrame_.emplace_back(name);
  mixer_.play(*samples);
  played_.notify(name);
}

void AudioSystem::afterUpdate() {
  if (!device_) return;
  // At a rate of 22050 the lead is about 1764 samples; with 1000 still queued, 764 are added.
  const int lead = static_cast<int>(kLead * static_cast<float>(bank_.rate()));
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t));
  if (queued >= lead) return;
  // Zeros are silence; a paused game queues them unmixed, so voices keep their positions and
  // resume there.
  buffer_.assign(static_cast<std::size_t>(lead - queued), 0);
  if (!world_.paused()) mixer_.mix(buffer_.data(), static_cast<int>(buffer_.size()));  // a paused game is silent
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(std::int16_t)));
}

}  // namespace engine
