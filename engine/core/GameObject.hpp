#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Pool.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;
class World;

class GameObject : public Object {
public:
  static constexpr std::string_view kTypeName = "GameObject";
  using ComponentList = std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

  // Staged: built by a loader or Instantiate, not yet awake. Live: in play.
  // Asset: a prefab kept as a template; never awake, never updated, only copied.
  enum class State { Staged, Live, Asset };

  // Room is made for `components` components, the transform included.
  GameObject(World& world, std::string name, State state, std::size_t components = 1);
  ~GameObject() override;

  std::string name;

  int layer() const { return layer_; }
  void setLayer(int layer);

  World& world() const { return *world_; }
  State state() const { return state_; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  // Kept across scene loads (only the root of a tree can be kept; it keeps its children).
  bool keptAcrossLoads() const { return kept_; }

  // Adds a component; on a live, active object it is awake (and enabled) before this returns.
  template <class T>
  T& addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
  }
  Component& addComponent(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* getComponent(std::string_view typeName) const;

  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  const ComponentList& components() const { return components_; }

  // "Parent/Child" from the root down, for messages.
  std::string path() const;

  bool destroyed() const { return destroyed_; }
  // Its place in the world's list of objects, which keeps their order of creation: roots are
  // listed in this order (World::roots).
  std::size_t creationRank() const { return slot_; }
  // Counts components joining and leaving, so systems can keep what they found on the object.
  std::uint32_t componentsVersion() const { return componentsVersion_; }

private:
  friend class World;
  friend class Component;
  friend class SceneManager;
  friend class Transform;
  void refreshActive(bool parentActive);
  // A component joined or left: counted, and told to the components of a live object.
  void componentsChanged();

  // Beside the layer, so that no padding is left between them.
  int layer_ = 0;
  State state_;
  World* world_;
  Transform* transform_ = nullptr;
  ComponentList components_;
  std::uint32_t componentsVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only for live objects
  bool kept_ = false;
  bool destroyed_ = false;
  std::size_t slot_ = 0;  // position in the world's object list
};

}  // namespace engine

#include "engine/core/Transform.hpp"

namespace engine {

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && state_ == State::Live && !activeInHierarchy_) return nullptr;
  if (auto* c = getComponent<T>()) return c;
  for (Transform* child : transform_->children())
    if (auto* c = child->gameObject().getComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto walk = [&](auto& self, const GameObject& go) -> void {
    if (!includeInactive && go.state_ == State::Live && !go.activeInHierarchy_) return;
    for (auto& c : go.components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : go.transform_->children()) self(self, child->gameObject());
  };
  walk(walk, *this);
  return out;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace engine
