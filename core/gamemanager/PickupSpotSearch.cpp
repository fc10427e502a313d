#include "core/gamemanager/PickupSpotSearch.h"

#include <algorithm>

#include "platform/math/Quat.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace pickups {

bool SearchRing(Vec3 origin, int ring, int tries, float sphereRadius, const std::optional<Bounds>& venueBox,
                int obstacleMask, Vec3& found) {
    tries = std::max(1, tries);
    const float radius = 2.f + 0.25f * static_cast<float>(ring + 1);
    const float step = 360.f / static_cast<float>(tries);
    for (int t = 0; t < tries; ++t) {
        const Vec3 direction = Quat::AngleAxis(step * static_cast<float>(t), Vec3::up()) * Vec3::right();
        Vec3 candidate = origin + direction * radius;
        candidate.y = 1.f;
        if (venueBox && !venueBox->Contains(candidate)) continue;
        NavMeshHit floor;
        if (!NavMesh::SamplePosition(candidate, floor, 1.f, NavMesh::AllAreas)) continue;
        RaycastHit hit;
        if (Physics::SphereCast(floor.position + Vec3::up() * 5.f, sphereRadius, Vec3{0, -1, 0}, hit, 10.f, obstacleMask))
            continue;
        found = floor.position;
        return true;
    }
    return false;
}

}  // namespace pickups
