/*
 * Keeps a rigidbody's settings and applies motion to its Bullet body. Setters store their value
 * first and then, if a physics world is attached, most ask it to refresh or rebuild the body from
 * the stored fields. Velocities live in Bullet while a body exists and in the component's own
 * fields otherwise, so reads and writes pick their side on every call. Forces need a live,
 * non-kinematic body and are dropped without one. Position and rotation go through the transform,
 * except for the Move calls, which leave a target for the physics side.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// The bool exists so that its initializer runs at program start. Initialization within one source
// file goes top to bottom, so the enums are registered before the component below that has fields
// of these types.
const bool rigidbodyEnumsRegistered = [] {
    RegisterEnum<ForceMode>({{"Force", ForceMode::Force},
                             {"Impulse", ForceMode::Impulse},
                             {"VelocityChange", ForceMode::VelocityChange},
                             {"Acceleration", ForceMode::Acceleration}});
    using C = RigidbodyConstraints;
    RegisterEnum<RigidbodyConstraints>({{"None", C::None},
                                        {"FreezePositionX", C::FreezePositionX},
                                        {"FreezePositionY", C::FreezePositionY},
                                        {"FreezePositionZ", C::FreezePositionZ},
                                        {"FreezeRotationX", C::FreezeRotationX},
                                        {"FreezeRotationY", C::FreezeRotationY},
                                        {"FreezeRotationZ", C::FreezeRotationZ},
                                        {"FreezePosition", C::FreezePosition},
                                        {"FreezeRotation", C::FreezeRotation},
                                        {"FreezeAll", C::FreezeAll}});
    using D = CollisionDetectionMode;
    RegisterEnum<CollisionDetectionMode>({{"Discrete", D::Discrete},
                                          {"Continuous", D::Continuous},
                                          {"ContinuousDynamic", D::ContinuousDynamic},
                                          {"ContinuousSpeculative", D::ContinuousSpeculative}});
    using I = RigidbodyInterpolation;
    RegisterEnum<RigidbodyInterpolation>({{"None", I::None}, {"Interpolate", I::Interpolate}, {"Extrapolate", I::Extrapolate}});
    return true;
}();

// Null means there is no physics object or it has no rigid body. Callers must test the result.
btRigidBody* bodyOf(PhysicsObject* po) { return po ? po->rigid() : nullptr; }
}  // namespace

// The names bind to the data members and not to the setters, so a value written through them skips
// the clamping and the call to the world.
const bool Rigidbody::registered_ = RegisterComponent<Rigidbody, Component>("Rigidbody", [](auto& t) {
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("constraints", &Rigidbody::constraints_);
    t.field("collisionDetectionMode", &Rigidbody::detection_);
    t.field("interpolation", &Rigidbody::interpolation_);
    t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
});

Rigidbody::~Rigidbody() {
    // An object that was never added to a world has nothing to remove, hence both checks.
    if (world_ && object_) world_->remove(*this);
}

void Rigidbody::OnEnable() { world().system<PhysicsWorld>().add(*this); }

void Rigidbody::OnDisable() {
    if (world_ && object_) world_->remove(*this);
}

void Rigidbody::setMass(float m) {
    // Keeps the mass above zero, because Bullet takes a mass of 0 to mean an immovable body.
    // setMass(0) stores 1e-7.
    mass_ = std::max(m, 1e-7f);
    if (world_) world_->rebuild(*this);
}

void Rigidbody::setDrag(float d) {
    // Negative damping would speed the body up, so setDrag(-1) stores 0.
    drag_ = std::max(0.f, d);
    if (world_) world_->refresh(*this);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (world_) world_->refresh(*this);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (world_) world_->refresh(*this);
}

void Rigidbody::setIsKinematic(bool on) {
    // Setting the same value again must not cost a rebuild.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Cleared before the rebuild, so that no velocity from an earlier state is left in the fields
    // when the body turns dynamic.
    if (!on) velocity_ = angularVelocity_ = {};
    if (world_) world_->rebuild(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (world_) world_->refresh(*this);
}

void Rigidbody::setFreezeRotation(bool on) {
    // Clears the rotation bits first and leaves the position bits alone. Turning the freeze off
    // therefore also drops a rotation axis that was frozen singly.
    int c = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (on) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    setConstraints(static_cast<RigidbodyConstraints>(c));
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    if (world_) world_->refresh(*this);
}

void Rigidbody::setMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.f, w); }

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = bodyOf(object_)) return fromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    btRigidBody* b = bodyOf(object_);
    // Without a body the value waits in the field, where velocity() reads it back.
    if (!b) { velocity_ = v; return; }
    if (isKinematic_) return;
    // setLinearVelocity does not apply the linear factor itself, so frozen axes are masked here:
    // (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0).
    b->setLinearVelocity(toBt(v) * b->getLinearFactor());
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bodyOf(object_)) return fromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    btRigidBody* b = bodyOf(object_);
    if (!b) { angularVelocity_ = w; return; }
    if (isKinematic_) return;
    b->setAngularVelocity(toBt(w) * b->getAngularFactor());
    b->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(Vec3 p) { transform().setPosition(p); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(Quat q) { transform().setRotation(q); }

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = bodyOf(object_)) return fromBt(b->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    btRigidBody* b = bodyOf(object_);
    if (!b || isKinematic_) return;
    btVector3 v = toBt(f);
    // With mass 2, a value of 10 and a step of 0.02 s, the speed gained is 0.1 for Force, 0.2 for
    // Acceleration, 5 for Impulse and 10 for VelocityChange. Bullet applies the linear factor in
    // its force and impulse calls, but not in setLinearVelocity.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(v); break;
        case ForceMode::Acceleration: b->applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor()); break;
    }
    b->activate(true);
}

// The local direction is turned to world space once, at the call, and does not follow later
// rotation.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform().TransformDirection(f), mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    btRigidBody* b = bodyOf(object_);
    if (!b || isKinematic_) return;
    btVector3 v = toBt(t);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(v); break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: the world inertia tensor times it.
            btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
            // Bullet multiplies torque by the inverse tensor when it integrates, which cancels the
            // inertia. About an axis with inertia 4, an acceleration of 3 needs a torque of 12.
            b->applyTorque(inertia * v);
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    btRigidBody* b = bodyOf(object_);
    if (!b || isKinematic_) return;
    // The lever arm starts at the centre of mass, not at the transform's origin. An arm of (2, 0,
    // 0) with a force of (0, 10, 0) gives a torque of (0, 0, 20).
    Vec3 arm = p - fromBt(b->getCenterOfMassPosition());
    AddForce(f, mode);
    AddTorque(Vec3::Cross(arm, f), mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!object_) { transform().setPosition(p); return; }
    // The flag marks a pending target, since any position, zero included, is a valid one. A second
    // call before it is used replaces the first.
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!object_) { transform().setRotation(q); return; }
    hasMoveRotation_ = true;
    moveRotation_ = q.normalized();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = bodyOf(object_);
    // A body that Bullet has only marked as ready to sleep still counts as awake.
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = bodyOf(object_);
    if (!b || isKinematic_) return;
    // Velocities are zeroed before the state changes, so that a later wake-up does not resume the
    // old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = bodyOf(object_); b && !isKinematic_) b->activate(true);
}

}  // namespace engine
