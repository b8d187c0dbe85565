#pragma once
#include "engine/core/FieldLayout.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Methods.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class Collider;
class Component;
class GameObject;
class Transform;
class World;

// Callbacks a component type gives a body of its own to (Component::callbacks).
namespace callback {
constexpr std::uint32_t kContacts = 1;  // any of the trigger and collision callbacks
constexpr std::uint32_t kUpdate = 2;
constexpr std::uint32_t kFixedUpdate = 4;
constexpr std::uint32_t kLateUpdate = 8;
}  // namespace callback

namespace detail {
// Worked out from the type: a callback it inherits from Behaviour unchanged is an empty one.
template <class T>
constexpr std::uint32_t callbacksOf() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    using Empty = void (Behaviour::*)(Collider&);
    using EmptyStep = void (Behaviour::*)();
    constexpr bool contacts = !std::is_same_v<decltype(&T::onTriggerEnter), Empty> ||
                              !std::is_same_v<decltype(&T::onTriggerStay), Empty> ||
                              !std::is_same_v<decltype(&T::onTriggerExit), Empty> ||
                              !std::is_same_v<decltype(&T::onCollisionEnter), Empty> ||
                              !std::is_same_v<decltype(&T::onCollisionExit), Empty>;
    return (contacts ? callback::kContacts : 0) |
           (std::is_same_v<decltype(&T::update), EmptyStep> ? 0 : callback::kUpdate) |
           (std::is_same_v<decltype(&T::fixedUpdate), EmptyStep> ? 0 : callback::kFixedUpdate) |
           (std::is_same_v<decltype(&T::lateUpdate), EmptyStep> ? 0 : callback::kLateUpdate);
  } else {
    return 0;
  }
}
}  // namespace detail

// Declares a component's type name and default factory. Put it first in the class body.
#define SWARM_COMPONENT(Type)                                                                      \
public:                                                                                            \
  static constexpr std::string_view kTypeName = #Type;                                             \
  std::string_view typeName() const override { return kTypeName; }                                 \
  std::unique_ptr<::engine::Component> makeDefault() const override { return std::make_unique<Type>(); } \
  std::uint32_t callbacks() const override { return ::engine::detail::callbacksOf<Type>(); }         \
  const ::engine::FieldLayout& fieldLayout() override {                                             \
    static const ::engine::FieldLayout layout(*this, sizeof(Type));                                 \
    return layout;                                                                                  \
  }

class Component : public Object {
public:
  static constexpr std::string_view kTypeName = "Component";

  virtual std::string_view typeName() const = 0;
  // A fresh instance of the same type with its defaults (Instantiate copies the fields into it).
  virtual std::unique_ptr<Component> makeDefault() const = 0;
  virtual void fields(FieldVisitor&) {}
  virtual const FieldLayout& fieldLayout() = 0;
  virtual void methods(MethodVisitor&) {}

  // Cheaper than a dynamic_cast on the engine's hot paths.
  virtual Behaviour* asBehaviour() { return nullptr; }
  // callback:: bits of the callbacks this type overrides, so the engine can skip the others.
  virtual std::uint32_t callbacks() const { return 0; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* getComponent() const;

  // Calls a method listed in methods() now, with `argument` when it takes one. An unknown name,
  // or an argument of another kind than the method takes, warns once per type and name.
  bool callMethod(std::string_view name, const MethodArgument& argument = {});
  std::optional<MethodSignature> findMethod(std::string_view name);

  // Lifecycle, called by the engine.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // On a live object whose layer changed, or that a component joined or left: for systems that
  // keep what they found on the object.
  virtual void onObjectChanged() {}

private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool destroyed_ = false;  // destroy requested: no further callbacks
};

}  // namespace engine
