#pragma once
// A 2D body over Box2D. Its colliders (on its object and below) are its fixtures; its mass is the
// authored mass whatever their area. Angles and angular speeds are in degrees, as the engine has them.
#include <cstdint>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

class b2Body;

namespace engine {

class Physics2DWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool on) { setBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    float mass() const { return mass_; }
    void setMass(float m);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // Off: the body and its colliders take no part in the simulation.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const { return static_cast<int>(constraints_) & 4; }
    void setFreezeRotation(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D m);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSecond);
    Vec2 position() const;
    void setPosition(Vec2 p);
    float rotation() const;  // degrees
    void setRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Torque in Box2D's units (newton metres, radians).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Teleports there at the next physics step.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;

    Vec2 velocity_;
    float angularVelocity_ = 0;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec2 movePosition_;
    float moveRotation_ = 0;
    Vec2 frozenAt_;

    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    uint64_t syncedVersion_ = 0;
    static const bool registered_;
};

}  // namespace engine
