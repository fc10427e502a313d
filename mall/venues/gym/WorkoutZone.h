#pragma once
// A workout station of the gym (a treadmill, a lifting bench, ...). A station that needs an item (a
// dumbbell) keeps one row for it in its deposit, so the player or a worker stocks it; the customer
// works out once it is there, and the station empties itself afterwards.
#include <cstdint>

#include "items/DropZone.h"
#include "items/ResourceConfig.h"

namespace engine {
class Animator;
}
class GymPropAnims;
class InventoryVisualizer;
class ProgressIndicator;

// Also the names of the customer's animator bools.
enum class WorkoutType : int32_t {
    Stretch = 0,
    BallHop = 1,
    Lift = 2,
    Box = 3,
    PullUp = 4,
    PullDown = 5,
    Bike = 6,
    Treadmill = 7,
    SitUp = 8
};

class WorkoutZone : public DropZone {
public:
    bool requireResource = false;
    ResourceConfigPtr resource;
    WorkoutType workoutType = WorkoutType::Stretch;
    engine::Ref<engine::Animator> animator;                // optional
    engine::Ref<InventoryVisualizer> inventoryVisualizer;  // optional
    engine::Ref<ProgressIndicator> progressIndicator;      // optional
    engine::Ref<GymPropAnims> propAnims;                   // optional

    const ResourceConfigPtr& Resource() const { return resource; }
    WorkoutType Workout() const { return workoutType; }

    // Work for a worker while a station that needs an item holds none of it.
    bool HasJobs() const override;
    // Shows the station's own widget asking for its item while it lacks it; the deposit's rows stay.
    void AddJob(const ResourceConfigPtr& kind, int amount) override;
    void OnRequirementsSatisfiedInternal(const ResourceConfigPtr& kind) override;

    // Ready for a workout: it needs nothing, or it holds its item.
    bool HasResource() const;
    void ToggleAnimator(bool on);
    void ResetInventory();
    // Takes the visible items off without animation, or only hides them until the next reset unless
    // `clear`; and hides the prop animation's equipment.
    void HideVisualItems(bool clear);
    void TogglePropAnims(bool on);

private:
    int HeldAmount() const;
};
