#pragma once
// Built navigation data of one surface (or of touching surfaces joined): a Detour mesh (single tile)
// with its baked off-mesh links.
// The object stays the same across rebuilds (UpdateNavMesh writes into it), so holders of the
// "last built data" see the new mesh; `version()` goes up with every rebuild.
// A build may be left for later (deferBuild): its settings, bounds and input count at once, and the mesh
// is made when something first reads it, so that a surface's own mesh that its joint mesh stands in for
// is never built at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/runtime/Object.h"

class dtNavMesh;

namespace engine {

class NavMeshBuildJob;

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool hasMesh() const { return mesh() != nullptr; }
    uint64_t version() const { return version_; }
    int polygonCount() const;
    int offMeshLinkCount() const { return static_cast<int>(links().size()); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    // What the mesh was built from (empty before the first build).
    const NavMeshBuildInput& input() const { return input_; }

    // Takes `job` as this data's build from now on (the version goes up); the mesh before it stays until
    // the build is finished. A failed build logs `errorContext` and its message when it is read.
    void deferBuild(std::unique_ptr<NavMeshBuildJob> job, std::string errorContext);
    bool buildPending() const { return job_ != nullptr; }
    // Runs the first half of a deferred build now (nothing without one).
    void prepareBuild();
    // Finishes a deferred build; false with the message in `error` (or logged without one) when it failed.
    bool finishBuild(std::string* error = nullptr);

    // Internals for the builder and the navigation system. Reading the mesh finishes a deferred build.
    dtNavMesh* mesh() const {
        settle();
        return mesh_.get();
    }
    const std::vector<Ref<OffMeshLink>>& links() const {
        settle();
        return links_;
    }
    // Puts a built mesh in place, in place of any deferred build.
    void assign(dtNavMesh* mesh, std::vector<Ref<OffMeshLink>> links, const NavMeshBuildInput& input, Vec3 bmin, Vec3 bmax,
                bool bumpVersion = true);

private:
    // Reading is const, finishing the build it waits for is not: the data is never made const itself.
    void settle() const {
        if (job_) const_cast<NavMeshData*>(this)->finishBuild();
    }

    struct Deleter { void operator()(dtNavMesh* m) const; };
    std::unique_ptr<dtNavMesh, Deleter> mesh_;
    std::vector<Ref<OffMeshLink>> links_;  // by off-mesh connection user id
    NavMeshBuildSettings settings_;
    NavMeshBuildInput input_;
    Vec3 boundsMin_{}, boundsMax_{};
    uint64_t version_ = 0;
    std::unique_ptr<NavMeshBuildJob> job_;
    std::string errorContext_;
};

}  // namespace engine
