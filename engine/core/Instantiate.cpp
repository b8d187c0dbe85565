#include "engine/core/Instantiate.hpp"

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"

#include <algorithm>

namespace engine {
namespace {

struct Collector final : FieldVisitor {
  std::vector<FieldDesc>& out;
  explicit Collector(std::vector<FieldDesc>& o) : out(o) {}
  void visit(const FieldDesc& f) override { out.push_back(f); }
};

// Original id -> copy id for every object and component of the copied tree: a small
// open-addressing table, reused between calls so that copying allocates nothing for it.
class Remap {
public:
  void reset(std::size_t expected) {
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots_.assign(size, {});
    mask_ = size - 1;
  }
  void add(ObjectId from, ObjectId to) {
    std::size_t i = hash(from);
    while (slots_[i].first) i = (i + 1) & mask_;
    slots_[i] = {from, to};
  }
  ObjectId operator()(ObjectId id) const {
    if (!id) return id;
    for (std::size_t i = hash(id); slots_[i].first; i = (i + 1) & mask_)
      if (slots_[i].first == id) return slots_[i].second;
    return id;
  }

private:
  std::size_t hash(ObjectId id) const { return (id.index * 2654435761u) & mask_; }
  std::vector<std::pair<ObjectId, ObjectId>> slots_;
  std::size_t mask_ = 0;
};

template <class T>
void assign(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

void copyValue(const FieldDesc& f, void* dst, const void* src, const Remap& remap) {
  switch (f.kind) {
    case FieldKind::Bool: assign<bool>(dst, src); break;
    case FieldKind::Int:
    case FieldKind::Enum: assign<int>(dst, src); break;
    case FieldKind::Float: assign<float>(dst, src); break;
    case FieldKind::Double: assign<double>(dst, src); break;
    case FieldKind::String: assign<std::string>(dst, src); break;
    case FieldKind::Vec2: assign<glm::vec2>(dst, src); break;
    case FieldKind::Vec3: assign<glm::vec3>(dst, src); break;
    case FieldKind::Quat: assign<glm::quat>(dst, src); break;
    case FieldKind::Color: assign<Color>(dst, src); break;
    case FieldKind::IntList: assign<std::vector<int>>(dst, src); break;
    case FieldKind::FloatList: assign<std::vector<float>>(dst, src); break;
    case FieldKind::StringList: assign<std::vector<std::string>>(dst, src); break;
    case FieldKind::Vec3List: assign<std::vector<glm::vec3>>(dst, src); break;
    case FieldKind::Ref: *static_cast<ObjectId*>(dst) = remap(*static_cast<const ObjectId*>(src)); break;
    case FieldKind::RefList: {
      auto* from = const_cast<void*>(src);
      const std::size_t n = f.refList->size(from);
      f.refList->resize(dst, n);
      for (std::size_t i = 0; i < n; ++i) f.refList->at(dst, i) = remap(f.refList->at(from, i));
      break;
    }
    case FieldKind::Event: {
      auto& to = *static_cast<Event*>(dst);
      to.bindings() = static_cast<const Event*>(src)->bindings();
      for (auto& b : to.bindings()) b.target = remap(b.target);
      break;
    }
  }
}

struct Copy {
  Component* from;
  Component* to;
};

std::size_t countTree(const GameObject& go) {
  std::size_t n = go.components().size() + 1;
  for (Transform* child : go.transform().children()) n += countTree(child->gameObject());
  return n;
}

GameObject& cloneTree(World& world, GameObject& original, Transform* parent, Remap& remap, std::vector<Copy>& copies) {
  GameObject& clone = world.createStaged(original.name, parent);
  clone.layer = original.layer;
  if (!original.activeSelf()) clone.setActive(false);
  clone.reserveComponents(original.components().size());
  clone.transform().reserveChildren(original.transform().children().size());
  remap.add(original.id(), clone.id());
  remap.add(original.transform().id(), clone.transform().id());
  copies.push_back({&original.transform(), &clone.transform()});
  for (auto& c : original.components()) {
    if (c.get() == &original.transform() || c->destroyed()) continue;
    Component& copy = clone.addComponent(c->makeDefault());
    if (!c->enabled()) copy.setEnabled(false);
    remap.add(c->id(), copy.id());
    copies.push_back({c.get(), &copy});
  }
  for (Transform* child : original.transform().children())
    if (!child->gameObject().destroyed()) cloneTree(world, child->gameObject(), &clone.transform(), remap, copies);
  return clone;
}

}  // namespace

GameObject& cloneStaged(GameObject& original, Transform* parent) {
  World& world = original.world();
  // Scratch space kept between calls (the engine runs on one thread).
  static Remap remap;
  static std::vector<Copy> copies;
  static std::vector<FieldDesc> from, to;
  const std::size_t count = countTree(original);
  remap.reset(count);
  copies.clear();
  copies.reserve(count);
  GameObject& root = cloneTree(world, original, parent, remap, copies);

  for (const Copy& c : copies) {
    const FieldLayout& layout = c.from->fieldLayout();
    if (layout.byOffset) {
      auto* src = reinterpret_cast<char*>(c.from);
      auto* dst = reinterpret_cast<char*>(c.to);
      for (const FieldDesc& f : layout.fields) {
        const auto offset = reinterpret_cast<std::uintptr_t>(f.value);
        copyValue(f, dst + offset, src + offset, remap);
      }
      continue;
    }
    from.clear();
    to.clear();
    Collector a(from), b(to);
    c.from->fields(a);
    c.to->fields(b);
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) copyValue(to[i], to[i].value, from[i].value, remap);
  }
  return root;
}
GameObject& instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  GameObject& root = cloneStaged(original, parent);
  root.name = original.name + "(Clone)";
  root.transform().setPositionAndRotation(position, rotation);
  original.world().activate({&root});
  return root;
}

GameObject& instantiate(GameObject& original) {
  GameObject& root = cloneStaged(original, original.transform().parent());
  root.name = original.name + "(Clone)";
  original.world().activate({&root});
  return root;
}

}  // namespace engine
