/*
 * Answers ray, sphere-cast and overlap questions against the current world's colliders, and
 * forwards gravity and ignore settings to PhysicsWorld. The scene queries share one path: sync
 * transforms, collect rough candidates from the world, drop those the layer mask or trigger rule
 * excludes, then test the exact shape. The public overloads mostly adapt arguments for
 * castFirst(), castAll() or the overlap helpers. Working lists are kept per thread to reuse their
 * memory, so what they hold lasts only until the next query that uses them.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Rays longer than this are cut: the broadphase needs a finite segment.
constexpr float kMaxRay = 1e5f;

PhysicsWorld& physics() { return World::Get().system<PhysicsWorld>(); }

// One bit of the mask stands for one layer: mask 5 (binary 101) accepts layers 0 and 2.
struct Filter {
    int mask;
    bool triggers;
    bool accepts(const Collider& c) const {
        int layer = c.gameObject().layer();
        // The range is checked before the shift, since shifting an int by a negative count or by
        // more than 31 is undefined.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1)) return false;
        return triggers || !c.isTrigger();
    }
};

Filter filterFor(PhysicsWorld& w, int mask, QueryTriggerInteraction q) {
    // An explicit Collide overrides the world's setting, which counts only under UseGlobal; any
    // other value leaves triggers out.
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return {mask, triggers};
}

RaycastHit makeHit(Collider& c, Vec3 point, Vec3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = &c;
    h.rigidbody = c.attachedRigidbody();
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.transform();
    return h;
}

// Every accepted collider the ray (or a sphere along it) meets, one hit each, nearest first.
void castAll(Vec3 origin, Vec3 direction, float radius, float maxDistance, int mask, QueryTriggerInteraction q,
             std::vector<RaycastHit>& hits) {
    // Emptied before the early return, so a reused list cannot show hits from an earlier cast.
    hits.clear();
    Vec3 d = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused too; `maxDistance < 0`
    // would let it through. A direction with no length gives no hits.
    if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return;
    float len = std::min(maxDistance, kMaxRay);
    PhysicsWorld& w = physics();
    // Comes before the collection: worldShape() follows the transform by itself, but a collider
    // missing from the candidates is never tested.
    w.SyncTransforms(false);
    static thread_local std::vector<Collider*> candidates;
    w.collectAlongRay(origin, origin + d * len, radius, candidates);
    Filter f = filterFor(w, mask, q);
    for (Collider* c : candidates) {
        if (!f.accepts(*c)) continue;
        float t;
        Vec3 n;
        if (!geom::Cast(c->worldShape(), origin, d, len, radius, t, n)) continue;
        // For a sphere, t is how far its centre travels, and the touch point lies one radius
        // further against the normal. With radius 0.5 moving along z from 0 to a wall at 5, t is
        // 4.5 and the point is at 4.5 + 0.5 = 5; the reported distance stays 4.5.
        Vec3 center = origin + d * t;
        hits.push_back(makeHit(*c, center - n * radius, n, t));
    }
    // Hits at equal distance come out in no fixed order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> castAll(Vec3 origin, Vec3 direction, float radius, float maxDistance, int mask,
                                QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    castAll(origin, direction, radius, maxDistance, mask, q, hits);
    return hits;
}

// Finds the nearest hit without building a list or sorting. Returns false and leaves `out`
// untouched when nothing is met; `out` may be null when the caller wants just a yes or no.
bool castFirst(Vec3 origin, Vec3 direction, float radius, float maxDistance, int mask, QueryTriggerInteraction q,
               RaycastHit* out) {
    Vec3 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    float len = std::min(maxDistance, kMaxRay);
    PhysicsWorld& w = physics();
    w.SyncTransforms(false);
    static thread_local std::vector<Collider*> candidates;
    w.collectAlongRay(origin, origin + d * len, radius, candidates);
    Filter f = filterFor(w, mask, q);
    bool found = false;
    float best = len;
    for (Collider* c : candidates) {
        if (!f.accepts(*c)) continue;
        float t;
        Vec3 n;
        // The reach shrinks to the best hit so far. With a length of 10 and colliders at 8, 3 and
        // 5, the casts reach 10, 8 and 3, so the last one cannot replace the hit at 3.
        if (!geom::Cast(c->worldShape(), origin, d, best, radius, t, n)) continue;
        // The `found` test lets a first hit at exactly the full length count; after that, a tie
        // keeps the earlier candidate.
        if (found && t >= best) continue;
        found = true;
        best = t;
        if (out) *out = makeHit(*c, origin + d * t - n * radius, n, t);
    }
    return found;
}

// Accepted colliders whose box meets [mn, mx] and that pass `test`, in `out`.
template <class Test>
void overlap(Vec3 mn, Vec3 mx, int mask, QueryTriggerInteraction q, Test test, std::vector<Collider*>& out) {
    PhysicsWorld& w = physics();
    w.SyncTransforms(false);
    static thread_local std::vector<Collider*> candidates;
    w.collectInBox(mn, mx, candidates);
    Filter f = filterFor(w, mask, q);
    // Callers pass in reused lists, so old results have to go even when there are no candidates.
    out.clear();
    for (Collider* c : candidates)
        if (f.accepts(*c) && test(c->worldShape())) out.push_back(c);
}

void sphereOverlap(Vec3 c, float r, int mask, QueryTriggerInteraction q, std::vector<Collider*>& out) {
    Vec3 e = Vec3::one() * r;
    // The box around the sphere is only a first sieve; a collider near one of its corners can pass
    // that and still fail the sphere test.
    overlap(c - e, c + e, mask, q, [&](const WorldShape& s) { return geom::OverlapsSphere(s, c, r); }, out);
}

void boxOverlap(Vec3 c, Vec3 h, Quat rot, int mask, QueryTriggerInteraction q, std::vector<Collider*>& out) {
    WorldShape box = WorldShape::Box(c, rot, h);
    Vec3 mn, mx;
    // The upright box around the turned one feeds the broad search, and the exact test then uses
    // the real orientation.
    box.aabb(mn, mx);
    overlap(mn, mx, mask, q, [&](const WorldShape& s) { return geom::OverlapsBox(s, c, rot, h); }, out);
}

// Fills what fits and returns the number written, not the number found: 8 colliders into 5 slots
// return 5. Slots past that count keep their old contents, and the order is that of the
// candidates, not of distance.
int copyInto(const std::vector<Collider*>& found, std::span<Collider*> results) {
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Shared by the NonAlloc and Check overlap calls on a thread, so its contents must be used before
// the next of these calls.
std::vector<Collider*>& scratch() {
    static thread_local std::vector<Collider*> v;
    return v;
}
}  // namespace

Vec3 Physics::gravity() { return physics().gravity(); }
void Physics::setGravity(Vec3 g) { physics().setGravity(g); }
bool Physics::queriesHitTriggers() { return physics().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { physics().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { physics().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return physics().GetIgnoreLayerCollision(a, b); }
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { physics().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return physics().GetIgnoreCollision(a, b); }
void Physics::SyncTransforms() { physics().SyncTransforms(true); }

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Asking without a hit costs about the same search, since castFirst() looks at all candidates
    // either way.
    return castFirst(origin, direction, 0, maxDistance, layerMask, q, nullptr);
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return castFirst(origin, direction, 0, maxDistance, layerMask, q, &hit);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return castFirst(ray.origin, ray.direction, 0, maxDistance, layerMask, q, &hit);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return castFirst(ray.origin, ray.direction, 0, maxDistance, layerMask, q, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return castAll(origin, direction, 0, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return castAll(ray.origin, ray.direction, 0, maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    // With no room for results the world is not queried at all.
    if (results.empty()) return 0;
    static thread_local std::vector<RaycastHit> all;
    // All hits are gathered and sorted before the cut, so a short span gets the nearest ones: hits
    // at 9, 2 and 5 with two slots give 2 and 5.
    castAll(origin, direction, 0, maxDistance, layerMask, q, all);
    size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}
int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, q);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    // A negative radius becomes 0, which turns the sweep into a plain ray.
    return castFirst(origin, direction, std::max(0.f, radius), maxDistance, layerMask, q, &hit);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return castFirst(ray.origin, ray.direction, std::max(0.f, radius), maxDistance, layerMask, q, &hit);
}
bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return castFirst(ray.origin, ray.direction, std::max(0.f, radius), maxDistance, layerMask, q, nullptr);
}
std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
    return castAll(origin, direction, std::max(0.f, radius), maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    sphereOverlap(center, radius, layerMask, q, out);
    return out;
}
int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
    sphereOverlap(center, radius, layerMask, q, scratch());
    return copyInto(scratch(), results);
}
std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    boxOverlap(center, halfExtents, orientation, layerMask, q, out);
    return out;
}
int Physics::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, Quat orientation,
                                int layerMask, QueryTriggerInteraction q) {
    boxOverlap(center, halfExtents, orientation, layerMask, q, scratch());
    return copyInto(scratch(), results);
}
bool Physics::CheckSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    sphereOverlap(center, radius, layerMask, q, scratch());
    // overlap() has cleared the shared list first, so anything in it was found by this very check.
    return !scratch().empty();
}
bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask, QueryTriggerInteraction q) {
    boxOverlap(center, halfExtents, orientation, layerMask, q, scratch());
    return !scratch().empty();
}

// Asks the collider directly, with no sync, layer mask or trigger rule, so it also works on one
// that is not registered in physics.
Vec3 Physics::ClosestPoint(Vec3 point, const Collider& collider) { return collider.ClosestPoint(point); }

}  // namespace engine
