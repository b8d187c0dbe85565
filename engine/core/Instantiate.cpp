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

// Original id -> copy id for every object and component of the copied tree.
struct Remap {
  std::vector<std::pair<ObjectId, ObjectId>> pairs;
  ObjectId operator()(ObjectId id) const {
    for (auto& p : pairs)
      if (p.first == id) return p.second;
    return id;
  }
};

template <class T>
void assign(const FieldDesc& dst, const FieldDesc& src) {
  *static_cast<T*>(dst.value) = *static_cast<const T*>(src.value);
}

void copyField(const FieldDesc& dst, const FieldDesc& src, const Remap& remap) {
  switch (dst.kind) {
    case FieldKind::Bool: assign<bool>(dst, src); break;
    case FieldKind::Int:
    case FieldKind::Enum: assign<int>(dst, src); break;
    case FieldKind::Float: assign<float>(dst, src); break;
    case FieldKind::String: assign<std::string>(dst, src); break;
    case FieldKind::Vec2: assign<glm::vec2>(dst, src); break;
    case FieldKind::Vec3: assign<glm::vec3>(dst, src); break;
    case FieldKind::Quat: assign<glm::quat>(dst, src); break;
    case FieldKind::Color: assign<Color>(dst, src); break;
    case FieldKind::IntList: assign<std::vector<int>>(dst, src); break;
    case FieldKind::FloatList: assign<std::vector<float>>(dst, src); break;
    case FieldKind::StringList: assign<std::vector<std::string>>(dst, src); break;
    case FieldKind::Vec3List: assign<std::vector<glm::vec3>>(dst, src); break;
    case FieldKind::Ref: *static_cast<ObjectId*>(dst.value) = remap(*static_cast<const ObjectId*>(src.value)); break;
    case FieldKind::RefList: {
      const std::size_t n = src.refList->size(src.value);
      dst.refList->resize(dst.value, n);
      for (std::size_t i = 0; i < n; ++i) dst.refList->at(dst.value, i) = remap(src.refList->at(src.value, i));
      break;
    }
    case FieldKind::Event: {
      auto& to = *static_cast<Event*>(dst.value);
      to.bindings() = static_cast<const Event*>(src.value)->bindings();
      for (auto& b : to.bindings()) b.target = remap(b.target);
      break;
    }
  }
}

struct Copy {
  Component* from;
  Component* to;
};

GameObject& cloneTree(World& world, GameObject& original, Transform* parent, Remap& remap, std::vector<Copy>& copies) {
  GameObject& clone = world.createStaged(original.name, parent);
  clone.layer = original.layer;
  if (!original.activeSelf()) clone.setActive(false);
  remap.pairs.push_back({original.id(), clone.id()});
  remap.pairs.push_back({original.transform().id(), clone.transform().id()});
  copies.push_back({&original.transform(), &clone.transform()});
  for (auto& c : original.components()) {
    if (c.get() == &original.transform() || c->destroyed()) continue;
    Component& copy = clone.addComponent(c->makeDefault());
    if (!c->enabled()) copy.setEnabled(false);
    remap.pairs.push_back({c->id(), copy.id()});
    copies.push_back({c.get(), &copy});
  }
  for (Transform* child : original.transform().children())
    if (!child->gameObject().destroyed()) cloneTree(world, child->gameObject(), &clone.transform(), remap, copies);
  return clone;
}

}  // namespace

GameObject& cloneStaged(GameObject& original, Transform* parent) {
  World& world = original.world();
  Remap remap;
  std::vector<Copy> copies;
  GameObject& root = cloneTree(world, original, parent, remap, copies);

  std::vector<FieldDesc> from, to;
  for (const Copy& c : copies) {
    from.clear();
    to.clear();
    Collector a(from), b(to);
    c.from->fields(a);
    c.to->fields(b);
    for (std::size_t i = 0; i < std::min(from.size(), to.size()); ++i) copyField(to[i], from[i], remap);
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
