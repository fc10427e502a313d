/*
 * Moves an upright capsule through the colliders around it by small steps, pushing it out of
 * whatever it overlaps after each one. Move gathers the obstacles once into candidates_, which
 * sweep, resolve and probeGround then share, so those three rely on Move having filled it.
 * Contacts add up in flags_ during the move and decide grounded_ at its end. SimpleMove adds
 * gravity on top and keeps the fall speed between calls.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Steps of the sweep are at most this share of the radius, so nothing thinner than that is skipped.
constexpr float kStepShare = 0.5f;
constexpr int kMaxSteps = 64;
constexpr int kIterations = 4;

Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

const bool CharacterController::registered_ =
    RegisterComponent<CharacterController, Collider>("CharacterController", [](auto& t) {
        t.field("radius", &CharacterController::radius_);
        t.field("height", &CharacterController::height_);
        t.field("slopeLimit", &CharacterController::slopeLimit_);
        t.field("stepOffset", &CharacterController::stepOffset_);
        t.field("skinWidth", &CharacterController::skinWidth_);
        t.field("minMoveDistance", &CharacterController::minMoveDistance_);
    });

void CharacterController::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CharacterController::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

// Clears the state carried between moves, so a controller enabled again starts off the ground and
// without its old fall speed.
void CharacterController::OnDisable() {
    Collider::OnDisable();
    grounded_ = false;
    fallSpeed_ = 0;
}

// The identity rotation keeps the capsule upright however the object is turned. Height is at least
// twice the radius, so the core segment never has negative length: radius 0.5 under an x scale of
// 2 gives radius 1 and height 2 or more.
WorldShape CharacterController::computeShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.z));
    float h = std::max(std::fabs(height_ * s.y), 2 * r);
    return WorldShape::Capsule(t.TransformPoint(center_), Quat::identity(), r, h);
}

// Pushes the capsule out of every obstacle it overlaps. Walkable ground lifts it straight up (so it does
// not creep down slopes), steep ground and walls push it sideways only, ceilings push it down. While
// stepping, an edge no higher than `stepTop` is a step: the capsule is lifted onto it.
Vec3 CharacterController::resolve(Vec3 c, float r, float half, float stepTop) {
    // Stopping at 89 degrees keeps the cosine above zero, so the division by n.y for walkable
    // ground is safe from zero.
    const float cosSlope = std::cos(std::clamp(slopeLimit_, 0.f, 89.f) * kDeg2Rad);
    const Vec3 axis{0, half, 0};
    // A push out of one obstacle can lead into another, so passes repeat until one pushes nothing,
    // four at most.
    for (int it = 0; it < kIterations; ++it) {
        bool pushed = false;
        for (Collider* o : candidates_) {
            const WorldShape& s = o->worldShape();
            Vec3 mn, mx;
            s.aabb(mn, mx);
            Vec3 lo = c - Vec3{r, half + r, r}, hi = c + Vec3{r, half + r, r};
            if (mn.x > hi.x || mx.x < lo.x || mn.y > hi.y || mx.y < lo.y || mn.z > hi.z || mx.z < lo.z) continue;
            geom::SegmentContact sc = geom::SegmentToShape(s, c - axis, c + axis);
            float pen = r - sc.distance;
            if (pen <= 1e-5f) continue;
            Vec3 n = sc.normal, push;
            if (sc.edge && n.y > 0 && sc.onShape.y <= stepTop) {
                // Just high enough for the edge to touch the bottom of the capsule.
                float dist = std::max(sc.distance, 0.f);
                float flat = Vec3{n.x, 0, n.z}.magnitude() * dist;
                // With r 0.5, distance 0.375 and normal (0.8, 0.6, 0), the edge lies 0.3 to the
                // side. The round bottom is 0.4 below its centre there, the edge only 0.225, so
                // the lift is 0.175.
                push = {0, std::sqrt(std::max(r * r - flat * flat, 0.f)) - n.y * dist, 0};
                flags_ = flags_ | CollisionFlags::Below;
            } else if (n.y >= cosSlope) {
                // Dividing by n.y makes a vertical move clear the whole depth along the normal:
                // 0.04 deep at n.y 0.8 needs a lift of 0.05.
                push = {0, pen / n.y, 0};
                flags_ = flags_ | CollisionFlags::Below;
            } else if (n.y < -0.3f) {
                push = n * pen;
                flags_ = flags_ | CollisionFlags::Above;
            } else {
                Vec3 flat{n.x, 0, n.z};
                float f2 = flat.sqrMagnitude();
                // The same idea sideways: normal (0.8, 0.6, 0) and depth 0.08 give a push of 0.1
                // along x, which is 0.08 along the normal, with no climb.
                push = n.y > 0 && f2 > 1e-6f ? flat * (pen / f2) : n * pen;
                flags_ = flags_ | CollisionFlags::Sides;
            }
            c += push;
            pushed = true;
        }
        if (!pushed) break;
    }
    return c;
}

Vec3 CharacterController::sweep(Vec3 c, Vec3 delta, float r, float half, float stepTop) {
    float len = delta.magnitude();
    if (len < 1e-7f) return c;
    // Radius 0.5 allows pieces of 0.25, so a move of 1.1 takes five of 0.22; kMaxSteps bounds the
    // work for long moves.
    int steps = std::clamp(static_cast<int>(std::ceil(len / std::max(kStepShare * r, 1e-4f))), 1, kMaxSteps);
    Vec3 step = delta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) c = resolve(c + step, r, half, stepTop);
    return c;
}

bool CharacterController::probeGround(Vec3 c, float r, float half) {
    const float cosSlope = std::cos(std::clamp(slopeLimit_, 0.f, 89.f) * kDeg2Rad);
    // resolve leaves the capsule just touching, so a small gap must still count as ground: a skin
    // width of 0.08 accepts 0.04.
    const float tolerance = std::max(0.5f * skinWidth_, 0.01f);
    const Vec3 axis{0, half, 0};
    for (Collider* o : candidates_) {
        geom::SegmentContact sc = geom::SegmentToShape(o->worldShape(), c - axis, c + axis);
        if (sc.distance - r <= tolerance && sc.normal.y >= cosSlope) return true;
    }
    return false;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    flags_ = CollisionFlags::None;
    if (!isActiveAndEnabled() || !registeredInPhysics()) return flags_;
    // Too small a move leaves position and grounded_ as they were.
    if (motion.magnitude() < minMoveDistance_) {
        velocity_ = {};
        return flags_;
    }
    PhysicsWorld& physics = world().system<PhysicsWorld>();
    // Must come before worldShape() is read and obstacles are gathered, so both reflect transforms
    // changed since the last sync.
    physics.SyncTransforms(false);
    Transform& t = transform();
    const Vec3 start = t.position();
    const WorldShape s0 = worldShape();
    const float r = s0.radius, half = (s0.b - s0.a).magnitude() * 0.5f;
    const Vec3 c0 = s0.center;

    // Everything the whole move could touch, gathered once.
    Vec3 mn, mx;
    s0.aabb(mn, mx);
    Vec3 margin = Vec3::one() * (stepOffset_ + skinWidth_ + 0.01f);
    physics.collectInBox(vmin(mn, mn + motion) - margin, vmax(mx, mx + motion) + margin, candidates_);
    // The capsule must not collide with itself or with colliders on its own child objects.
    std::erase_if(candidates_, [&](Collider* o) {
        return o == this || o->isTrigger() || o->transform().IsChildOf(t) || physics.ignores(*this, *o);
    });

    // Up (by the step offset when walking on ground), across, then down by what the step added.
    Vec3 across{motion.x, 0, motion.z};
    float rise = std::max(0.f, motion.y);
    float step = grounded_ && stepOffset_ > 0 && across.sqrMagnitude() > 1e-12f ? stepOffset_ : 0.f;
    Vec3 c = c0;
    // No contact height is at or below minus infinity, so this turns the step case in resolve off.
    const float noStep = -std::numeric_limits<float>::infinity();
    if (rise + step > 0) {
        float y0 = c.y;
        c = sweep(c, {0, rise + step, 0}, r, half, noStep);
        // Keeps only the height really gained beyond the rise: if a ceiling stops a 0.3 step after
        // 0.1, the drop later takes back 0.1.
        step = std::clamp(c.y - y0 - rise, 0.f, step);
    }
    // The highest edge that counts as a step, measured from the capsule's bottom before the move;
    // the small extra absorbs rounding.
    float stepTop = step > 0 ? c0.y - half - r + step + 1e-3f : noStep;
    c = sweep(c, across, r, half, stepTop);
    float drop = step + std::max(0.f, -motion.y);
    if (drop > 0) c = sweep(c, {0, -drop, 0}, r, half, stepTop);
    if (probeGround(c, r, half)) flags_ = flags_ | CollisionFlags::Below;
    grounded_ = HasFlag(flags_, CollisionFlags::Below);

    Vec3 delta = c - c0;
    // Adding the difference keeps the offset between the transform and the capsule's centre.
    t.setPosition(start + delta);
    physics.controllerMoved(*this);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3{};
    return flags_;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    if (!isActiveAndEnabled() || !registeredInPhysics()) return false;
    float dt = Time::deltaTime();
    float g = world().system<PhysicsWorld>().gravity().y;
    // On the ground a little gravity keeps it pressed down so it stays grounded on slopes.
    fallSpeed_ = grounded_ ? g * dt : fallSpeed_ + g * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace engine
