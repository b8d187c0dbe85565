#pragma once
// Keyed local poses of named child objects (a character's body parts) over time.
//
// File (JSON), rotations in Euler degrees as in scene files:
//   { "length": 1.0,
//     "tracks": [ { "path": "Body/ArmL",
//                   "position": [ { "time": 0, "value": [0, 1, 0] }, { "time": 0.5, "value": [0, 1.2, 0] } ],
//                   "rotation": [ { "time": 0, "value": [0, 0, 0] } ] } ] }
// A track keys position, rotation or both; keys are in increasing time within [0, length].
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class AnimationClip {
public:
  template <class T>
  struct Key {
    float time;
    T value;
  };
  struct Track {
    std::string path;  // child path below the animator's object, "A/B"
    std::vector<Key<glm::vec3>> position;
    std::vector<Key<glm::quat>> rotation;
  };

  float length = 1;
  std::vector<Track> tracks;

  // Linear between position keys, slerp between rotation keys; held before the first key and
  // after the last. Returns nothing for a channel the track does not key.
  static std::optional<glm::vec3> samplePosition(const Track& track, float time);
  static std::optional<glm::quat> sampleRotation(const Track& track, float time);

  // Throws DataError("WHERE: what") naming the track and key that is wrong.
  static AnimationClip fromJson(const nlohmann::json& data);
};

}  // namespace engine
