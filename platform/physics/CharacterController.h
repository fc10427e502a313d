#pragma once
// A kinematic capsule for walking characters, always upright. Move() sweeps it through the static and
// moving colliders of the world in small steps, pushing it out of whatever it touches, so it slides along
// walls, climbs steps up to stepOffset and stands on slopes up to slopeLimit. It blocks dynamic bodies
// and sets off triggers like any collider, and pushes nothing itself.
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) {
    return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    // Degrees; steeper ground is a wall.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float deg) { slopeLimit_ = deg; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float h) { stepOffset_ = h; }
    // Ground closer than half the skin counts as touching.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w) { skinWidth_ = w; }
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float d) { minMoveDistance_ = d; }

    // Moves by `motion` (world units, not scaled by time). Does nothing while disabled.
    CollisionFlags Move(Vec3 motion);
    // Moves at `speed` units per second for this frame; its height is ignored and gravity is added.
    bool SimpleMove(Vec3 speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The movement of the last Move per second of frame time.
    Vec3 velocity() const { return velocity_; }

protected:
    WorldShape computeShape() const override;
    void OnDisable() override;

private:
    Vec3 resolve(Vec3 center, float radius, float half, float stepTop);
    Vec3 sweep(Vec3 center, Vec3 delta, float radius, float half, float stepTop);
    bool probeGround(Vec3 center, float radius, float half);

    float radius_ = 0.5f;
    float height_ = 2.f;
    float slopeLimit_ = 45.f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
    float fallSpeed_ = 0;
    std::vector<Collider*> candidates_;  // reused between moves
    static const bool registered_;
};

}  // namespace engine
