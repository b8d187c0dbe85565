/*
 * Builds a clip from JSON and reads a position or rotation back from a track at a given time. All
 * checking happens while loading: fromJson takes the length first, then has keys() hold each key's
 * time against it. Sampling relies on the sorted, distinct key times this leaves, keeps no state
 * between calls, and can be asked for times in any order.
 */
#include "engine/anim/AnimationClip.hpp"

#include "engine/anim/JsonChecks.hpp"
#include "engine/core/Transform.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

glm::vec3 vec3(const json& v, const std::string& where) { return readAt<DataError>(v, where, readVec3); }

// An empty list is refused, so an empty channel in a loaded track can only mean that the file
// doesn't key it.
template <class T, class Convert>
std::vector<AnimationClip::Key<T>> keys(const json& list, float length, const std::string& where, Convert convert) {
  if (!list.is_array() || list.empty()) fail(where, "expected a non-empty array of keys");
  std::vector<AnimationClip::Key<T>> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = fmt::format("{}[{}]", where, i);
    const json& k = list[i];
    if (!k.is_object() || !k.contains("time") || !k.contains("value")) fail(at, "a key needs \"time\" and \"value\"");
    onlyKeys(k, {"time", "value"}, at);
    const float time = finiteNumber(k["time"], at + ".time");
    if (time < 0 || time > length) fail(at + ".time", fmt::format("{} is outside the clip (0 to {})", time, length));
    // Equal times are refused too: sample() divides by the gap between two neighbouring keys, and
    // segment() searches by time.
    if (!out.empty() && time <= out.back().time) fail(at + ".time", "keys must be in increasing time");
    out.push_back({time, convert(vec3(k["value"], at + ".value"))});
  }
  return out;
}

// Index of the last key at or before `time` (keys are sorted by time).
template <class K>
std::size_t segment(const std::vector<K>& keys, float time) {
  // With keys at 0, 0.5 and 1 and time 0.5, upper_bound stops at the key at 1, and one step back
  // gives index 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

template <class T, class Mix>
std::optional<T> sample(const std::vector<AnimationClip::Key<T>>& keys, float time, Mix mix) {
  if (keys.empty()) return std::nullopt;
  // These two returns hold the end poses and also guarantee that key i + 1 exists below; a single
  // key is always answered here.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const std::size_t i = segment(keys, time);
  const auto& a = keys[i];
  const auto& b = keys[i + 1];
  // The weight is the share of the gap already passed: between keys at 0.2 and 0.6, time 0.3 gives
  // 0.25.
  return mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace

std::optional<glm::vec3> AnimationClip::samplePosition(const Track& track, float time) {
  return sample(track.position, time, [](glm::vec3 a, glm::vec3 b, float w) { return glm::mix(a, b, w); });
}

std::optional<glm::quat> AnimationClip::sampleRotation(const Track& track, float time) {
  // slerp turns the shorter way round, so a turn of more than 180 degrees needs keys in between.
  return sample(track.rotation, time, [](glm::quat a, glm::quat b, float w) { return glm::slerp(a, b, w); });
}

AnimationClip AnimationClip::fromJson(const json& data) {
  if (!data.is_object()) fail("clip", "expected an object with \"length\" and \"tracks\"");
  onlyKeys(data, {"length", "tracks"}, "");
  AnimationClip clip;
  if (!data.contains("length")) fail("length", "missing");
  clip.length = finiteNumber(data["length"], "length");
  if (clip.length <= 0) fail("length", "must be greater than 0");
  if (!data.contains("tracks") || !data["tracks"].is_array()) fail("tracks", "expected an array");
  for (std::size_t i = 0; i < data["tracks"].size(); ++i) {
    const json& t = data["tracks"][i];
    // Errors name the track by index alone until its path has been checked, and by index and path
    // afterwards.
    std::string where = fmt::format("tracks[{}]", i);
    if (!t.is_object() || !t.contains("path") || !t["path"].is_string() || t["path"].get<std::string>().empty())
      fail(where, "a track needs a \"path\" naming a child object");
    onlyKeys(t, {"path", "position", "rotation"}, where);
    Track track;
    track.path = t["path"].get<std::string>();
    where = fmt::format("tracks[{}] ({})", i, track.path);
    if (t.contains("position")) track.position = keys<glm::vec3>(t["position"], clip.length, where + ".position", [](glm::vec3 v) { return v; });
    if (t.contains("rotation")) track.rotation = keys<glm::quat>(t["rotation"], clip.length, where + ".rotation", eulerDegrees);
    if (track.position.empty() && track.rotation.empty()) fail(where, "keys neither position nor rotation");
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

}  // namespace engine
