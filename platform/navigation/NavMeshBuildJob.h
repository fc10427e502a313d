#pragma once
// One Recast build of a navigation mesh, cut into stages so that it can be spread over two frames:
// a floor's whole-floor mesh costs more than a frame has. Whether it runs at once or a stage at a time,
// the mesh it makes is the same; only the time it is done at differs.
// A build whose input was built before takes the finished tile from NavMeshBuildCache.
#include <memory>
#include <string>

#include "platform/navigation/NavMeshBuildInput.h"

namespace engine {

class NavMeshData;

class NavMeshBuildJob {
public:
    explicit NavMeshBuildJob(NavMeshBuildInput input);
    ~NavMeshBuildJob();
    NavMeshBuildJob(const NavMeshBuildJob&) = delete;
    NavMeshBuildJob& operator=(const NavMeshBuildJob&) = delete;

    const NavMeshBuildInput& input() const { return input_; }
    // The bounds a build of `input` gets (known before any Recast work).
    static void Bounds(const NavMeshBuildInput& input, Vec3& bmin, Vec3& bmax);
    // Input that cannot be built at all (settings out of range, a floor too large for its cells), as the message.
    static std::string Check(const NavMeshBuildInput& input);

    // Runs the next stage; false when nothing is left to run.
    bool Step();
    // Runs the stages up to the regions (about half of the work).
    void Prepare();
    bool finished() const;
    // Runs what is left and puts the result into `data` (its version goes up when `bumpVersion`).
    // False with the message in `error` when the build failed; `data` then keeps what it had.
    bool Finish(NavMeshData& data, bool bumpVersion, std::string* error);

private:
    struct State;
    NavMeshBuildInput input_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
