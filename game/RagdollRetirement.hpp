#pragma once
// When a thrown-off body leaves the physics and the picture. A fallen body lies where it fell for
// as long as the player may see it, so it is retired only once
//   - no part of it is in the main camera's view, or
//   - it has come to rest away from the play (farther than kPlayReach from the crowd's leader), or
//   - a part has come into the camera's near band (a body thrown at the camera would fill the
//     picture upside down); that is looked at every frame.
// What bounds the cost instead is a cap: beyond kMaxLive live bodies the oldest goes first.
// Bodies move thrown -> live -> retired (parts inactive), never back. The whole rule is here, so
// that bodies at rest can later be put to sleep or taken out of the physics in this one place.
#include "engine/core/Ref.hpp"

#include <deque>

class CharacterCtrl;

class RagdollRetirement {
public:
  static constexpr float kCheckSeconds = 0.25f;  // how often a live body is looked at
  static constexpr int kMaxLive = 40;
  static constexpr float kRestSpeed = 0.1f;  // units a second, for every part
  static constexpr float kPlayReach = 15;
  static constexpr float kNearBand = 7;  // units in front of the camera kept clear of bodies

  // A body was just thrown off; the oldest live ones are retired at once past the cap.
  static void thrown(CharacterCtrl& body);
  // Whether a live body should go now (looked at every kCheckSeconds).
  static bool due(const CharacterCtrl& body);
  static bool live(const CharacterCtrl& body);
  static bool inNearBand(const CharacterCtrl& body);  // looked at every frame
  static void retire(CharacterCtrl& body);
  static std::size_t liveCount() { return live_.size(); }  // may count some gone with their scene

private:
  static bool inView(const CharacterCtrl& body);
  static bool atRest(const CharacterCtrl& body);
  static bool awayFromPlay(const CharacterCtrl& body);

  static inline std::deque<engine::Ref<CharacterCtrl>> live_;  // oldest first
};
