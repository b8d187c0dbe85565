/*
 * Keeps a list of the enabled cameras, picks the main one from it, and derives the view and
 * projection matrices and a visibility test from a camera's transform and settings. The list is
 * shared by all worlds, so main() filters by the current one. The camera enabled earliest wins,
 * and enabling one again puts it at the end.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

std::vector<Ref<Camera>>& cameras() {
  static std::vector<Ref<Camera>> list;
  return list;
}

}  // namespace

void Camera::fields(FieldVisitor& v) {
  v.field("fieldOfView", fieldOfView);
  v.field("nearClip", nearClip);
  v.field("farClip", farClip);
  v.field("background", background);
  v.field("orthographic", orthographic);
  v.field("orthographicSize", orthographicSize);
}

void Camera::onEnable() { cameras().emplace_back(*this); }

void Camera::onDisable() {
  auto& list = cameras();
  list.erase(std::remove(list.begin(), list.end(), Ref<Camera>(*this)), list.end());
}

Camera* Camera::main() {
  auto& list = cameras();
  std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
  for (auto& c : list)
    if (c->isActiveAndEnabled() && World::hasCurrent() && &c->world() == &World::current()) return c.get();
  return nullptr;
}

glm::mat4 Camera::view() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAt(eye, eye + t.forward(), t.up());
}

// The aspect ratio is not known here, so the left and right sides go untested and a ball beyond
// them still passes.
bool Camera::mayShow(glm::vec3 point, float radius) const {
  const glm::vec3 p = glm::vec3(view() * glm::vec4(point, 1.0f));
  const float depth = -p.z;  // the view looks down its -Z
  if (depth + radius < nearClip || depth - radius > farClip) return false;
  if (orthographic) return std::abs(p.y) - radius <= orthographicSize;
  // Half the visible height per unit of depth. The clamp keeps the tangent finite, as 180 degrees
  // would halve to 90. At 90 degrees the slope is 1, so a ball of radius 1 at depth 10 passes up
  // to a height of about 11.41.
  const float slope = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
  // The ball touches the view's top or bottom plane once its centre is within radius of it.
  return std::abs(p.y) - radius * std::sqrt(1 + slope * slope) <= depth * slope;
}

glm::mat4 Camera::projection(float aspect) const {
  if (aspect <= 0) aspect = 1;
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace engine
