#pragma once
// The movement of customers and workers: walks the navigation mesh to a requested location, crosses
// off-mesh links by hand and reports arrival once.
#include "characters/movement/CharacterMovementSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

class AIMovementSystem;
// Whether a walker is already on its way to `place`, or standing there: asking again would only
// compute the same path.
bool AlreadyBound(const AIMovementSystem& movement, engine::Vec3 position, engine::Vec3 place);

class AIMovementSystem : public CharacterMovementSystem {
public:
    // Raised once per requested location, when the agent has walked a path to it.
    engine::Event<> ArrivedAtTarget;

    // Authored: the agent of the character (looked up on the same object when not set).
    engine::Ref<engine::NavMeshAgent> _agent;

    engine::NavMeshAgent* Agent() const { return _agent.get(); }
    engine::Vec3 LastLocation() const { return _lastLoc; }
    bool TargetSet() const { return _targetSet; }

    float MaxSpeed() const override { return _maxSpeed; }
    void SetMaxSpeed(float value) override;
    void Start() override;
    void Toggle(bool on, const void* key, bool force) override;
    bool IsReadyForAction() const override;
    void Move() override;
    void WarpTo(engine::Vec3 position) override;
    void Update() override;

    // Walks to where the transform is now; the transform is not followed afterwards.
    void SetMovementTarget(engine::Transform* target);
    void SetMovementLocation(engine::Vec3 point);
    // Asks again for the last location, first warping onto the mesh when it lies within 1.5 units.
    void Repath(bool teleportToClosest);

protected:
    // Gives the agent a computed path; false when it refuses (off the mesh, disabled).
    virtual bool HandOverPath(const engine::NavMeshPath& path);

private:
    // Hands the path to the agent until it takes it; after a second without success, repaths.
    engine::Routine SetPathRoutine(engine::NavMeshPath path);
    void CrossOffMeshLink();

    engine::Ref<engine::Transform> _movementTarget;
    engine::Vec3 _lastLoc{};
    bool _targetSet = false;
    // The agent took a path for the latest request: only then can the agent's state mean arrival.
    bool _pathHanded = false;
    engine::RoutineHandle _pathRoutine;
};
