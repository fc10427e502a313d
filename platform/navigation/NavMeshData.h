#pragma once
// Built navigation data of one surface (or of touching surfaces joined): a Detour mesh (single tile)
// with its baked off-mesh links.
// The object stays the same across rebuilds (UpdateNavMesh writes into it), so holders of the
// "last built data" see the new mesh; `version()` goes up with every rebuild.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/runtime/Object.h"

class dtNavMesh;

namespace engine {

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool hasMesh() const { return mesh_ != nullptr; }
    uint64_t version() const { return version_; }
    int polygonCount() const;
    int offMeshLinkCount() const { return static_cast<int>(links_.size()); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    // What the mesh was built from (empty before the first build).
    const NavMeshBuildInput& input() const { return input_; }

    // Internals for the builder and the navigation system.
    dtNavMesh* mesh() const { return mesh_.get(); }
    const std::vector<Ref<OffMeshLink>>& links() const { return links_; }
    void assign(dtNavMesh* mesh, std::vector<Ref<OffMeshLink>> links, const NavMeshBuildInput& input, Vec3 bmin, Vec3 bmax);

private:
    struct Deleter { void operator()(dtNavMesh* m) const; };
    std::unique_ptr<dtNavMesh, Deleter> mesh_;
    std::vector<Ref<OffMeshLink>> links_;  // by off-mesh connection user id
    NavMeshBuildSettings settings_;
    NavMeshBuildInput input_;
    Vec3 boundsMin_{}, boundsMax_{};
    uint64_t version_ = 0;
};

}  // namespace engine
