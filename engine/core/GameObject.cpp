/*
 * Owns an object's components and carries its active state down the transform tree. An object is
 * active in the hierarchy only when it is live, not destroyed, active itself and under an active
 * parent. Changes to a staged or asset object are just stored; on a live one they also run
 * component callbacks, which may change the object or its children meanwhile.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string n, State state, std::size_t components)
    : name(std::move(n)), state_(state), world_(&world) {
  // The transform goes in directly, not through addComponent, so it is always first and
  // componentsVersion_ stays 0.
  components_.reserve(components);
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go newest first; the transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  componentsChanged();
  if (state_ == State::Live) {
    world_->registerComponent(c);
    if (activeInHierarchy_) {
      // The id is taken before awake(), because afterwards c may be gone and only the lookup can
      // tell.
      const ObjectId id = c.id();
      c.awoken_ = true;
      c.awake();
      if (Object::find(id) && c.enabled_ && !c.destroyed_) c.onEnable();  // it may have removed itself
    }
  }
  return c;
}

void GameObject::componentsChanged() {
  ++componentsVersion_;
  if (state_ != State::Live) return;
  for (auto& c : components_) c->onObjectChanged();
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (state_ != State::Live) return;
  for (auto& c : components_) c->onObjectChanged();
}

Component* GameObject::getComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (state_ != State::Live) return;
  Transform* parent = transform_->parent();
  // A root counts as having an active parent.
  refreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
  // Comes after refreshActive, once the flags below this object are up to date.
  if (!on) world_->stopSequencesOfInactive();
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = state_ == State::Live && parentActive && activeSelf_ && !destroyed_;
  if (now == activeInHierarchy_) return;  // nothing below can change either
  activeInHierarchy_ = now;
  if (now) {
    world_->wake(*this);
  } else {
    // Indexed because onDisable may add a component and reallocate the list, which would break
    // iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.awoken_ && c.enabled_ && !c.destroyed_) c.onDisable();
    }
  }
  // The children list may change in callbacks; walk a copy.
  auto children = transform_->children();
  // Passes the member, not `now`, since a callback may have switched this object again.
  for (Transform* child : children) child->gameObject().refreshActive(activeInHierarchy_);
}

std::string GameObject::path() const {
  std::string p = name;
  // Built from the leaf upwards: "C", then "B/C", then "A/B/C".
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

}  // namespace engine
