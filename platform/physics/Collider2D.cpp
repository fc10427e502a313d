/*
 * Builds flat world-space shapes from 2D collider settings and keeps the matching Box2D fixture in
 * step with them. Enabling adds the collider to Physics2DWorld; a changed size, offset or trigger
 * flag rebuilds the fixture if there is one, while a changed material is written straight into it.
 * bounds() and OverlapPoint() compute a fresh shape from the transform on each call, so they also
 * work without a fixture.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {

const bool Collider2D::registered_ = RegisterComponent<Collider2D, Component>("Collider2D", [](auto& t) {
    t.field("isTrigger", &Collider2D::isTrigger_);
    t.field("offset", &Collider2D::offset_);
    t.field("material", &Collider2D::material_);
});

const bool BoxCollider2D::registered_ = RegisterComponent<BoxCollider2D, Collider2D>("BoxCollider2D", [](auto& t) {
    t.field("size", &BoxCollider2D::size_);
});

const bool CircleCollider2D::registered_ = RegisterComponent<CircleCollider2D, Collider2D>("CircleCollider2D", [](auto& t) {
    t.field("radius", &CircleCollider2D::radius_);
});

Collider2D::~Collider2D() {
    if (world_ && fixture_) world_->remove(*this);
}

void Collider2D::OnEnable() { world().system<Physics2DWorld>().add(*this); }

void Collider2D::OnDisable() {
    if (world_) world_->remove(*this);
}

void Collider2D::shapeChanged() {
    if (world_ && fixture_) world_->rebuild(*this);
}

void Collider2D::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
    material_ = std::move(m);
    if (fixture_) {
        // A missing material falls back to 0.4 and 0, the same values a default PhysicsMaterial2D
        // holds.
        fixture_->SetFriction(material_ ? material_->friction : 0.4f);
        fixture_->SetRestitution(material_ ? material_->bounciness : 0.f);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // With a fixture, the recorded body is the answer, null for a static collider; without one,
    // the parents are searched.
    if (fixture_) return body_;
    return GetComponentInParent<Rigidbody2D>();
}

Shape2D Collider2D::worldShape() const {
    Vec3 s = transform().lossyScale();
    return computeShape({std::fabs(s.x), std::fabs(s.y)});
}

Bounds Collider2D::bounds() const {
    Shape2D s = worldShape();
    float z = transform().position().z;
    Vec2 e;
    if (s.type == Shape2D::Type::Circle) {
        e = {s.radius, s.radius};
    } else {
        float c = std::fabs(std::cos(s.angle)), n = std::fabs(std::sin(s.angle));
        // Half extents of the upright box around a turned one: half size (2, 1) at 90 degrees has
        // c = 0 and n = 1, giving (1, 2).
        e = {c * s.halfSize.x + n * s.halfSize.y, n * s.halfSize.x + c * s.halfSize.y};
    }
    Bounds b;
    b.center = {s.center.x, s.center.y, z};
    b.extents = {e.x, e.y, 0};
    return b;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    Shape2D s = worldShape();
    Vec2 d = p - s.center;
    if (s.type == Shape2D::Type::Circle) return d.sqrMagnitude() <= s.radius * s.radius;
    // Turning the point back by the box's angle lets each axis be tested alone; points on the edge
    // count as inside.
    float c = std::cos(-s.angle), n = std::sin(-s.angle);
    Vec2 l{c * d.x - n * d.y, n * d.x + c * d.y};
    return std::fabs(l.x) <= s.halfSize.x && std::fabs(l.y) <= s.halfSize.y;
}

namespace {
Vec2 worldCenter(const Transform& t, Vec2 offset) {
    Vec3 p = t.TransformPoint({offset.x, offset.y, 0});
    return {p.x, p.y};
}
float zAngle(const Transform& t) {
    // Follows where the local X axis points in the x/y plane: a quarter turn about z gives (0, 1)
    // and so pi/2, while a tilt about x changes nothing.
    Vec3 r = t.rotation() * Vec3::right();
    return std::atan2(r.y, r.x);
}
}  // namespace

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

Shape2D BoxCollider2D::computeShape(Vec2 scale) const {
    Shape2D s;
    s.type = Shape2D::Type::Box;
    s.center = worldCenter(transform(), offset_);
    s.angle = zAngle(transform());
    // Width 2 under a scale of 3 gives a half width of 3.
    s.halfSize = {std::fabs(size_.x) * scale.x * 0.5f, std::fabs(size_.y) * scale.y * 0.5f};
    return s;
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

Shape2D CircleCollider2D::computeShape(Vec2 scale) const {
    Shape2D s;
    s.type = Shape2D::Type::Circle;
    s.center = worldCenter(transform(), offset_);
    s.angle = zAngle(transform());
    // The larger scale keeps it a circle: radius 0.5 under (1, 3) gives 1.5.
    s.radius = std::fabs(radius_) * std::max(scale.x, scale.y);
    return s;
}

}  // namespace engine
