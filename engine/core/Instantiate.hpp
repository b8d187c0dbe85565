#pragma once
// Copies an object tree. Reference fields that pointed inside the original tree point to the
// matching copies; references to anything else are kept. The copies are awake before this
// returns; their start() runs before their first update or fixed update.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <type_traits>

namespace engine {

class Component;
class GameObject;
class Transform;

GameObject& instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
GameObject& instantiate(GameObject& original);  // at the original's own pose, under its parent

// Copies the component's object (with its children) and returns the copy's counterpart of
// `original`, which must not be on its way out (a component being destroyed is not copied).
Component& instantiate(Component& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
template <class T>
T& instantiate(T& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr)
  requires(std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>)
{
  return static_cast<T&>(instantiate(static_cast<Component&>(original), position, rotation, parent));
}

// The copy without waking it (loaders wake whole scenes at once).
GameObject& cloneStaged(GameObject& original, Transform* parent);

}  // namespace engine
