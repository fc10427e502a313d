/*
 * Forwards the static calls of the 2D physics API to the Physics2DWorld system that belongs to the
 * current World. No state is kept here: gravity, the query switches and the layer matrix live in
 * that system, so a setting made while one world is current doesn't carry over to another.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Looked up again on each call, so no reference to a system outlives its world; a current world
// must exist before a function below is used.
Physics2DWorld& physics2d() { return World::Get().system<Physics2DWorld>(); }
}  // namespace

Vec2 Physics2D::gravity() { return physics2d().gravity(); }
void Physics2D::setGravity(Vec2 g) { physics2d().setGravity(g); }
bool Physics2D::queriesHitTriggers() { return physics2d().queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool on) { physics2d().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return physics2d().queriesStartInColliders; }
void Physics2D::setQueriesStartInColliders(bool on) { physics2d().queriesStartInColliders = on; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { physics2d().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return physics2d().GetIgnoreLayerCollision(a, b); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return physics2d().Raycast(origin, direction, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return physics2d().RaycastAll(origin, direction, distance, layerMask);
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) { return physics2d().OverlapPoint(point, layerMask); }
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    return physics2d().OverlapCircle(center, radius, layerMask);
}

}  // namespace engine
