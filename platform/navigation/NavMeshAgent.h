#pragma once
// A character that walks the navigation mesh. While enabled it stands on the nearest mesh (placed as
// soon as one lies within reach), follows its path with the mesh's crowd steering around the other
// agents of that mesh, and moves its transform every frame after Update.
//
// SetDestination plans in a later frame (pathPending is true until then); SetPath takes a computed
// path at once. On arrival the path ends, remainingDistance is exactly 0 and the status stays
// PathComplete (PathPartial when the end could not be reached).
// With autoTraverseOffMeshLink off the agent stops at the start of a link with isOnOffMeshLink true;
// the caller moves it (its transform) and calls CompleteOffMeshLink, and the agent goes on from the end.
#include <cstdint>
#include <memory>

#include "platform/math/Vec.h"
#include "platform/navigation/NavCorners.h"
#include "platform/navigation/NavMesh.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class dtPathCorridor;

namespace engine {

class NavigationSystem;
class OffMeshLink;
struct NavMeshRuntime;
struct NavStraightPathCache;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

struct OffMeshLinkData {
    Vec3 startPos{};
    Vec3 endPos{};
    bool valid = false;
    bool activated = false;
    Ref<OffMeshLink> offMeshLink;  // the component baked into the link, when there is one
};

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Settings, read every frame.
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;     // degrees per second
    float stoppingDistance = 0.f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;         // transform height above the mesh point
    bool updatePosition = true;
    bool updateRotation = true;
    bool autoTraverseOffMeshLink = true;
    bool isStopped = false;         // brakes and holds, keeping the path
    int areaMask = NavMesh::AllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    // False when the agent is not on a mesh.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool SetPath(const NavMeshPath& path);
    bool CalculatePath(Vec3 target, NavMeshPath& path);
    void ResetPath();
    // Moves to the mesh point nearest `position` and drops the path; false when no mesh is near.
    bool Warp(Vec3 position);
    void CompleteOffMeshLink();

    float remainingDistance() const;
    bool pathPending() const { return pathPending_; }
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    NavMeshPath path() const;
    Vec3 steeringTarget() const { return steeringTarget_; }
    Vec3 velocity() const { return velocity_; }
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    Vec3 nextPosition() const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const { return link_ != LinkState::None; }
    OffMeshLinkData currentOffMeshLinkData() const { return linkData_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    enum class LinkState { None, Waiting, Crossing };

    // Surface changes are applied lazily; what the agent reports about its mesh and path waits for them.
    void settle() const;

    NavigationSystem* system_ = nullptr;  // while enabled
    NavMeshRuntime* mesh_ = nullptr;      // the mesh it stands on
    int crowdIndex_ = -1;                 // -1 while on a link or off the mesh
    std::unique_ptr<dtPathCorridor> corridor_;
    mutable std::unique_ptr<NavStraightPathCache> straight_;  // for remainingDistance, read every frame
    Vec3 position_{};
    Vec3 velocity_{};
    Vec3 desiredVelocity_{};
    Vec3 destination_{};
    Vec3 steeringTarget_{};
    bool hasPath_ = false;
    bool pathPending_ = false;
    int pendingFrame_ = 0;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathComplete;
    LinkState link_ = LinkState::None;
    OffMeshLinkData linkData_;
    uint64_t transformVersion_ = ~0ull;  // transform version after our last write or read
    // The avoidance's last choice, kept for a few frames while the wanted velocity holds.
    Vec3 avoidVelocity_{};
    Vec3 avoidDesired_{};
    int avoidFrame_ = -1;
    NavCorners corners_;
};

}  // namespace engine
