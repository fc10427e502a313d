/*
 * Builds a navigation mesh in a single call: the job runs its remaining stages inside Finish, and
 * success raises the data's version.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/navigation/NavMeshBuildJob.h"

namespace engine {

NavMeshBuildSource NavMeshBuildSource::Box(Vec3 center, Vec3 size, int area) {
    NavMeshBuildSource s;
    s.area = area;
    // Bits 0, 1 and 2 of `i` pick the x, y and z side: with size (2, 4, 6), corner 5 is center +
    // (1, -2, 3).
    for (int i = 0; i < 8; ++i) {
        Vec3 h{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        s.corners[i] = center + Vec3::Scale(h, size);
    }
    return s;
}

bool NavMeshBuilder::Build(const NavMeshBuildInput& input, NavMeshData& data, std::string* error) {
    NavMeshBuildJob job(input);
    return job.Finish(data, true, error);
}

}  // namespace engine
