#pragma once
// Which meshes of a world walk as one. Meshes built for the same agents (equal settings) whose bounds
// touch or overlap (a link's ends count: they lie inside the bounds of the mesh they belong to) are
// built again together as one mesh, so that ground that meets at an edge, overlaps at the same height,
// or is joined by a link is one walkable graph. Meshes apart from each other stay separate.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/navigation/NavMeshBuildInput.h"

namespace engine {

class NavMeshData;

class NavMeshJoin {
public:
    // Groups of indices into `meshes`, each in the meshes' order, the groups ordered by their first member.
    static std::vector<std::vector<size_t>> Groups(const std::vector<std::shared_ptr<NavMeshData>>& meshes);
    // The input of one mesh for all of `members` (the settings of the first).
    static NavMeshBuildInput JointInput(const std::vector<std::shared_ptr<NavMeshData>>& members);
};

}  // namespace engine
