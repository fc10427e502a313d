/*
 * Passes the static mesh queries and area costs on to the current world's NavigationSystem, and
 * handles the corner list that a path query fills.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>

#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {
// Looked up on each call, not cached, so queries follow whichever world is current.
NavigationSystem& nav() { return World::Get().system<NavigationSystem>(); }
}  // namespace

int NavMeshPath::GetCornersNonAlloc(Vec3* out, int maxCount) const {
    // A negative maxCount counts as 0, and corners beyond maxCount are left out; out needs room
    // for n elements.
    const int n = std::min(static_cast<int>(corners.size()), std::max(maxCount, 0));
    std::copy_n(corners.begin(), n, out);
    return n;
}

void NavMeshPath::ClearCorners() {
    corners.clear();
    // The polygons go together with the corners they belong to; meshId_ and meshVersion_ keep
    // their values.
    polys_.clear();
    status = NavMeshPathStatus::PathInvalid;
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return nav().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    return nav().CalculatePath(from, to, areaMask, path);
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask) { return nav().Raycast(from, to, hit, areaMask); }

int NavMesh::GetAreaFromName(const std::string& name) {
    // The match is exact, including case and spaces.
    if (name == "Walkable") return WalkableArea;
    if (name == "Not Walkable") return NotWalkableArea;
    if (name == "Jump") return JumpArea;
    return -1;
}

void NavMesh::SetAreaCost(int area, float cost) { nav().SetAreaCost(area, cost); }
float NavMesh::GetAreaCost(int area) { return nav().GetAreaCost(area); }

}  // namespace engine
