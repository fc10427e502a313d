#pragma once
// The spa's customer: it walks to its therapy place, waits (without patience) until the place holds
// its item, takes its treatment and pays when the treatment ends. At a jacuzzi or a massage bed it lies
// still for the consume time; at a swim place it walks to the pool edge, swims laps with its own
// steering (agent off), rests on its sunbed and then finishes.
//
// Bodies by subject: service, sitting and pay here; the swim in SpaCustomerSwim.cpp.
#include <array>
#include <functional>

#include "characters/customers/CustomerController.h"
#include "platform/physics/Physics.h"

class Spa;
class SpaTherapyZone;

class SpaCustomerController : public CustomerController {
public:
    static constexpr size_t kRayHitBufferSize = 10;
    // How much longer than its time a swimmer may take to swim back before it is put at its start.
    static constexpr float kReturnAllowance = 1.f;

    // ---- authored ----
    float _swimSpeed = 2.f;
    float _swimTurnSpeed = 0.f;  // not read by the game
    float _animFlowTransition = 0.1f;
    int _swimObstacleLayers = 0;
    bool _finishedSwimming = false;
    bool _finishedResting = false;
    float _raycastScale = 2.f;

    Spa* ownerSpa() const;
    SpaTherapyZone* stZone() const;
    bool Swimming() const { return _swimming; }
    // The speed factor of the swim now (0..1).
    float SwimSpeedFactor() const { return _swimSpeedFactor; }

    void OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind) override;
    engine::Routine ConsumeRoutine() override;
    void ToggleSitting(bool sit) override;
    void FinishConsuming(bool satisfied) override;
    void OnDestroyInternal() override;

    // Sits (or lies) at `place`, the zone's seat when none; standing frees the movement again.
    void SitToggleHelper(bool sit, engine::Transform* place);
    // Swims laps for `duration`, then back to where it started; `onEnd` runs when the swim is over.
    engine::Routine SwimRoutine(float duration, std::function<void()> onEnd);

protected:
    // A spa customer lies or sits by the pose named after its place; its body is placed, not its model.
    void PoseAvatar(engine::Animator& avatar, bool sit) override;

private:
    float TreatmentDuration() const;
    engine::Routine PoolRoutine();
    engine::Routine RestRoutine(float duration);
    void OnPoolArrival();
    void OnBedArrival();
    void EndSwim(const std::function<void()>& onEnd);
    int CastAhead(engine::Vec3 direction, float distance) const;

    engine::Connection _poolArrival;
    engine::Connection _bedArrival;
    engine::RoutineHandle _swimRoutine;
    engine::RoutineHandle _restRoutine;
    bool _swimming = false;
    float _swimSpeedFactor = 0.f;
    // One buffer for every swimmer: it is only read within the frame step that filled it.
    static std::array<engine::RaycastHit, kRayHitBufferSize> s_rayHits;
};
