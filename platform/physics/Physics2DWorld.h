#pragma once
// The 2D physics of one world, over Box2D (world.system<Physics2DWorld>()). Each fixed step it pushes
// moved transforms into Box2D, steps once, writes moving bodies back and then raises
// OnCollisionEnter2D, OnTriggerEnter2D and OnTriggerExit2D on both objects (and on the body's object
// when the collider is its child).
#include <memory>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class Physics2DWorld : public WorldSystem {
public:
    explicit Physics2DWorld(World& world);
    ~Physics2DWorld() override;

    void OnFixedStep(float dt) override;

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask);
    Collider2D* OverlapPoint(Vec2 point, int layerMask);
    Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask);

    // Called by the components.
    void add(Collider2D& c);
    void remove(Collider2D& c);
    void rebuild(Collider2D& c);
    void add(Rigidbody2D& rb);
    void remove(Rigidbody2D& rb);
    void refresh(Rigidbody2D& rb);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
