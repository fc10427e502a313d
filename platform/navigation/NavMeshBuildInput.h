#pragma once
// What a navigation mesh is built from: Recast settings, world-space boxes and links. A surface collects
// it on the main thread; the build reads only this, and the built data keeps it, so that the world can
// build touching surfaces again as one mesh.
#include <array>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/Object.h"

namespace engine {

class OffMeshLink;

// Recast parameters of a build, in metres and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float agentSlope = 45.f;
    float cellSize = 0.f;       // <= 0: a third of the agent radius
    float minRegionArea = 2.f;  // m²; smaller islands are dropped

    // Cell size and height actually used.
    float resolvedCellSize() const;
    float resolvedCellHeight() const { return resolvedCellSize() * 0.5f; }
    // Builds with equal settings give meshes for the same agents, which may be joined into one.
    bool sameAgentMesh(const NavMeshBuildSettings& o) const;
};

// One box of geometry in world space: corner i has the +x half when bit 0 is set, +y for bit 1, +z for bit 2.
struct NavMeshBuildSource {
    std::array<Vec3, 8> corners{};
    int area = 0;  // NavMesh::NotWalkableArea carves an obstacle; any other area is walkable ground of that area

    static NavMeshBuildSource Box(Vec3 center, Vec3 size, int area);  // axis-aligned
};

struct NavMeshBuildLink {
    Vec3 start{}, end{};
    bool bidirectional = true;
    int area = 0;
    Ref<OffMeshLink> link;  // reported to agents that cross it (may be empty)
};

struct NavMeshBuildInput {
    NavMeshBuildSettings settings;
    std::vector<NavMeshBuildSource> sources;
    std::vector<NavMeshBuildLink> links;
};

}  // namespace engine
