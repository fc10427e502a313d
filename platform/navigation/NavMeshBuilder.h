#pragma once
// Recast build of one navigation mesh from world-space boxes and links.
// A surface collects its input on the main thread (NavMeshSurface::CollectSources); the build
// itself reads only this input, so it can run later (the asynchronous update does).
#include <array>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/runtime/Object.h"

namespace engine {

class OffMeshLink;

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

class NavMeshBuilder {
public:
    // Builds into `data` (replacing its mesh). False with a message in `error` when the build fails;
    // `data` then keeps what it had. Input without walkable ground gives data without a mesh, and true.
    static bool Build(const NavMeshBuildInput& input, NavMeshData& data, std::string* error = nullptr);
};

}  // namespace engine
