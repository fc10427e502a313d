/*
 * Holds a mesh together with the build it may still be waiting for. deferBuild records the job's
 * input, settings and bounds and raises the version at once; the first read through mesh() or
 * links() then runs the job out in finishBuild. Input, settings and bounds can be read without
 * setting off that work, so surfaces can be grouped before their own meshes exist.
 */
#include "platform/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

#include "platform/navigation/NavMeshBuildJob.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/runtime/Log.h"

namespace engine {

float NavMeshBuildSettings::resolvedCellSize() const {
    if (cellSize > 0.01f) return cellSize;
    // Half the radius, so 0.5 gives cells of 0.25; the fixed floor keeps a tiny or zero radius
    // from giving cells of no size.
    return agentRadius > 0.03f ? agentRadius / 2.f : 0.015f;
}

bool NavMeshBuildSettings::sameAgentMesh(const NavMeshBuildSettings& o) const {
    // Cell sizes are compared as resolved: with radius 0.5, a cell size of 0 matches an explicit
    // 0.25.
    return agentRadius == o.agentRadius && agentHeight == o.agentHeight && agentClimb == o.agentClimb &&
           agentSlope == o.agentSlope && resolvedCellSize() == o.resolvedCellSize() && minRegionArea == o.minRegionArea;
}

void NavMeshData::Deleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const {
    const dtNavMesh* nav = mesh();
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Detour stores each off-mesh connection as a polygon too, so those are taken off to leave
        // the ground polygons.
        if (tile && tile->header) n += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return n;
}

void NavMeshData::deferBuild(std::unique_ptr<NavMeshBuildJob> job, std::string errorContext) {
    if (!job) return;
    job_ = std::move(job);
    errorContext_ = std::move(errorContext);
    input_ = job_->input();
    settings_ = input_.settings;
    NavMeshBuildJob::Bounds(input_, boundsMin_, boundsMax_);
    ++version_;
}

void NavMeshData::prepareBuild() {
    if (job_) job_->Prepare();
}

bool NavMeshData::finishBuild(std::string* error) {
    if (!job_) return true;
    // Out of the member first: finishing assigns, and an assign drops the deferred build.
    std::unique_ptr<NavMeshBuildJob> job = std::move(job_);
    std::string message;
    // No version bump here: deferBuild already counted this build, and a second one would make
    // queries set up for that version look stale.
    if (job->Finish(*this, false, &message)) return true;
    if (error) *error = message;
    else Log::Error(errorContext_ + message);
    return false;
}

void NavMeshData::assign(dtNavMesh* mesh, std::vector<Ref<OffMeshLink>> links, const NavMeshBuildInput& input, Vec3 bmin,
                         Vec3 bmax, bool bumpVersion) {
    job_.reset();
    mesh_.reset(mesh);
    links_ = std::move(links);
    settings_ = input.settings;
    input_ = input;
    boundsMin_ = bmin;
    boundsMax_ = bmax;
    if (bumpVersion) ++version_;
}

}  // namespace engine
