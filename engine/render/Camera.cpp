#include "engine/render/Camera.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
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

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace engine
