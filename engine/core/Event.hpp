#pragma once
// A scene-bound event: persistent listeners (a target object or component, a method name and
// the method's one static argument if it takes one, set in scene files and copied with the
// object) run in order, then run-time listeners.
#include "engine/core/Listeners.hpp"
#include "engine/core/Methods.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Event {
public:
  struct Binding {
    ObjectId target;  // a component, or an object (its first component with the method)
    std::string method;
    MethodArgument argument;  // none for a method without a parameter
  };

  void addPersistentListener(const Object& target, std::string method, MethodArgument argument = {});
  ListenerId addListener(std::function<void()> fn);
  void removeListener(ListenerId id);

  void invoke();

  std::vector<Binding>& bindings() { return bindings_; }
  const std::vector<Binding>& bindings() const { return bindings_; }
  std::size_t listenerCount() const { return listeners_.size(); }

private:
  std::vector<Binding> bindings_;
  Listeners<> listeners_;
};

}  // namespace engine
