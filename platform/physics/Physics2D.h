#pragma once
// The 2D physics of the current world, engine style: gravity, the 2D layer matrix and ray and overlap
// queries. Queries report triggers unless queriesHitTriggers is off, and a ray that starts inside a
// collider hits it at distance 0 unless queriesStartInColliders is off.
#include <limits>
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast length
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vec2 gravity();  // (0, -9.81) unless set
    static void setGravity(Vec2 g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool on);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity, int layerMask = DefaultRaycastLayers);
    // Nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
