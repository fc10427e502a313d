/*
 * Turns authored collider settings and a transform into world-space shapes, and tells the physics
 * world when they change. Enabling hands the collider to PhysicsWorld, and setters that alter the
 * shape go through shapeChanged(), which drops the cached shape and asks for a rebuild while a
 * physics object exists. The geometric queries read worldShape(), which calls the subclass's
 * computeShape() when the cache is stale. Ignored pairs are held by the colliders themselves, so
 * they are undone here on destruction.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// A mirrored object has a negative scale, but lengths need a positive one: (-2, 1, 1) becomes (2,
// 1, 1).
Vec3 absScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

const bool Collider::registered_ = RegisterComponent<Collider, Component>("Collider", [](auto& t) {
    t.field("isTrigger", &Collider::isTrigger_);
    t.field("center", &Collider::center_);
    t.field("material", &Collider::material_);
});

const bool BoxCollider::registered_ = RegisterComponent<BoxCollider, Collider>("BoxCollider", [](auto& t) {
    t.field("size", &BoxCollider::size_);
});

const bool SphereCollider::registered_ = RegisterComponent<SphereCollider, Collider>("SphereCollider", [](auto& t) {
    t.field("radius", &SphereCollider::radius_);
});

const bool CapsuleCollider::registered_ = RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider", [](auto& t) {
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
});

Collider::~Collider() {
    if (world_ && object_) world_->remove(*this);
    forgetIgnores();
}

void Collider::OnEnable() { world().system<PhysicsWorld>().add(*this); }

void Collider::OnDisable() {
    if (world_ && object_) world_->remove(*this);
}

void Collider::OnDestroy() { forgetIgnores(); }

// Both sides of a pair hold it, so whichever goes first takes itself off the other; no physics world is
// involved, so a collider that never joined one (authored disabled) or outlived its world does the same.
void Collider::forgetIgnores() {
    for (Collider* other : ignored_) std::erase(other->ignored_, this);
    // Emptied so that the destructor, running after OnDestroy(), finds nothing left to undo.
    ignored_.clear();
}

void Collider::shapeChanged() {
    // The transform's version does not cover authored sizes, so the flag has to fall, and before
    // the rebuild, or worldShape() would still return the old dimensions.
    shapeValid_ = false;
    if (world_ && object_) world_->rebuild(*this);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> m) { material_ = std::move(m); }

// The reference is to the member cache, so a later call may overwrite what it refers to; copy the
// shape to keep it across a change.
const WorldShape& Collider::worldShape() const {
    uint64_t v = transform().version();
    if (!shapeValid_ || v != shapeVersion_) {
        shape_ = computeShape();
        shapeVersion_ = v;
        shapeValid_ = true;
    }
    return shape_;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (object_) return object_->body;
    // An unregistered character controller reports no body, even under a parent that has one.
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    Vec3 mn, mx;
    worldShape().aabb(mn, mx);
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

Vec3 Collider::ClosestPoint(Vec3 position) const { return geom::ClosestPoint(worldShape(), position); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float t;
    Vec3 n;
    if (!geom::Cast(worldShape(), ray.origin, ray.direction, maxDistance, 0.f, t, n)) return false;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    hit.distance = t;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    // A hit on a body names the body's transform, not that of the child holding the collider.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &const_cast<Collider*>(this)->transform();
    return true;
}

// ---- primitives ----

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

WorldShape BoxCollider::computeShape() const {
    const Transform& t = transform();
    return WorldShape::Box(t.TransformPoint(center_), t.rotation(), Vec3::Scale(size_, absScale(t)) * 0.5f);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

WorldShape SphereCollider::computeShape() const {
    const Transform& t = transform();
    Vec3 s = absScale(t);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3) gives
    // 1.5.
    WorldShape w = WorldShape::Sphere(t.TransformPoint(center_), std::fabs(radius_) * std::max({s.x, s.y, s.z}));
    w.rotation = t.rotation();
    return w;
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

WorldShape CapsuleCollider::computeShape() const {
    const Transform& t = transform();
    Vec3 s = absScale(t);
    // Clamped again because a value set through the registered field does not pass through
    // setDirection().
    int axis = std::clamp(direction_, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    Vec3 dir = axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward();
    // The capsule is built along Y, so the other two axes need an extra turn, applied before the
    // object's own rotation.
    Quat toAxis = axis == 1 ? Quat::identity() : Quat::FromToRotation(Vec3::up(), dir);
    float r = std::fabs(radius_) * across;
    // Never shorter than its two caps: radius 0.5 and height 2 along Y under scale (3, 1, 1) give
    // r = 1.5 and h = max(2, 3) = 3, a sphere.
    float h = std::max(std::fabs(height_) * along, 2 * r);
    return WorldShape::Capsule(t.TransformPoint(center_), t.rotation() * toAxis, r, h);
}

}  // namespace engine
