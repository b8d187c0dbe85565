/*
 * Answers each outcome with a jingle; any result other than "pass" plays "lose".
 */
#include "game/OutcomeSounds.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "game/LevelOutcomes.hpp"

engine::ListenerId playOutcomeSounds(LevelOutcomes& outcomes) {
  return outcomes.shown.add([](const LevelOutcome& outcome) { engine::AudioSystem::play(outcome.result == "pass" ? "win" : "lose"); });
}
