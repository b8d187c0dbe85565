#pragma once
// Callbacks added at run time, told in the order they were added. Every add returns the id that
// remove takes, so whoever subscribes with a captured `this` can unsubscribe before it goes.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = int;

template <class... Args>
class Listeners {
public:
  using Listener = std::function<void(Args...)>;

  ListenerId add(Listener listener) {
    entries_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void remove(ListenerId id) {
    std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
  }
  void clear() { entries_.clear(); }

  // Tells a copy of the list: a listener may add or remove listeners while it is told.
  void notify(Args... args) const {
    const auto entries = entries_;
    for (const auto& entry : entries) entry.second(args...);
  }

  std::size_t size() const { return entries_.size(); }

private:
  std::vector<std::pair<ListenerId, Listener>> entries_;
  ListenerId next_ = 1;
};

}  // namespace engine
