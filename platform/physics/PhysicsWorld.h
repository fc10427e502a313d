#pragma once
// The 3D physics of one world, over Bullet. Reached as world.system<PhysicsWorld>() (the Physics class
// wraps it for the current world). Each fixed step it pushes moved transforms into Bullet, steps once,
// writes dynamic bodies back and then raises the contact callbacks:
// OnTriggerEnter/Stay/Exit and OnCollisionEnter/Exit on both objects, and on the rigidbody's object
// when the collider is its child.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
struct PhysicsObject;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Layer matrix and ignored pairs together: whether these two may touch at all.
    bool ignores(const Collider& a, const Collider& b) const;

    // Pushes moved transforms into Bullet now. `force` also within a frame that already synced.
    void SyncTransforms(bool force = true);

    // Candidates for queries (broadphase level: their boxes touch), every collider once.
    void collectInBox(Vec3 min, Vec3 max, std::vector<Collider*>& out);
    void collectAlongRay(Vec3 from, Vec3 to, float inflate, std::vector<Collider*>& out);

    // Counts, for tests and benchmarks.
    size_t objectCount() const;
    size_t contactPairCount() const;

    // Called by the components.
    void add(Collider& c);
    void remove(Collider& c);
    void rebuild(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void rebuild(Rigidbody& rb);  // mass or kinematic switch
    void refresh(Rigidbody& rb);  // damping, gravity, constraints, detection mode
    void controllerMoved(CharacterController& cc);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
