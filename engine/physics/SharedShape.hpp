#pragma once
// Bullet shapes shared by the colliders that have the same kind, size and scale (inside
// engine/physics only).
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <utility>

class btCollisionShape;

namespace engine::detail {

// A crowd of one prefab shares a few shapes: less memory, and the narrow phase finds them in
// cache. A shape goes with its last user.
struct SharedShape {
  std::unique_ptr<btCollisionShape> bt;
  glm::vec3 scale{1.0f};  // the lossy scale it was built for
  std::uint32_t users = 0;
  void* owner = nullptr;                       // the cache that keeps it
  void (*unused)(SharedShape&) = nullptr;      // called as the last user lets go
};

// One user of a shared shape.
class ShapeRef {
public:
  ShapeRef() = default;
  explicit ShapeRef(SharedShape* s) : s_(s) {
    if (s_) ++s_->users;
  }
  ShapeRef(const ShapeRef& other) : ShapeRef(other.s_) {}
  ShapeRef(ShapeRef&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  ShapeRef& operator=(ShapeRef other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~ShapeRef() {
    if (s_ && --s_->users == 0) s_->unused(*s_);
  }
  const SharedShape* operator->() const { return s_; }
  btCollisionShape* get() const { return s_ ? s_->bt.get() : nullptr; }

private:
  SharedShape* s_ = nullptr;
};

}  // namespace engine::detail
