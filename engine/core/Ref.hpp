#pragma once
// A handle to an engine object: cheap to copy, tests false once the object is destroyed.
#include "engine/core/Object.hpp"

#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Object::find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  // The reflection layer writes ids it has checked to be a T.
  ObjectId& idSlot() { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  ObjectId id_;
};

}  // namespace engine
