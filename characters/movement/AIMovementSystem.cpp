#include "characters/movement/AIMovementSystem.h"


#include "characters/Character.h"
#include "core/gamemanager/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {

const bool aIMovementSystemRegistered = RegisterComponent<AIMovementSystem, CharacterMovementSystem>(
    "AIMovementSystem", [](auto& t) { t.field("_agent", &AIMovementSystem::_agent); });

// How far around a requested location the mesh is searched, and around the character before a warp.
constexpr float kLocationSearchRadius = 4.f;
constexpr float kWarpSearchRadius = 1.5f;
// How long a path may be refused before the location is asked for again.
constexpr float kPathHandOverTimeout = 1.f;
// Customers and workers hurry while a customer rush runs.
constexpr float kRushSpeedFactor = 1.5f;
// Animation playback speed per unit of walking speed.
constexpr float kAnimatorSpeedPerUnit = 1.f / 5.f;

}  // namespace

void AIMovementSystem::SetMaxSpeed(float value) {
    _maxSpeed = value;
    if (_agent) _agent->speed = value;
    if (Animator* animator = _character ? _character->Animator() : nullptr)
        animator->speed = value * kAnimatorSpeedPerUnit;
}

void AIMovementSystem::Start() {
    if (!_agent) _agent.reset(GetComponent<NavMeshAgent>());
    if (_agent) {
        _agent->updatePosition = true;
        _agent->speed = _maxSpeed;
        _agent->acceleration = _acceleration;
        _agent->autoBraking = true;
        _agent->autoTraverseOffMeshLink = false;
    }
    _isActivated = true;
    SetMaxSpeed(_maxSpeed);
    CharacterMovementSystem::Start();
}

void AIMovementSystem::Toggle(bool on, const void* key, bool force) {
    CharacterMovementSystem::Toggle(on, key, force);
    if (_agent) _agent->setEnabled(on);
}

bool AIMovementSystem::IsReadyForAction() const { return _agent && _agent->isStopped; }

void AIMovementSystem::Move() {
    if (!_agent) return;
    SetAnimator(_agent->isOnOffMeshLink() ? _agent->speed : _agent->velocity().magnitude());
}

void AIMovementSystem::WarpTo(Vec3 position) {
    if (_agent) _agent->Warp(position);
    transform().setPosition(position);
}

void AIMovementSystem::Update() {
    if (!_isActivated || !_targetSet || !_agent) return;

    _agent->speed = GameManager::CustomerRushRunning() ? _maxSpeed * kRushSpeedFactor : _maxSpeed;
    if (Animator* animator = _character ? _character->Animator() : nullptr)
        animator->speed = _agent->speed * kAnimatorSpeedPerUnit;

    // The navigation ends the path on arrival, so an agent still following one has not arrived (and its
    // remaining length, a straight-path query, need not be asked). An agent that lost its mesh (the floor
    // or the venue's mesh went away) has not arrived anywhere.
    const bool arrived = _pathHanded && !_agent->hasPath() && _agent->isOnNavMesh() && !_agent->pathPending() &&
                         _agent->pathStatus() == NavMeshPathStatus::PathComplete;
    if (arrived) {
        Ref<AIMovementSystem> self(this);
        _isActivated = false;
        ArrivedAtTarget.Invoke();
        // A handler may have destroyed the character or asked for the next location already.
        if (!self || _isActivated) return;
        _targetSet = false;
        _moving = false;
    } else {
        _moving = true;
    }

    if (_agent->isOnOffMeshLink()) CrossOffMeshLink();
}

void AIMovementSystem::CrossOffMeshLink() {
    const Vec3 d = _agent->currentOffMeshLinkData().endPos - transform().position();
    if (d.sqrMagnitude() > 0.1f && Vec3::Dot(d, transform().forward()) > 0.f) {
        transform().setPosition(transform().position() + d.normalized() * _agent->speed * Time::deltaTime());
    } else {
        _agent->CompleteOffMeshLink();
        _agent->isStopped = false;
    }
}

void AIMovementSystem::SetMovementTarget(Transform* target) {
    _movementTarget.reset(target);
    _isActivated = true;
    if (target) SetMovementLocation(target->position());
}

void AIMovementSystem::SetMovementLocation(Vec3 point) {
    _lastLoc = point;
    _targetSet = true;
    _isActivated = true;
    // The new request owns the agent: a hand-over still retrying for an older one must not land later.
    StopRoutine(_pathRoutine);
    _pathRoutine.reset();
    _pathHanded = false;
    if (!_agent) return;

    NavMeshHit hit;
    const Vec3 aim = NavMesh::SamplePosition(point, hit, kLocationSearchRadius, NavMesh::AllAreas)
                         ? hit.position
                         : Vec3{point.x, 1.f, point.z};
    NavMeshPath path;
    _agent->CalculatePath(aim, path);
    if (path.status == NavMeshPathStatus::PathInvalid) return;
    _pathRoutine = StartRoutine(SetPathRoutine(std::move(path)));
}

Routine AIMovementSystem::SetPathRoutine(NavMeshPath path) {
    float waited = 0;
    while (true) {
        const bool taken = HandOverPath(path);
        if (taken) _pathHanded = true;
        co_await NextFrame();
        waited += Time::deltaTime();
        if (waited > kPathHandOverTimeout) {
            // This routine is done; the repath starts its own.
            _pathRoutine.reset();
            Repath(true);
            co_return;
        }
        if (taken) co_return;
    }
}

bool AIMovementSystem::HandOverPath(const NavMeshPath& path) { return _agent && _agent->SetPath(path); }

void AIMovementSystem::Repath(bool teleportToClosest) {
    NavMeshHit hit;
    if (teleportToClosest &&
        NavMesh::SamplePosition(transform().position(), hit, kWarpSearchRadius, NavMesh::AllAreas))
        WarpTo(hit.position);
    SetMovementLocation(_lastLoc);
}

bool AlreadyBound(const AIMovementSystem& movement, Vec3 position, Vec3 place) {
    constexpr float kSamePlace = 0.05f;
    constexpr float kStandingThere = 0.3f;
    if ((movement.LastLocation() - place).sqrMagnitude() >= kSamePlace * kSamePlace) return false;
    if (movement.TargetSet()) return true;
    const Vec3 d = position - place;
    return d.x * d.x + d.z * d.z < kStandingThere * kStandingThere;
}
