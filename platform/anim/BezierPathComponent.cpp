/*
 * Turns authored points into a path and answers world-space queries along it. The path is held in
 * the object's space and the transform is applied on each query, so moving the object needs no
 * rebuild. The first query builds the path through ensureBuilt; if that fails, queries fall back
 * to the object's own position and forward.
 */
#include "platform/anim/BezierPathComponent.h"

#include <stdexcept>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

namespace engine {

namespace {
const bool bezierPathComponentRegistered = RegisterComponent<BezierPathComponent, Component>("BezierPathComponent", [](auto& t) {
    t.field("points", &BezierPathComponent::points);
    t.field("autoHandles", &BezierPathComponent::autoHandles);
    t.field("closed", &BezierPathComponent::closed);
    t.field("spacing", &BezierPathComponent::spacing);
});
}  // namespace

void BezierPathComponent::Rebuild() {
    // Set before the attempt, so a path that fails is not rebuilt, nor its warning logged again,
    // at each query.
    built_ = true;
    valid_ = false;
    try {
        path_ = autoHandles ? BezierPath::FromPoints(points, closed, spacing) : BezierPath::FromControlPoints(points, closed, spacing);
        valid_ = !path_.vertices().empty();
    } catch (const std::invalid_argument& e) {
        // A broken path leaves its users at the object's own place rather than stopping the floor.
        Log::Warning("[PATH] '" + gameObject().name() + "': " + e.what());
        // Drops the path an earlier Rebuild may have left, so path() does not return a stale one.
        path_ = BezierPath();
    }
}

void BezierPathComponent::ensureBuilt() const {
    if (!built_) const_cast<BezierPathComponent*>(this)->Rebuild();
}

Vec3 BezierPathComponent::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    ensureBuilt();
    if (!valid_) return transform().position();
    return transform().TransformPoint(path_.GetPointAtDistance(distance, end));
}

Vec3 BezierPathComponent::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    ensureBuilt();
    if (!valid_) return transform().forward();
    // Normalised last, since a transform can change a vector's length.
    return transform().TransformDirection(path_.GetDirectionAtDistance(distance, end)).normalized();
}

}  // namespace engine
