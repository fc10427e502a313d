/*
 * Replaces the seated customer's meal with a workout and, by chance, a trip to the water shelf.
 * Arrival at the station starts WorkoutRoutine, which carries the rest of the visit: it waits for
 * the station's resource, exercises, may fetch water, pays and calls Leave. The inventory event
 * and the routine meet in _bottleArrived, which the handler sets and the routine polls. The base
 * class's satisfied handler and FinishConsuming take no part in this flow, so payment, the VIP
 * count and the way out are handled here.
 */
#include "characters/customers/GymCustomerController.h"

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/InventoryBase.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "mall/venues/gym/Gym.h"
#include "mall/venues/gym/GymTally.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {

const bool GymCustomerControllerRegistered =
    RegisterComponent<GymCustomerController, CustomerController>("GymCustomerController", [](auto& t) {
        t.field("waterBottle", &GymCustomerController::waterBottle);
        t.field("dumbbell", &GymCustomerController::dumbbell);
        t.field("boxingGloves", &GymCustomerController::boxingGloves);
        t.field("propAnimController", &GymCustomerController::propAnimController);
        t.field("gloveAnimController", &GymCustomerController::gloveAnimController);
    });

constexpr float kGymPayDelay = 0.5f;

void FaceFlat(Transform& t, Vec3 point) {
    Vec3 d = point - t.position();
    d.y = 0;
    // Height is ignored, so the customer turns without tilting. A point straight above or below
    // leaves no direction to normalize, and the rotation is kept.
    if (d.sqrMagnitude() > 1e-6f) t.setRotation(Quat::LookRotation(d.normalized()));
}

// With no station the type falls back to Stretch, so callers can still name an animator parameter.
WorkoutType WorkoutOf(const WorkoutZone* station) { return station ? station->Workout() : WorkoutType::Stretch; }

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

Gym* GymCustomerController::OwnerGym() const { return dynamic_cast<Gym*>(_owner.get()); }

float GymCustomerController::RushScaled(float seconds) const { return seconds * (GameManager::CustomerRushRunning() ? 0.5f : 1.f); }

void GymCustomerController::AssignDropZone(Shop* owner, DropZone* zone, std::function<void()> onArrive,
                                           std::function<void()> onFinish) {
    CustomerController::AssignDropZone(owner, zone, std::move(onArrive), std::move(onFinish));
    // A zone of another type leaves this null, and WorkoutRoutine then ends its first wait at once
    // and leaves.
    _workoutZone.reset(dynamic_cast<WorkoutZone*>(zone));
}

void GymCustomerController::OnArrivedTarget() {
    // The state stays MovingToWater at the shelf; WorkoutRoutine, already running, decides when
    // the water trip ends. Starting the routine only from MovingToTable keeps this second arrival
    // from launching another one.
    if (_state == CustomerState::MovingToWater) {
        if (Shelf* shelf = _targetWaterShelf.get()) {
            FaceFlat(transform(), shelf->transform().position());
            // The VIP indicator doubles as the sign for the wanted bottle. WorkoutRoutine hides it
            // when the wait ends, with or without water.
            if (ProgressIndicator* head = _vipIndicator.get()) {
                if (shelf->Resource()) head->SetIcon(shelf->Resource()->icon);
                head->ToggleRequirement(true);
                head->ToggleIndicator(true);
            }
        }
    } else if (_state == CustomerState::MovingToTable) {
        _state = CustomerState::OnTable;
        FaceSeat();
        _workoutRoutine = StartRoutine(WorkoutRoutine());
        if (WorkoutZone* station = _workoutZone.get()) station->TogglePropAnims(false);
    }
    // Copied first: the callback may hand this customer a new one.
    std::function<void()> callback = _arriveCallback;
    if (callback) callback();
}

Routine GymCustomerController::WorkoutRoutine() {
    // This wait has no time limit. It ends when the station holds a resource or no longer exists,
    // and the check below tells the two apart.
    co_await WaitUntil([this] { return !_workoutZone || _workoutZone->HasResource(); });
    if (!_workoutZone) {
        Leave();  // the station went away under the customer
        co_return;
    }
    // The station's satisfied event means nothing to a gym customer: its handler goes here, so each
    // station keeps no handler of its past customers.
    _workoutZone->RequirementsSatisfied.Remove(this);
    ToggleWorkout(true);
    Shop* owner = OwnerShop();
    co_await WaitForSeconds(RushScaled(owner && owner->Config() ? owner->Config()->CustomerConsumeDuration() : 0.f));
    ToggleWorkout(false);
    bool success = true;
    bool usedShelf = false;

    // The draw comes first because GoForWater changes the state and starts a walk. If it returns
    // false, success remains true and the visit is paid as one without water.
    if (Random::valueBelowOne() < kWaterChance && GoForWater()) {
        usedShelf = true;
        GameManager* gm = GameManager::Instance();
        // Fixed when the trip starts: a limit of 30 becomes 15 in a rush, and the walk to the
        // shelf counts against it.
        const float limit = RushScaled(gm && gm->Config() ? gm->Config()->CustomerMaxWaitDuration() : 0.f);
        float waited = 0.f;
        while (!_bottleArrived && waited < limit) {
            co_await NextFrame();
            waited += Time::deltaTime();
        }
        if (ProgressIndicator* head = _vipIndicator.get()) head->ToggleIndicator(false);
        if (_bottleArrived) {
            if (Animator* animator = CharacterAnimator()) animator->SetBool("Drinking", true);
            co_await WaitForSeconds(kDrinkDuration);
            if (Animator* animator = CharacterAnimator()) animator->SetBool("Drinking", false);
            Show(waterBottle, false);
        } else {
            success = false;
            // Drops the inventory handler, so a bottle that comes too late does not appear in the
            // hand of a leaving customer.
            StopWaitingForBottle();
            GymTally::Get().AddWaterTimeout();
        }
    }

    // The station stays reserved through the water trip and is freed here for both outcomes, paid
    // or not.
    if (WorkoutZone* station = _workoutZone.get()) station->ToggleReserve(false);
    if (success) {
        Gym* gym = OwnerGym();
        EarningType flags = EarningType::Customer;
        ResourceDeposit* stationDeposit = _workoutZone ? _workoutZone->Deposit() : nullptr;
        // The shelf counts only if this visit used it. Either delivery being automated marks the
        // whole payment as automated.
        Shelf* shelf = usedShelf ? _targetWaterShelf.get() : nullptr;
        ResourceDeposit* shelfDeposit = shelf ? shelf->Deposit() : nullptr;
        if ((stationDeposit && stationDeposit->LastServedAutomated()) || (shelfDeposit && shelfDeposit->LastServedAutomated()))
            flags |= EarningType::Automated;
        if (_vip) flags |= EarningType::VIP;
        // The price follows the gym's own price resource, not the item delivered to the station.
        // Without a gym the kind is null and the amount becomes 0.
        const int amount = GetPayAmount(_workoutZone.get(), gym ? gym->PriceResource() : nullptr);
        if (GameManager* gm = GameManager::Instance()) gm->EarnMoney(amount, flags, transform().position() + Vec3::up(), kGymPayDelay);
        GymTally::Get().AddWorkout(amount);
        ShootHappyEmojis();
    }
    Leave();
}

bool GymCustomerController::GoForWater() {
    Gym* gym = OwnerGym();
    // A gym without a shelf has no water to offer: the visit ends as one without water.
    Shelf* shelf = gym ? gym->GetClosestOrFullWaterShelf(transform().position()) : nullptr;
    if (!shelf || !_inventory) return false;
    _targetWaterShelf.reset(shelf);
    _targetRelocator.reset(shelf->Dispenser());
    // Cleared before listening, so an arrival reported by the new handler is not wiped out. The
    // old connection goes first, which leaves one handler at most.
    _bottleArrived = false;
    _bottleConnection.Disconnect();
    _bottleConnection = Listen(_inventory->ResourceAdded,
                               [this](InventoryBase*, InventoryBase*, ResourceConfigPtr, int32_t) { OnBottleAdded(); });
    Collider* zone = shelf->InteractionZone();
    // Aims for the nearest point of the interaction zone, so the customer need not walk to the
    // shelf's center. Without a collider it heads for the shelf's own position.
    const Vec3 at = zone ? zone->ClosestPoint(transform().position()) : shelf->transform().position();
    _state = CustomerState::MovingToWater;
    if (_movementSystem) _movementSystem->SetMovementLocation(at);
    return true;
}

void GymCustomerController::OnBottleAdded() {
    // The handler removes itself, so only the first item added during a trip counts. The waiting
    // routine sees the flag when it next resumes.
    _bottleConnection.Disconnect();
    _bottleArrived = true;
    _targetRelocator.reset();
    Show(waterBottle, true);
}

void GymCustomerController::StopWaitingForBottle() {
    _bottleConnection.Disconnect();
    _targetRelocator.reset();
}

void GymCustomerController::Leave() {
    _state = CustomerState::Leaving;
    // The restaurant's finish step does not run for a gym customer; a VIP still leaves the count.
    Gym* gym = OwnerGym();
    if (gym) gym->ReleaseVip(this);
    // The walk out takes time, and either object may be gone when it ends, so the callback holds
    // references and tests both instead of keeping raw pointers.
    Ref<Gym> gymRef(gym);
    Ref<GymCustomerController> self(this);
    LeaveShop(gym ? gym->ExitTransform() : nullptr, [gymRef, self] {
        if (Gym* g = gymRef.get(); g && self) g->DisposeCustomer(self.get());
    });
}

int GymCustomerController::GetPayAmount(DropZone* zone, const ResourceConfigPtr& kind) {
    const int amount = CustomerController::GetPayAmount(zone, kind);
    if (kind && GameManager::GetShopPriceOverride(OwnerShop())) Log::Info("GYM REsource: " + kind->resourceName);
    return amount;
}

void GymCustomerController::ToggleWorkout(bool workout) {
    // The base SetVIP reads this flag to decide whether a new look must take over the pose, so it
    // has to be true for the whole workout.
    _sitting = workout;
    WorkoutZone* station = _workoutZone.get();
    if (station) station->ToggleAnimator(workout);
    Animator* model = CharacterAnimator();
    Transform* modelTransform = model ? &model->transform() : nullptr;
    NavMeshAgent* agent = _movementSystem ? _movementSystem->Agent() : nullptr;
    const WorkoutType type = WorkoutOf(station);
    if (workout) {
        // Seating comes before the props, which copy the model's local position. The agent is
        // switched off for the exercise and back on in the other branch, before the customer has
        // to walk to the shelf or the exit.
        if (modelTransform) SeatModel(*modelTransform, true);
        if (agent) agent->setEnabled(false);
        auto holdProp = [&](Animator* propAnimator, const Ref<GameObject>& prop) {
            if (propAnimator) {
                propAnimator->SetBool("Workout", true);
                if (modelTransform) propAnimator->transform().setLocalPosition(modelTransform->localPosition());
                // Matching speeds keep the prop's animation in step with the body's.
                if (model) propAnimator->speed = model->speed;
            }
            Show(prop, true);
        };
        if (type == WorkoutType::Box) holdProp(gloveAnimController.get(), boxingGloves);
        if (type == WorkoutType::Lift) {
            holdProp(propAnimController.get(), dumbbell);
            if (station) station->HideVisualItems(false);
        }
    } else {
        if (model) model->SetTrigger("Reset");
        if (agent) agent->setEnabled(true);
        if (modelTransform) SeatModel(*modelTransform, false);
        if (Animator* a = propAnimController.get()) a->SetTrigger("Reset");
        if (Animator* a = gloveAnimController.get()) a->SetTrigger("Reset");
        // Both props are hidden whatever the type was, so neither stays in hand after the workout.
        Show(dumbbell, false);
        Show(boxingGloves, false);
        if (station) station->ResetInventory();
    }
    // The animator parameter bears the name of the enum value, so renaming a workout type also
    // means renaming its parameter.
    if (model) model->SetBool(EnumName(type), workout);
}

void GymCustomerController::SeatModel(Transform& model, bool workout) {
    if (workout) {
        WorkoutZone* station = _workoutZone.get();
        if (Transform* seat = station ? station->NpcSlot() : nullptr) model.SetPositionAndRotation(seat->position(), seat->rotation());
    } else if (&model != &transform()) {
        model.setLocalPosition(Vec3{0, 0, 0});
        model.setLocalRotation(Quat::identity());
    }
}

// Moves only what belongs to a look. Props, agent and station stay as ToggleWorkout set them, so
// changing the avatar in mid-workout does not restart anything.
void GymCustomerController::PoseAvatar(Animator& avatar, bool workout) {
    SeatModel(avatar.transform(), workout);
    avatar.SetBool(EnumName(WorkoutOf(_workoutZone.get())), workout);
}

void GymCustomerController::OnDestroyInternal() {
    CustomerController::OnDestroyInternal();
    // The handler captures this customer, so it must not outlive it.
    _bottleConnection.Disconnect();
}
