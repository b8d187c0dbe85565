#pragma once
// A handle to an engine object, cheap to copy and never dangling.
//
// Destroying an object asks for it to go; it goes at the end of the frame. Two questions follow:
//   alive() / live()  "does it still count?": false / null from the moment destroy is asked.
//                     Managers, singletons and anything deciding whether a thing is present
//                     ask this: a destroyed manager counts as absent at once.
//   get() / bool      "is it still in memory?": finds the object until the end of the frame, so
//                     code finishing with it this frame (its onDestroy, a contact being handed
//                     out) can still read it; null once it is removed.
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
  T* live() const {
    T* object = get();
    return object && !object->destroyed() ? object : nullptr;
  }
  bool alive() const { return live() != nullptr; }

  ObjectId id() const { return id_; }
  // The reflection layer writes ids it has checked to be a T.
  ObjectId& idSlot() { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  ObjectId id_;
};

}  // namespace engine
