#pragma once
// Copies an object tree. Reference fields that pointed inside the original tree point to the
// matching copies; references to anything else are kept. The copies are awake before this
// returns; their start() runs before their first update or fixed update.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

GameObject& instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
GameObject& instantiate(GameObject& original);  // at the original's own pose, under its parent

// The copy without waking it (loaders wake whole scenes at once).
GameObject& cloneStaged(GameObject& original, Transform* parent);

}  // namespace engine
