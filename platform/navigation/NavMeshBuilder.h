#pragma once
// Recast build of one navigation mesh from world-space boxes and links.
// A surface collects its input on the main thread (NavMeshSurface::CollectSources); the build
// itself reads only this input, so it can run later (the asynchronous update does).
#include <string>

#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshData.h"

namespace engine {

class NavMeshBuilder {
public:
    // Builds into `data` (replacing its mesh). False with a message in `error` when the build fails;
    // `data` then keeps what it had. Input without walkable ground gives data without a mesh, and true.
    static bool Build(const NavMeshBuildInput& input, NavMeshData& data, std::string* error = nullptr);
};

}  // namespace engine
