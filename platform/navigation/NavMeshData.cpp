#include "platform/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

#include "platform/navigation/OffMeshLink.h"

namespace engine {

float NavMeshBuildSettings::resolvedCellSize() const {
    if (cellSize > 0.01f) return cellSize;
    return agentRadius > 0.03f ? agentRadius / 2.f : 0.015f;
}

bool NavMeshBuildSettings::sameAgentMesh(const NavMeshBuildSettings& o) const {
    return agentRadius == o.agentRadius && agentHeight == o.agentHeight && agentClimb == o.agentClimb &&
           agentSlope == o.agentSlope && resolvedCellSize() == o.resolvedCellSize() && minRegionArea == o.minRegionArea;
}

void NavMeshData::Deleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const {
    if (!mesh_) return 0;
    const dtNavMesh* nav = mesh_.get();
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return n;
}

void NavMeshData::assign(dtNavMesh* mesh, std::vector<Ref<OffMeshLink>> links, const NavMeshBuildInput& input, Vec3 bmin,
                         Vec3 bmax) {
    mesh_.reset(mesh);
    links_ = std::move(links);
    settings_ = input.settings;
    input_ = input;
    boundsMin_ = bmin;
    boundsMax_ = bmax;
    ++version_;
}

}  // namespace engine
