/*
 * Connects the agent component to the NavigationSystem, which does the path work and movement.
 * Enabling registers the agent; disabling, destroying or destructing it unregisters it. Commands
 * are forwarded only while system_ is set and otherwise fail or do nothing. Getters first let the
 * system settle, then read the agent's fields or ask the system.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include "platform/navigation/NavStraightPathCache.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {
// Initialising this constant is what runs the registration, during static initialisation; nothing
// needs to read its value.
const bool enumRegistered = RegisterEnum<ObstacleAvoidanceType>({
    {"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
    {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
    {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
    {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
    {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance},
});
// Each string is given to the registry separately from the member pointer, so renaming a member
// does not rename its field.
const bool navMeshAgentRegistered = RegisterComponent<NavMeshAgent, Component>("NavMeshAgent", [](auto& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("autoBraking", &NavMeshAgent::autoBraking);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("baseOffset", &NavMeshAgent::baseOffset);
    t.field("updatePosition", &NavMeshAgent::updatePosition);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink);
    t.field("areaMask", &NavMeshAgent::areaMask);
    t.field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
});
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // The system is handed a reference to this agent, so it must be told before the object goes
    // away, even if neither callback ran.
    if (system_) system_->UnregisterAgent(*this);
}

void NavMeshAgent::OnEnable() { world().system<NavigationSystem>().RegisterAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (system_) system_->UnregisterAgent(*this);
}

void NavMeshAgent::OnDestroy() {
    if (system_) system_->UnregisterAgent(*this);
}

// Without a system the && stops early and the answer is false, with no request remembered for
// later.
bool NavMeshAgent::SetDestination(Vec3 target) { return system_ && system_->SetDestination(*this, target); }
bool NavMeshAgent::SetPath(const NavMeshPath& p) { return system_ && system_->SetPath(*this, p); }

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& p) {
    if (system_) return system_->CalculatePath(*this, target, p);
    // Empties the caller's path so that corners from an earlier query cannot be taken for this
    // result.
    p.corners.clear();
    p.status = NavMeshPathStatus::PathInvalid;
    return false;
}

void NavMeshAgent::ResetPath() {
    if (system_) system_->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vec3 position) { return system_ && system_->Warp(*this, position); }

void NavMeshAgent::CompleteOffMeshLink() {
    if (system_) system_->CompleteOffMeshLink(*this);
}

// Every getter below calls this before it reads anything, so its answer reflects the state after
// Settle(). A new getter must keep that order.
void NavMeshAgent::settle() const {
    if (system_) system_->Settle();
}

bool NavMeshAgent::hasPath() const {
    settle();
    return hasPath_;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    settle();
    return pathStatus_;
}

Vec3 NavMeshAgent::nextPosition() const {
    settle();
    return position_;
}

bool NavMeshAgent::isOnNavMesh() const {
    settle();
    return mesh_ != nullptr;
}

float NavMeshAgent::remainingDistance() const {
    settle();
    // 0 is also the answer without a system, so on its own it does not prove arrival.
    return system_ ? system_->RemainingDistance(*this) : 0.f;
}

NavMeshPath NavMeshAgent::path() const {
    settle();
    if (system_) return system_->CurrentPath(*this);
    // Without a system the path has no corners and carries only the last status held by the agent.
    NavMeshPath p;
    p.status = pathStatus_;
    return p;
}

}  // namespace engine
