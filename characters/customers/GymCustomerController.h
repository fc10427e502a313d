#pragma once
// The gym's customer: it walks to a free workout station, waits until the station holds its item when
// it needs one, works out, and in half of the cases walks to a water shelf and waits for a bottle. It
// pays at the end (nothing when no bottle came in time) and leaves by the gym's exit.
#include "characters/customers/CustomerController.h"
#include "core/gamemanager/EarningType.h"
#include "platform/anim/Animator.h"

class Gym;
class Shelf;
class WorkoutZone;

class GymCustomerController : public CustomerController {
public:
    static constexpr float kWaterChance = 0.5f;
    static constexpr float kDrinkDuration = 1.5f;

    // ---- authored ----
    engine::Ref<engine::GameObject> waterBottle;
    engine::Ref<engine::GameObject> dumbbell;
    engine::Ref<engine::GameObject> boxingGloves;
    engine::Ref<engine::Animator> propAnimController;
    engine::Ref<engine::Animator> gloveAnimController;

    WorkoutZone* Station() const { return _workoutZone.get(); }
    Shelf* TargetWaterShelf() const { return _targetWaterShelf.get(); }
    bool WorkingOut() const { return _sitting; }

    void UpdateInternal() override {}
    void OnArrivedTarget() override;
    void AssignDropZone(Shop* owner, DropZone* zone, std::function<void()> onArrive,
                        std::function<void()> onFinish) override;
    int GetPayAmount(DropZone* zone, const ResourceConfigPtr& kind) override;
    void OnDropZoneRequirementsSatisfied(DropZone*, const ResourceConfigPtr&) override {}
    void OnDestroyInternal() override;

    void ToggleWorkout(bool workout);

protected:
    // A gym customer's seat is its station: the model takes the station's seat and its workout's pose.
    void PoseAvatar(engine::Animator& avatar, bool workout) override;

private:
    // Puts the model on the station's seat, or back in its rig.
    void SeatModel(engine::Transform& model, bool workout);
    Gym* OwnerGym() const;
    float RushScaled(float seconds) const;
    engine::Routine WorkoutRoutine();
    // Sends the customer to the shelf for a bottle; answers whether it went.
    bool GoForWater();
    void StopWaitingForBottle();
    EarningType PayFlags() const;
    void OnBottleAdded();
    void Leave();

    engine::Ref<WorkoutZone> _workoutZone;
    engine::Ref<Shelf> _targetWaterShelf;
    ResourceConfigPtr _lastResource;  // not read by the game
    engine::Connection _bottleConnection;
    bool _bottleArrived = false;
    engine::RoutineHandle _workoutRoutine;
};
