#include "engine/physics/ShapeCache.hpp"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace engine::detail {

// The type takes part in equality only: its hash_code hashes the type's name on every call.
// 64-bit FNV-1a even where size_t is 32 bits (wasm32), where its prime would lose its high bits.
std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&](float f) {
    f += 0.0f;  // -0 hashes as 0
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0x100000001b3ull;
  };
  for (float f : k.params) mix(f);
  for (int i = 0; i < 3; ++i) mix(k.scale[i]);
  return static_cast<std::size_t>(h);
}

ShapeRef ShapeCache::get(const Collider& collider, glm::vec3 scale) {
  const Key key{typeid(collider), collider.shapeParams(), scale};
  // Sizes first: comparing two different types compares their names.
  // Copies of a prefab ask in the same order each time: the one after the last found comes first.
  const std::size_t recent = recent_.size();
  for (std::size_t k = 0; k < recent; ++k) {
    std::size_t i = lastRecent_ + 1 + k;
    if (i >= recent) i -= recent;
    const Recent& r = recent_[i];
    if (r.key.params == key.params && r.key.scale == key.scale && r.key.type == key.type) {
      lastRecent_ = i;
      return r.shape;
    }
  }
  std::unique_ptr<SharedShape>& slot = shapes_[key];
  if (!slot) {
    slot = std::make_unique<SharedShape>();
    slot->bt = collider.makeShape(scale);
    slot->scale = scale;
    slot->owner = this;
    slot->unused = [](SharedShape& unused) {
      auto& shapes = static_cast<ShapeCache*>(unused.owner)->shapes_;
      std::erase_if(shapes, [&](auto& entry) { return entry.second.get() == &unused; });
    };
  }
  ShapeRef shape(slot.get());
  if (recent_.size() < kRecent)
    recent_.push_back({key, shape});
  else
    recent_[nextRecent_++ % kRecent] = {key, shape};
  return shape;
}

}  // namespace engine::detail
