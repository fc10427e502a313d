/*
 * Runs a spa visit from the moment the place has its item to the payment.
 * OnDropZoneRequirementsSatisfied starts ConsumeRoutine, which waits out the treatment or, at a
 * swim place, goes through PoolRoutine; both ways end in FinishConsuming. PoolRoutine walks, swims
 * and rests in turn: arrival handlers start the swim and rest routines, which report back through
 * _finishedSwimming and _finishedResting. Each flag must be cleared before its stage starts, or
 * the wait on it would pass at once.
 */
#include "characters/customers/SpaCustomerController.h"

#include "core/gamemanager/GameManager.h"
#include "items/InventoryBase.h"
#include "items/ResourceDeposit.h"
#include "items/TriggerProxy.h"
#include "mall/venues/spa/Spa.h"
#include "mall/venues/spa/SpaTally.h"
#include "mall/venues/spa/SpaTherapyZone.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool spaCustomerControllerRegistered =
    RegisterComponent<SpaCustomerController, CustomerController>("SpaCustomerController", [](auto& t) {
        t.field("_swimSpeed", &SpaCustomerController::_swimSpeed);
        t.field("_swimTurnSpeed", &SpaCustomerController::_swimTurnSpeed);
        t.field("_animFlowTransition", &SpaCustomerController::_animFlowTransition);
        t.field("_swimObstacleLayers", &SpaCustomerController::_swimObstacleLayers);
        t.field("_finishedSwimming", &SpaCustomerController::_finishedSwimming);
        t.field("_finishedResting", &SpaCustomerController::_finishedResting);
        t.field("_raycastScale", &SpaCustomerController::_raycastScale);
    });

}  // namespace

Spa* SpaCustomerController::ownerSpa() const { return dynamic_cast<Spa*>(_owner.get()); }

// Null when the target is not a therapy zone; callers then treat the visit as one without a swim.
SpaTherapyZone* SpaCustomerController::stZone() const { return dynamic_cast<SpaTherapyZone*>(_targetDropZone.get()); }

// An 8 second treatment takes 4 in a rush, and without a shop config it is 0. Swim and rest each
// read it anew, so a rush starting during the swim shortens only the rest.
float SpaCustomerController::TreatmentDuration() const {
    Shop* owner = OwnerShop();
    const float duration = owner && owner->Config() ? owner->Config()->CustomerConsumeDuration() : 0.f;
    return duration * (GameManager::CustomerRushRunning() ? 0.5f : 1.f);
}

void SpaCustomerController::OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind) {
    // One service per visit, however many times the place reports its item.
    if (_consuming) return;
    if (DropZone* assigned = _targetDropZone.get()) assigned->RequirementsSatisfied.Remove(this);
    _lastZone.reset(zone);
    _lastRes = kind;
    SpaTherapyZone* place = stZone();
    if (!place || place->therapyType != TherapyType::Swim)
        if (Animator* animator = CharacterAnimator()) animator->SetTrigger("Consume");
    if (ResourceDeposit* deposit = zone ? zone->Deposit() : nullptr) deposit->ToggleVipReserve(false);
    // Set before the routine starts, so a repeated report cannot begin a second service.
    _consuming = true;
    _consumeRoutine = StartRoutine(ConsumeRoutine());
}

Routine SpaCustomerController::ConsumeRoutine() {
    SpaTherapyZone* place = stZone();
    if (!place || place->therapyType != TherapyType::Swim) {
        co_await WaitForSeconds(TreatmentDuration());
        FinishConsuming(true);
        co_return;
    }
    co_await PoolRoutine();
    FinishConsuming(true);
}

Routine SpaCustomerController::PoolRoutine() {
    Spa* spa = ownerSpa();
    TriggerProxy* pool = spa ? spa->PoolTrigger() : nullptr;
    Collider* water = pool ? pool->Col() : nullptr;
    // Taken once, before the walk, and used for both trips, so the way back leads to the same
    // point of the pool's bounds.
    const Vec3 edge = water ? water->ClosestPointOnBounds(transform().position()) : transform().position();
    AIMovementSystem* movement = _movementSystem.get();

    // To the pool edge, then the swim.
    _finishedSwimming = false;
    if (water && movement) {
        _poolArrival.Disconnect();
        _poolArrival = Listen(movement->ArrivedAtTarget, [this] { OnPoolArrival(); });
        movement->SetMovementLocation(edge);
    } else {
        // The wait below then passes at once and the visit goes on to the rest.
        _finishedSwimming = true;  // no pool to swim in
    }
    co_await WaitUntil([this] { return _finishedSwimming; });

    // Back to the edge, then the rest on the sunbed. Read again: the swim may have outlived it.
    _finishedResting = false;
    movement = _movementSystem.get();
    if (movement) {
        _bedArrival.Disconnect();
        // Arrival at the edge is what starts the rest: RestRoutine puts the body on the sunbed
        // directly, with no walk there.
        _bedArrival = Listen(movement->ArrivedAtTarget, [this] { OnBedArrival(); });
        movement->SetMovementLocation(edge);
    } else {
        OnBedArrival();
    }
    co_await WaitUntil([this] { return _finishedResting; });
}

// Disconnected first because the same event also reports the walk back, which would otherwise
// start a second swim.
void SpaCustomerController::OnPoolArrival() {
    _poolArrival.Disconnect();
    _swimRoutine = StartRoutine(SwimRoutine(TreatmentDuration(), [this] { _finishedSwimming = true; }));
}

void SpaCustomerController::OnBedArrival() {
    _bedArrival.Disconnect();
    _restRoutine = StartRoutine(RestRoutine(TreatmentDuration()));
}

Routine SpaCustomerController::RestRoutine(float duration) {
    SpaTherapyZone* place = stZone();
    SitToggleHelper(true, place ? place->sunbedOverrideTransform.get() : nullptr);
    co_await WaitForSeconds(duration);
    SitToggleHelper(false, nullptr);
    _finishedResting = true;
}

// Does nothing at a swim place, where RestRoutine calls SitToggleHelper itself once the swim is
// over.
void SpaCustomerController::ToggleSitting(bool sit) {
    SpaTherapyZone* place = stZone();
    if (place && place->therapyType == TherapyType::Swim) return;
    SitToggleHelper(sit, nullptr);
}

void SpaCustomerController::SitToggleHelper(bool sit, Transform* place) {
    Log::Info(Format::Compose("[SPA] ToggleSitting: {0}", sit));
    if (_movementSystem) _movementSystem->Toggle(!sit, this, false);
    if (Animator* animator = CharacterAnimator()) PoseAvatar(*animator, sit);
    _sitting = sit;
    // Standing up stops here, so the customer rises where it lay and walks on from there.
    if (!sit) return;
    SpaTherapyZone* zone = stZone();
    Transform* at = place ? place : (zone ? zone->NpcSlot() : nullptr);
    if (at) transform().SetPositionAndRotation(at->position(), at->rotation());
}

// The animator's bool parameters must bear the names of the TherapyType values, so renaming a
// value means renaming its parameter.
void SpaCustomerController::PoseAvatar(Animator& avatar, bool sit) {
    if (SpaTherapyZone* zone = stZone()) avatar.SetBool(EnumName(zone->therapyType), sit);
}

void SpaCustomerController::FinishConsuming(bool satisfied) {
    // Lets the code after the base call tell whether this customer still exists.
    Ref<SpaCustomerController> self(this);
    // The kind and place of the service, kept before the base hands the customer its way out.
    Ref<DropZone> zoneRef = _lastZone;
    const ResourceConfigPtr kind = _lastRes;
    const int amount = satisfied ? GetPayAmount(zoneRef.get(), kind) : 0;
    CustomerController::FinishConsuming(satisfied);
    // An unsatisfied visit is neither paid nor counted.
    if (!self || !satisfied) return;
    PayAt(zoneRef ? zoneRef->Deposit() : nullptr, amount);
    SpaTally::Get().AddTreatment(amount);
}

void SpaCustomerController::OnDestroyInternal() {
    CustomerController::OnDestroyInternal();
    // Both handlers capture this customer, so they must not outlive it.
    _poolArrival.Disconnect();
    _bedArrival.Disconnect();
}
