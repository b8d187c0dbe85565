#pragma once
// Where a type's listed fields sit inside it, learnt once per type from a sample, so that
// copying a component goes straight to its members instead of walking its field list.
#include "engine/core/Fields.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Component;

struct FieldLayout {
  FieldLayout(Component& sample, std::size_t size);

  struct Bytes {
    std::uint32_t offset, size;
  };
  bool byOffset = true;  // false if a field lives outside the object itself: no plan below
  // Offsets from the component's address. Plain values are byte ranges, neighbours in memory
  // merged; references hold ids that a copy remaps; owning fields (strings, lists, events)
  // need a copy of their own.
  std::vector<Bytes> plain;
  std::vector<std::uint32_t> refs;
  std::vector<FieldDesc> owning;  // value holds the offset
};

}  // namespace engine
