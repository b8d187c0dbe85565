/*
 * Turns collider records into the collision shape, pose and filter tags of Bullet objects:
 * buildShape fetches one collider's shape, and shapeBullet combines a body's solid shapes, so the
 * colliders' shapes must be built first.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/PhysicsRecords.hpp"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
namespace tag = detail::tag;

void PhysicsWorld::buildShape(ColliderRecord& c) {
  c.shape = shapes_.get(*c.collider, c.collider->transform().lossyScale());
  // Only static colliders and trigger volumes own an object; a solid's new shape reaches its body
  // through shapeBullet.
  if (c.object) c.object->setCollisionShape(c.shape.get());
}

// Shape, settings, pose and tags of the body's Bullet object, from its record.
void PhysicsWorld::shapeBullet(BodyRecord& b, const btTransform& pose) {
  detail::BulletBody& bullet = *b.bullet;
  bullet.compound.reset();
  btCollisionShape* shape = &bt_->empty;
  // A lone solid needs no compound if its offset equals the centre of mass and it is unrotated.
  if (b.solidCount == 1 && localPose(*solidAt(b, 0)) == btTransform::getIdentity()) {
    shape = solidAt(b, 0)->shape.get();
  } else if (b.solidCount > 0) {
    bullet.compound = std::make_unique<btCompoundShape>(true, int(b.solidCount));
    // Children go in attachment order, so a child index matches solidAt.
    forSolids(b, [&](ColliderRecord& c) { bullet.compound->addChildShape(localPose(c), c.shape.get()); });
    shape = bullet.compound.get();
  }
  btRigidBody& body = *bullet.body;
  body.setCollisionShape(shape);
  applySettings(b);
  body.setWorldTransform(pose);
  // Equal poses keep a kinematic body from gaining velocity by the rebuild.
  body.setInterpolationWorldTransform(pose);
  // A simulated body without solids gets 1 | 4 | 8 = 13.
  body.setUserIndex(tag::kBody | (b.applied.isKinematic ? 0 : tag::kDynamic) | (b.solidCount == 0 ? tag::kHollow : 0) |
                    (bodyListens(b) ? tag::kListens : 0));
  body.setUserIndex2(int(b.seq));
}

bool PhysicsWorld::bodyListens(const BodyRecord& b) {
  bool listens = false;
  forSolids(b, [&](const ColliderRecord& c) { listens = listens || c.listens; });
  return listens;
}

}  // namespace engine
