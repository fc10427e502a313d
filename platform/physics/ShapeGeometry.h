#pragma once
// Exact geometry of the primitive collider shapes in world space (scale applied): closest points,
// ray and sphere casts, overlap tests and capsule contacts. Queries and the character controller use
// these instead of Bullet's margin-rounded shapes, so boxes keep sharp edges and normals.
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace engine {

struct WorldShape {
    enum class Type { Box, Sphere, Capsule };
    Type type = Type::Sphere;
    Vec3 center;
    Quat rotation;     // box axes; for a capsule its local Y is the capsule axis
    Vec3 halfExtents;  // box
    float radius = 0;  // sphere, capsule
    Vec3 a, b;         // capsule segment ends

    static WorldShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);
    static WorldShape Sphere(Vec3 center, float radius);
    // Axis along rotation's local Y; `height` includes both caps.
    static WorldShape Capsule(Vec3 center, Quat rotation, float radius, float height);

    void aabb(Vec3& min, Vec3& max) const;
    float volume() const;
};

namespace geom {

Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p, float* t = nullptr);
// Squared distance between segments p1q1 and p2q2, with the closest points.
float ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);

// The point of the solid shape nearest to p (p itself when inside).
Vec3 ClosestPoint(const WorldShape& s, Vec3 p);
bool Contains(const WorldShape& s, Vec3 p);

// First hit of the ray o + t*d (d unit, 0 <= t <= maxT) on the shape grown by `inflate` (a sphere cast of
// that radius). A ray that starts inside the grown shape does not hit it, as the engine's casts do.
// `normal` is the outward surface normal at the hit.
bool Cast(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float inflate, float& t, Vec3& normal);

bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius);
bool OverlapsBox(const WorldShape& s, Vec3 center, Quat rotation, Vec3 halfExtents);
bool Overlaps(const WorldShape& a, const WorldShape& b);

// Distance from the segment ab to the shape's surface; negative when the segment runs inside the shape
// (then an estimate of the depth along `normal`). `normal` points from the shape toward the segment.
struct SegmentContact {
    float distance = 0;
    Vec3 onSegment;
    Vec3 onShape;
    Vec3 normal;
    bool edge = false;  // the nearest point of a box lies on one of its edges or corners
};
SegmentContact SegmentToShape(const WorldShape& s, Vec3 a, Vec3 b);

}  // namespace geom
}  // namespace engine
