#pragma once
#include "engine/core/FieldLayout.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Methods.hpp"
#include "engine/core/Object.hpp"

#include <memory>
#include <vector>
#include <string_view>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;
class World;

// Declares a component's type name and default factory. Put it first in the class body.
#define SWARM_COMPONENT(Type)                                                                      \
public:                                                                                            \
  static constexpr std::string_view kTypeName = #Type;                                             \
  std::string_view typeName() const override { return kTypeName; }                                 \
  std::unique_ptr<::engine::Component> makeDefault() const override { return std::make_unique<Type>(); } \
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

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* getComponent() const;

  // Calls a method listed in methods() now. Unknown names warn once per type and name.
  bool callMethod(std::string_view name);
  bool hasMethod(std::string_view name);

  // Lifecycle, called by the engine.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool destroyed_ = false;  // destroy requested: no further callbacks
};

}  // namespace engine
