/*
 * Tracks thrown bodies in one shared queue, oldest first, and takes them out by switching their
 * parts off. thrown() adds a body and enforces the cap itself; due() and inNearBand() only answer,
 * leaving the call to retire() to whoever asks. Without a main camera a body counts as out of
 * view, so due() is true, while inNearBand() is false.
 */
#include "game/RagdollRetirement.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "game/CharacterCtrl.hpp"
#include "game/GameManager.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

// A body thrown again while live keeps its place in the queue. Empty references go first so that
// the front can be dereferenced, and each retire() removes that front entry, so the loop ends: 41
// bodies become 40.
void RagdollRetirement::thrown(CharacterCtrl& body) {
  std::erase_if(live_, [](const engine::Ref<CharacterCtrl>& b) { return !b; });  // gone with their scene
  if (!live(body)) live_.emplace_back(body);
  while (live_.size() > static_cast<std::size_t>(kMaxLive)) retire(*live_.front());
}

bool RagdollRetirement::due(const CharacterCtrl& body) { return !inView(body) || (atRest(body) && awayFromPlay(body)); }

bool RagdollRetirement::live(const CharacterCtrl& body) {
  return std::any_of(live_.begin(), live_.end(), [&](const engine::Ref<CharacterCtrl>& b) { return b == &body; });
}

void RagdollRetirement::retire(CharacterCtrl& body) {
  std::erase_if(live_, [&](const engine::Ref<CharacterCtrl>& b) { return !b || b == &body; });
  // Only the parts' own objects go; the character and its owner's logic stay as they are.
  for (auto& part : body.bodyparts)
    if (engine::Collider* c = part.get(); c && &c->gameObject() != &body.gameObject()) c->gameObject().setActive(false);
}

bool RagdollRetirement::inView(const CharacterCtrl& body) {
  constexpr float kPartReach = 0.5f;  // a part's farthest point from its centre, with room to spare
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  for (auto& part : body.bodyparts)
    if (engine::Collider* c = part.get(); c && camera->mayShow(c->transform().position(), kPartReach)) return true;
  return false;
}

// Depth is measured along the view direction, so parts behind the camera count too, and one 5
// ahead and 20 aside is inside the band of 7. Switched-off parts do not count.
bool RagdollRetirement::inNearBand(const CharacterCtrl& body) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Transform& eye = camera->transform();
  const glm::vec3 from = eye.position(), ahead = eye.forward();
  for (auto& part : body.bodyparts)
    if (const engine::Collider* c = part.get();
        c && c->gameObject().activeInHierarchy() && glm::dot(c->transform().position() - from, ahead) < kNearBand)
      return true;
  return false;
}

// Parts without a rigid body are passed over; one part faster than kRestSpeed is enough to fail.
bool RagdollRetirement::atRest(const CharacterCtrl& body) {
  for (auto& part : body.bodyparts) {
    const engine::Collider* c = part.get();
    const engine::Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (rb && glm::length(rb->velocity()) > kRestSpeed) return false;
  }
  return true;
}

// Play goes on around the crowd's leader; with no crowd left, nothing is away from it.
bool RagdollRetirement::awayFromPlay(const CharacterCtrl& body) {
  GameManager* gm = GameManager::live();
  const engine::Transform* leader = gm ? gm->primarytarget() : nullptr;
  const engine::Collider* first = body.bodyparts.empty() ? nullptr : body.bodyparts.front().get();
  if (!leader || !first) return false;
  return glm::length(first->transform().position() - leader->position()) > kPlayReach;
}
