/*
 * Runs bindings to named methods first, in the order added, then the plain listeners. Bindings
 * hold object ids instead of pointers, so a target may be destroyed before the event fires.
 */
#include "engine/core/Event.hpp"

#include "engine/core/GameObject.hpp"
#include "platform/log/Log.hpp"

namespace engine {

void Event::addPersistentListener(const Object& target, std::string method, MethodArgument argument) {
  bindings_.push_back({target.id(), std::move(method), std::move(argument)});
}

ListenerId Event::addListener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }

void Event::removeListener(ListenerId id) { listeners_.remove(id); }

void Event::invoke() {
  // A copy: a listener may change the bindings while they run.
  auto bindings = bindings_;
  for (auto& b : bindings) {
    Object* target = Object::find(b.target);
    if (!target) continue;  // destroyed targets are skipped, as editors do
    if (auto* c = dynamic_cast<Component*>(target)) {
      if (!c->destroyed()) c->callMethod(b.method, b.argument);
      continue;
    }
    // Whatever is not a Component is taken to be a GameObject, so no other kind of object may be
    // bound.
    auto* go = static_cast<GameObject*>(target);
    Component* found = nullptr;
    // The first live component that lists the method gets the call; later ones with the same
    // method do not.
    for (auto& c : go->components())
      if (!c->destroyed() && c->findMethod(b.method)) {
        found = c.get();
        break;
      }
    if (found)
      found->callMethod(b.method, b.argument);
    else
      platform::log::warning("{}: no component has a method \"{}\"", go->path(), b.method);
  }
  listeners_.notify();
}

}  // namespace engine
