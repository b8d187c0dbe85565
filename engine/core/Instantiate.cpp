#include "engine/core/Instantiate.hpp"

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Collector final : FieldVisitor {
  std::vector<FieldDesc>& out;
  explicit Collector(std::vector<FieldDesc>& o) : out(o) {}
  void visit(const FieldDesc& f) override { out.push_back(f); }
};

// Original id -> copy id for every object and component of the copied tree: a small
// open-addressing table, reused between calls so that copying allocates nothing for it. An
// entry counts only when stamped with the current copy, so starting a copy clears nothing.
class Remap {
public:
  void reset(std::size_t expected) {
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    if (size > slots_.size() || ++stamp_ == 0) {
      slots_.assign(std::max(size, slots_.size()), {});
      stamp_ = 1;
    }
    mask_ = size - 1;  // only the front of a table grown for a big tree: a small copy stays in cache
  }
  void add(ObjectId from, ObjectId to) {
    std::size_t i = hash(from);
    while (slots_[i].stamp == stamp_) i = (i + 1) & mask_;
    slots_[i] = {from, to, stamp_};
  }
  ObjectId operator()(ObjectId id) const {
    if (!id) return id;
    for (std::size_t i = hash(id); slots_[i].stamp == stamp_; i = (i + 1) & mask_)
      if (slots_[i].from == id) return slots_[i].to;
    return id;
  }

private:
  struct Entry {
    ObjectId from, to;
    std::uint32_t stamp = 0;
  };
  std::size_t hash(ObjectId id) const { return (id.index * 2654435761u) & mask_; }
  std::vector<Entry> slots_;
  std::size_t mask_ = 0;
  std::uint32_t stamp_ = 0;
};

template <class T>
void assign(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

void copyValue(const FieldDesc& f, void* dst, const void* src, const Remap& remap);

// A copied record's references, pointed at the clones in place.
struct RemapInPlace final : FieldVisitor {
  const Remap& remap;
  explicit RemapInPlace(const Remap& r) : remap(r) {}
  void visit(const FieldDesc& f) override { copyValue(f, f.value, f.value, remap); }
};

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
    case FieldKind::RecordList: {
      if (dst != src) f.records->assign(dst, src);
      RemapInPlace inPlace(remap);
      for (std::size_t i = 0; i < f.records->size(dst); ++i) f.records->fields(dst, i, inPlace);
      break;
    }
    case FieldKind::Event: {
      auto& to = *static_cast<Event*>(dst);
      to.bindings() = static_cast<const Event*>(src)->bindings();
      for (auto& b : to.bindings()) {
        b.target = remap(b.target);
        if (auto* id = std::get_if<ObjectId>(&b.argument)) *id = remap(*id);
      }
      break;
    }
  }
}

// Plain runs are a few words long: copied inline, word by word, rather than through a call.
void copyBytes(char* dst, const char* src, std::uint32_t n) {
  for (; n >= 8; n -= 8, dst += 8, src += 8) std::memcpy(dst, src, 8);
  if (n >= 4) {
    std::memcpy(dst, src, 4);
    n -= 4, dst += 4, src += 4;
  }
  for (; n > 0; --n) *dst++ = *src++;
}

// Straight through the type's layout: plain runs byte for byte, then references, then the rest.
void copyByLayout(const FieldLayout& layout, char* dst, const char* src, const Remap& remap) {
  for (const FieldLayout::Bytes& b : layout.plain) copyBytes(dst + b.offset, src + b.offset, b.size);
  for (const std::uint32_t offset : layout.refs) {
    ObjectId id;
    std::memcpy(&id, src + offset, sizeof id);
    id = remap(id);
    std::memcpy(dst + offset, &id, sizeof id);
  }
  for (const FieldDesc& f : layout.owning) {
    const auto offset = reinterpret_cast<std::uintptr_t>(f.value);
    copyValue(f, dst + offset, src + offset, remap);
  }
}

// For a type with a field outside the object: both field lists, visited.
void copyByVisit(Component& from, Component& to, const Remap& remap) {
  static std::vector<FieldDesc> a, b;
  a.clear();
  b.clear();
  Collector ca(a), cb(b);
  from.fields(ca);
  to.fields(cb);
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) copyValue(b[i], b[i].value, a[i].value, remap);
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
  GameObject& clone = world.createStaged(original.name, parent, original.components().size());
  clone.setLayer(original.layer());
  if (!original.activeSelf()) clone.setActive(false);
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

// Scratch space kept between calls: the engine runs on one thread, and no component code but
// constructors runs while a tree is copied.
Remap remap;

}  // namespace

GameObject& cloneStaged(GameObject& original, Transform* parent) {
  World& world = original.world();
  static std::vector<Copy> copies;
  const std::size_t count = countTree(original);
  remap.reset(count);
  copies.clear();
  copies.reserve(count);
  GameObject& root = cloneTree(world, original, parent, remap, copies);
  for (const Copy& c : copies) {
    const FieldLayout& layout = c.from->fieldLayout();
    if (layout.byOffset)
      copyByLayout(layout, reinterpret_cast<char*>(c.to), reinterpret_cast<const char*>(c.from), remap);
    else
      copyByVisit(*c.from, *c.to, remap);
  }
  return root;
}

GameObject& instantiate(GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  GameObject& root = cloneStaged(original, parent);
  root.name = original.name + "(Clone)";
  root.transform().setPositionAndRotation(position, rotation);
  original.world().activate(root);
  return root;
}

GameObject& instantiate(GameObject& original) {
  GameObject& root = cloneStaged(original, original.transform().parent());
  root.name = original.name + "(Clone)";
  original.world().activate(root);
  return root;
}

Component& instantiate(Component& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  GameObject& root = cloneStaged(original.gameObject(), parent);
  // Looked up before waking: awake code may copy other trees, which reuses the table.
  auto& copy = *static_cast<Component*>(Object::find(remap(original.id())));
  root.name = original.gameObject().name + "(Clone)";
  root.transform().setPositionAndRotation(position, rotation);
  original.world().activate(root);
  return copy;
}

}  // namespace engine
