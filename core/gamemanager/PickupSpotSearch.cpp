/*
 * Finds a free floor spot on one ring around an origin by trying evenly spaced directions and
 * taking the first that passes. A candidate must lie in the venue box if there is one, near
 * walkable floor, away from claimed spots and clear of obstacles. `found` is written only on
 * success.
 */
#include "core/gamemanager/PickupSpotSearch.h"

#include <algorithm>

#include "platform/math/Quat.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace pickups {

namespace {
bool Claimed(Vec3 spot, std::span<const Vec3> claimed, float clearance) {
    for (const Vec3& c : claimed) {
        const float dx = c.x - spot.x, dz = c.z - spot.z;
        if (dx * dx + dz * dz < clearance * clearance) return true;
    }
    return false;
}
}  // namespace

bool SearchRing(Vec3 origin, int ring, int tries, float sphereRadius, const std::optional<Bounds>& venueBox,
                int obstacleMask, std::span<const Vec3> claimed, Vec3& found) {
    tries = std::max(1, tries);
    // Ring 0 lies at 2.25 and each further ring 0.25 out, so ring 3 is at 3.
    const float radius = 2.f + 0.25f * static_cast<float>(ring + 1);
    const float step = 360.f / static_cast<float>(tries);
    for (int t = 0; t < tries; ++t) {
        const Vec3 direction = Quat::AngleAxis(step * static_cast<float>(t), Vec3::up()) * Vec3::right();
        Vec3 candidate = origin + direction * radius;
        candidate.y = 1.f;
        if (venueBox && !venueBox->Contains(candidate)) continue;
        NavMeshHit floor;
        if (!NavMesh::SamplePosition(candidate, floor, 1.f, NavMesh::AllAreas)) continue;
        // Two radii apart, so the spheres of neighbouring pickups do not overlap.
        if (Claimed(floor.position, claimed, 2.f * sphereRadius)) continue;
        RaycastHit hit;
        if (Physics::SphereCast(floor.position + Vec3::up() * 5.f, sphereRadius, Vec3{0, -1, 0}, hit, 10.f, obstacleMask))
            continue;
        found = floor.position;
        return true;
    }
    return false;
}

}  // namespace pickups
