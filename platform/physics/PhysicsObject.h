#pragma once
// Internal to the physics code: the Bullet object behind a static collider, a trigger, a rigidbody or a
// character controller, and conversions between our math types and Bullet's.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/ShapeGeometry.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

struct PhysicsObject {
    // Static: a collider without a rigidbody. Trigger: a ghost object, standing alone or riding a body.
    // Body: a rigidbody with its solid colliders as compound parts. Controller: a character's capsule.
    enum class Kind { Static, Trigger, Body, Controller };
    Kind kind = Kind::Static;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // Body: one per collider, same order
    std::vector<btTransform> partPose;                     // Body: part pose in the rigidbody's frame
    std::vector<WorldShape> partShape;                     // Body: part shape when built
    std::vector<Collider*> colliders;                      // Body: by part index; others: exactly one
    WorldShape built;                                      // others: the shape when built
    Rigidbody* body = nullptr;                             // Body: its rigidbody; riding trigger: the body's
    PhysicsObject* rides = nullptr;                        // riding trigger: the body object
    std::vector<PhysicsObject*> riders;                    // Body: its triggers
    btTransform principal = btTransform::getIdentity();    // Body: centre of mass in the rigidbody's frame
    Transform* transform = nullptr;                        // the collider's, or the rigidbody's for a Body
    uint64_t version = 0;                                  // that transform's version last pushed to Bullet
    size_t slot = 0;
    bool kinematic = false;
    btVector3 preStepVelocity{0, 0, 0};

    Collider* colliderAt(int part) const {
        if (colliders.empty()) return nullptr;
        return part >= 0 && part < static_cast<int>(colliders.size()) ? colliders[static_cast<size_t>(part)]
                                                                     : colliders.front();
    }
    bool moves() const { return kind == Kind::Body || kind == Kind::Controller || rides != nullptr; }
    bool isDynamic() const { return kind == Kind::Body && !kinematic; }
    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
    static PhysicsObject* of(const btCollisionObject* o) {
        return o ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
    }
};

}  // namespace engine
