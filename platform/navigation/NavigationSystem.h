#pragma once
// The world's navigation: the meshes of the enabled surfaces (each with its Detour query and crowd),
// the agents standing on them, and the queued asynchronous rebuilds. Surfaces built for the same agents
// that touch, overlap or are joined by links walk as one mesh (built from all their sources together,
// again whenever one of them is rebuilt); the others keep their own.
//
// Frame hooks: before Update it runs the rebuilds queued in earlier frames, regroups the surfaces changed
// in earlier frames (one frame's changes wait for the next unless something asks), places agents that are not
// on a mesh yet and plans the destinations set in earlier frames; after Update (and routines) it
// steers every agent, steps the crowds and moves the agents' transforms; when a frame with surface
// changes is done it builds the first half of the meshes the coming regroup will want.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildOperation.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/runtime/WorldSystem.h"

class dtObstacleAvoidanceQuery;
class dtQueryFilter;
struct dtObstacleAvoidanceParams;

namespace engine {

class NavMeshAgent;
class NavMeshData;
struct NavMeshRuntime;

class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    // Surfaces' data in use. The meshes are regrouped once for all the changes made since the last
    // query, agent call or frame hook (a floor's surfaces come in together), when something next looks.
    void AddData(const std::shared_ptr<NavMeshData>& data);
    void RemoveData(const NavMeshData* data);
    // Puts `fresh` where `old` was; the agents on it stay and plan again.
    void ReplaceData(const NavMeshData* old, const std::shared_ptr<NavMeshData>& fresh);
    bool Contains(const NavMeshData* data);
    // Meshes in use: one per surface, or one for each set of joined surfaces.
    int meshCount();
    // Applies the surface changes made so far (what agents report reads it first).
    void Settle() { refreshStale(); }
    // Builds `input` into `data` at the start of a later frame; the data's mesh changes in place.
    std::shared_ptr<NavMeshBuildOperation> QueueBuild(std::shared_ptr<NavMeshData> data, NavMeshBuildInput input);
    int pendingBuildCount() const { return static_cast<int>(builds_.size()); }
    // Joint meshes half built at the end of the last frame, for its regroup.
    int preparedJointCount() const { return static_cast<int>(prepared_.size()); }

    // Queries over all meshes (NavMesh's static calls).
    bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask);
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // Agents (through NavMeshAgent).
    void RegisterAgent(NavMeshAgent& a);
    void UnregisterAgent(NavMeshAgent& a);
    bool SetDestination(NavMeshAgent& a, Vec3 target);
    bool SetPath(NavMeshAgent& a, const NavMeshPath& path);
    bool CalculatePath(NavMeshAgent& a, Vec3 target, NavMeshPath& path);
    void ResetPath(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, Vec3 position);
    void CompleteOffMeshLink(NavMeshAgent& a);
    float RemainingDistance(const NavMeshAgent& a) const;
    NavMeshPath CurrentPath(const NavMeshAgent& a) const;
    size_t agentCount() const { return agents_.size(); }

    void OnPreUpdate() override;
    void OnPostUpdate() override;
    void OnFrameDone() override;

private:
    struct Nearest;
    struct PendingBuild {
        std::shared_ptr<NavMeshData> data;
        NavMeshBuildInput input;
        std::shared_ptr<NavMeshBuildOperation> op;
        int frame = 0;
    };
    // A joint mesh half built at the end of the frame before its regroup, for these members as they were.
    struct PreparedJoint {
        std::vector<std::shared_ptr<NavMeshData>> members;
        std::vector<uint64_t> memberVersions;
        std::shared_ptr<NavMeshData> data;
        bool isFor(const std::vector<std::shared_ptr<NavMeshData>>& now) const;
    };

    NavMeshRuntime* findRuntime(const NavMeshData* data) const;
    void initRuntime(NavMeshRuntime& rt);
    void regroup();
    void prepareRegroup();
    std::shared_ptr<NavMeshData> takePreparedJoint(const std::vector<std::shared_ptr<NavMeshData>>& members);
    void placeUnplaced();
    void markChanged();
    void refreshStale();
    void refreshInHook();
    void applyLinkActivation();
    void runDueBuilds();
    Nearest nearest(Vec3 pos, const float* extents, int areaMask) const;
    const dtQueryFilter& filterFor(int areaMask) const;
    bool pathOn(NavMeshRuntime& rt, unsigned int startRef, Vec3 start, Vec3 to, int areaMask, NavMeshPath& path);

    void tryPlace(NavMeshAgent& a);
    void join(NavMeshAgent& a, NavMeshRuntime& rt, unsigned int ref, Vec3 point);
    void leave(NavMeshAgent& a);
    void detach(NavMeshAgent& a);
    void addToCrowd(NavMeshAgent& a);
    void syncFromTransform(NavMeshAgent& a);
    void writeTransform(NavMeshAgent& a, float dt);
    bool agentStart(NavMeshAgent& a, Vec3& pos, unsigned int& ref);
    bool computePath(NavMeshAgent& a, Vec3 target);
    float straightLength(const NavMeshAgent& a) const;
    void unstack(NavMeshRuntime& rt, NavMeshAgent& a);
    void steer(NavMeshRuntime& rt, NavMeshAgent& a, float dt);
    void moveWithoutAvoidance(NavMeshRuntime& rt, NavMeshAgent& a, Vec3 desired);
    bool cornersHold(const NavMeshRuntime& rt, const NavMeshAgent& a, int phase, float step) const;
    static void keepCorners(const NavMeshRuntime& rt, NavMeshAgent& a, int n, int frame);
    void afterCrowd(NavMeshRuntime& rt, NavMeshAgent& a);
    void arrive(NavMeshRuntime& rt, NavMeshAgent& a);
    void enterLink(NavMeshRuntime& rt, NavMeshAgent& a, unsigned int linkRef);
    void crossLink(NavMeshAgent& a, float dt);

    std::vector<std::shared_ptr<NavMeshData>> surfaces_;  // the data of every enabled surface, in order
    std::vector<std::unique_ptr<NavMeshRuntime>> meshes_;  // what agents and queries use
    int nextMeshId_ = 1;
    std::vector<NavMeshAgent*> agents_;
    std::vector<PendingBuild> builds_;
    std::vector<PreparedJoint> prepared_;
    bool regroupPending_ = false;  // surfaces changed since the meshes were made
    int changedFrame_ = 0;         // the frame of the first of those changes
    bool placePending_ = false;    // and some came in: agents off the mesh may stand on them
    bool stepping_ = false;        // inside the crowds' step, which holds the meshes
    std::array<float, NavMesh::MaxAreas> areaCost_{};
    mutable std::vector<std::pair<int, std::unique_ptr<dtQueryFilter>>> filters_;  // by area mask, for areaCost_
    dtObstacleAvoidanceQuery* avoidance_ = nullptr;
    std::unique_ptr<dtObstacleAvoidanceParams[]> avoidanceParams_;
    std::vector<NavMeshAgent*> agentScratch_;  // the frame hooks' copy of whom they go through
};

}  // namespace engine
