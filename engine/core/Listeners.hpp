#pragma once
// Callbacks added at run time, told in the order they were added. Every add returns the id that
// remove takes, so whoever subscribes with a captured `this` can unsubscribe before it goes.
#include <algorithm>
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
    (telling_ ? added_ : entries_).push_back({next_, std::move(listener)});
    return next_++;
  }
  void remove(ListenerId id) {
    for (auto* list : {&entries_, &added_})
      for (auto& entry : *list)
        if (entry.id == id) entry.removed = true;
    if (telling_ == 0) settle();
  }
  void clear() {
    for (auto* list : {&entries_, &added_})
      for (auto& entry : *list) entry.removed = true;
    if (telling_ == 0) settle();
  }

  // Tells the listeners in place, without copying the list (it runs every frame). While it
  // tells, nothing in the list moves or is destroyed, since a listener may be running: one
  // added is kept aside and told from the next time on, one removed is only marked, and is not
  // told again even later in this same telling (what it captured may be gone).
  void notify(Args... args) const {
    struct Telling {
      const Listeners& list;
      explicit Telling(const Listeners& l) : list(l) { ++list.telling_; }
      ~Telling() {
        if (--list.telling_ == 0) list.settle();
      }
    } telling(*this);
    for (const Entry& entry : entries_)
      if (!entry.removed) entry.listener(args...);
  }

  std::size_t size() const {
    const auto live = [](const Entry& e) { return !e.removed; };
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
  }

private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool removed = false;
  };

  // Once no telling is running: the marked entries go, the ones added meanwhile join.
  void settle() const {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (Entry& entry : added_)
      if (!entry.removed) entries_.push_back(std::move(entry));
    added_.clear();
  }

  // Mutable so that a const telling can settle what its listeners changed.
  mutable std::vector<Entry> entries_;
  mutable std::vector<Entry> added_;
  mutable int telling_ = 0;
  ListenerId next_ = 1;
};

}  // namespace engine
