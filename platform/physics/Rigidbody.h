#pragma once
// A simulated body. Every collider on its object and below it (down to a nested Rigidbody) forms its
// shape; the centre of mass and inertia follow from their volumes. Dynamic bodies are moved by the
// solver and write their pose back after each physics step; kinematic ones follow their transform
// (a transform change teleports them) or MovePosition/MoveRotation (swept over the next step, so
// dynamic bodies are pushed along).
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class PhysicsWorld;
struct PhysicsObject;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Freezes in world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (set & f) == f; }

// Continuous modes enable swept collision against fast motion.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
// Accepted for authored data; poses are not interpolated between steps.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    // Linear and angular damping per second (0 = none).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    // Switching to dynamic starts from rest.
    void setIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    // Radians per second.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // World axis times radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 worldCenterOfMass() const;

    // Forces act over the next physics step; impulses and velocity changes at once. No effect on
    // kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there over the next physics step; dynamic: teleports at the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    float maxAngularVelocity_ = 7.f;

    // Kept while the body is not in a world, applied when it enters.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;

    PhysicsWorld* world_ = nullptr;
    PhysicsObject* object_ = nullptr;
    static const bool registered_;
};

}  // namespace engine
