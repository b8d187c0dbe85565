/*
 * Walks a sample component's fields once and sorts them by what a copy must do with each: raw byte
 * ranges, reference ids to remap, or owning values to assign. The recorder fills those lists
 * during the visit, then the constructor merges the plain ranges. One field outside the sample
 * empties every list, leaving the caller to visit both components instead.
 */
#include "engine/core/FieldLayout.hpp"

#include "engine/core/Component.hpp"

#include <algorithm>

namespace engine {
namespace {

// The size of a field that is copied byte for byte, or 0 for one that is not.
std::uint32_t plainSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return sizeof(bool);
    case FieldKind::Int:
    case FieldKind::Enum: return sizeof(int);
    case FieldKind::Float: return sizeof(float);
    case FieldKind::Double: return sizeof(double);
    case FieldKind::Vec2: return sizeof(glm::vec2);
    case FieldKind::Vec3: return sizeof(glm::vec3);
    case FieldKind::Quat: return sizeof(glm::quat);
    case FieldKind::Color: return sizeof(Color);
    default: return 0;
  }
}

}  // namespace

FieldLayout::FieldLayout(Component& sample, std::size_t size) {
  struct Recorder final : FieldVisitor {
    FieldLayout& layout;
    const char* base;
    std::size_t size;
    Recorder(FieldLayout& l, const char* b, std::size_t s) : layout(l), base(b), size(s) {}
    void visit(const FieldDesc& f) override {
      const auto* at = static_cast<const char*>(f.value);
      if (at < base || at >= base + size) {
        layout.byOffset = false;
        return;
      }
      const auto offset = static_cast<std::uint32_t>(at - base);
      if (const std::uint32_t bytes = plainSize(f.kind)) {
        layout.plain.push_back({offset, bytes});
      } else if (f.kind == FieldKind::Ref) {
        layout.refs.push_back(offset);
      } else {
        FieldDesc d = f;
        // Not a real pointer: an offset that must be added to a component's address before use.
        d.value = reinterpret_cast<void*>(std::uintptr_t(offset));
        d.enumNames = nullptr;  // only valid during the visit
        layout.owning.push_back(d);
      }
    }
  } recorder(*this, reinterpret_cast<const char*>(&sample), size);
  sample.fields(recorder);
  if (!byOffset) {
    plain.clear();
    refs.clear();
    owning.clear();
    return;
  }

  // Merging compares only with the last range, so offsets must ascend. Ranges {8, 4} and {12, 12}
  // touch and become {8, 16}; a padding gap keeps ranges apart.
  std::sort(plain.begin(), plain.end(), [](Bytes a, Bytes b) { return a.offset < b.offset; });
  std::vector<Bytes> merged;
  for (Bytes b : plain) {
    if (!merged.empty() && b.offset <= merged.back().offset + merged.back().size)
      merged.back().size = std::max(merged.back().size, b.offset + b.size - merged.back().offset);
    else
      merged.push_back(b);
  }
  plain = std::move(merged);
}

}  // namespace engine
