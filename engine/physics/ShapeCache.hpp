#pragma once
// The physics world's shared Bullet shapes, found by collider kind, size and scale (inside
// engine/physics only).
#include "engine/physics/Collider.hpp"
#include "engine/physics/SharedShape.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::detail {

// Identical colliders (a crowd of one prefab) share one Bullet shape: less memory, and the
// narrow phase finds it in cache. Each goes as its last user lets go.
class ShapeCache {
public:
  ShapeCache() = default;
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shape of the collider at that lossy scale, made on first use.
  ShapeRef get(const Collider& collider, glm::vec3 scale);

private:
  struct Key {
    std::type_index type;
    Collider::ShapeParams params;
    glm::vec3 scale;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, std::unique_ptr<SharedShape>, KeyHash> shapes_;
  // A crowd of one prefab asks for the same few shapes in turn: the last ones handed out are
  // looked at before the map (and kept alive while they are among them).
  struct Recent {
    Key key;
    ShapeRef shape;
  };
  static constexpr std::size_t kRecent = 8;
  std::vector<Recent> recent_;
  std::size_t nextRecent_ = 0;  // the oldest, replaced next
  std::size_t lastRecent_ = 0;  // the last one found
};

}  // namespace engine::detail
