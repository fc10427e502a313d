/*
 * Drives a 2D rigid body component through a Box2D body that Physics2DWorld attaches to it.
 * Setters for authored settings store the value first and then ask the world, if there is one, to
 * refresh the body. Velocities live in the Box2D body while one exists and in the component's own
 * fields otherwise, with degrees converted to radians at that border. Position and rotation go
 * through the transform instead. The move calls leave a target and a flag behind when a body
 * exists.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Initialising this constant runs the lambda once at static initialisation, so the names are
// registered without an explicit call.
const bool rigidbody2DEnumsRegistered = [] {
    RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                   {"Kinematic", RigidbodyType2D::Kinematic},
                                   {"Static", RigidbodyType2D::Static}});
    RegisterEnum<ForceMode2D>({{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    RegisterEnum<CollisionDetectionMode2D>({{"Discrete", CollisionDetectionMode2D::Discrete},
                                            {"Continuous", CollisionDetectionMode2D::Continuous}});
    using C = RigidbodyConstraints2D;
    RegisterEnum<RigidbodyConstraints2D>({{"None", C::None},
                                          {"FreezePositionX", C::FreezePositionX},
                                          {"FreezePositionY", C::FreezePositionY},
                                          {"FreezeRotation", C::FreezeRotation},
                                          {"FreezePosition", C::FreezePosition},
                                          {"FreezeAll", C::FreezeAll}});
    return true;
}();
}  // namespace

// Only authored settings are listed; velocities, pending moves and the world and body pointers are
// runtime state and stay out.
const bool Rigidbody2D::registered_ = RegisterComponent<Rigidbody2D, Component>("Rigidbody2D", [](auto& t) {
    t.field("bodyType", &Rigidbody2D::bodyType_);
    t.field("mass", &Rigidbody2D::mass_);
    t.field("gravityScale", &Rigidbody2D::gravityScale_);
    t.field("drag", &Rigidbody2D::drag_);
    t.field("angularDrag", &Rigidbody2D::angularDrag_);
    t.field("simulated", &Rigidbody2D::simulated_);
    t.field("constraints", &Rigidbody2D::constraints_);
    t.field("collisionDetectionMode", &Rigidbody2D::detection_);
});

// Covers a component destroyed while it still holds its world and body, so the world can let go of
// it first.
Rigidbody2D::~Rigidbody2D() {
    if (world_ && body_) world_->remove(*this);
}

void Rigidbody2D::OnEnable() { world().system<Physics2DWorld>().add(*this); }

void Rigidbody2D::OnDisable() {
    if (world_) world_->remove(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    // refresh receives only the component, so the new value has to be stored before the call; the
    // other setters keep the same order.
    bodyType_ = t;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setMass(float m) {
    // Mass has a small positive floor, so 0 or -2 is stored as 0.000001 and an inverse mass stays
    // finite.
    mass_ = std::max(m, 1e-6f);
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale_ = g;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setDrag(float d) {
    // Negative damping would speed the body up, so -0.5 is stored as 0.
    drag_ = std::max(0.f, d);
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    // Bit 4 is cleared first and then set again if wanted, which leaves the position bits alone:
    // FreezeAll (7) turned off gives 3, FreezePosition.
    int c = static_cast<int>(constraints_) & ~4;
    setConstraints(static_cast<RigidbodyConstraints2D>(on ? c | 4 : c));
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    if (world_) world_->refresh(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (body_) return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) { velocity_ = v; return; }
    body_->SetLinearVelocity({v.x, v.y});  // Box2D wakes the body
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians, so a body turning at pi per second reads as 180; the stored fallback
    // is already in degrees.
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float w) {
    if (!body_) { angularVelocity_ = w; return; }
    body_->SetAngularVelocity(w * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vec2 p) {
    Vec3 cur = transform().position();
    // The current z is written back, so moving the body in the plane keeps its depth.
    transform().setPosition({p.x, p.y, cur.z});
}

float Rigidbody2D::rotation() const {
    // The angle is that of the rotated right axis seen in the XY plane, within -180 to 180. A
    // quarter turn takes (1,0,0) to (0,1,0) and gives 90; a turn of 270 reads as -90.
    Vec3 r = transform().rotation() * Vec3::right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

void Rigidbody2D::setRotation(float degrees) {
    // Only the difference is applied, about world z and on the left, so a tilt about x or y
    // survives. From 30 to 90 it turns by 60.
    transform().setRotation(Quat::AngleAxis(degrees - rotation(), Vec3::forward()) * transform().rotation());
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    // Without a body the force is dropped, not kept for later; static and kinematic bodies ignore
    // it.
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // The true argument wakes a sleeping body, which would otherwise not respond.
    if (mode == ForceMode2D::Force) body_->ApplyForceToCenter({f.x, f.y}, true);
    else body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) body_->ApplyTorque(torque, true);
    else body_->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    // With no body to step, the move happens at once. Otherwise a second call before the target is
    // used replaces the first.
    if (!body_) { setPosition(p); return; }
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_) { setRotation(degrees); return; }
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

// With no body this is false, so IsAwake() reports true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep this way.
    if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
