/*
 * Tracks whether a gym station has the item it needs, asks for that item when it is missing, and
 * clears the station afterwards. The stock itself lives in the deposit's inventory: HeldAmount
 * reads it afresh on each call, and HasJobs and HasResource are built on that reading, so there is
 * no second count to keep in step. The animator, visualizer, widget and prop references are
 * checked before use, so a station without one of them skips that step.
 */
#include "mall/venues/gym/WorkoutZone.h"

#include "items/InventoryBase.h"
#include "items/InventoryVisualizer.h"
#include "items/ProgressIndicator.h"
#include "items/ResourceDeposit.h"
#include "mall/props/GymPropAnims.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
// The bool exists to give the registration call a place to run during static initialisation.
const bool enumRegistered = RegisterEnum<WorkoutType>({{"Stretch", WorkoutType::Stretch},
                                                       {"BallHop", WorkoutType::BallHop},
                                                       {"Lift", WorkoutType::Lift},
                                                       {"Box", WorkoutType::Box},
                                                       {"PullUp", WorkoutType::PullUp},
                                                       {"PullDown", WorkoutType::PullDown},
                                                       {"Bike", WorkoutType::Bike},
                                                       {"Treadmill", WorkoutType::Treadmill},
                                                       {"SitUp", WorkoutType::SitUp}});
const bool workoutZoneRegistered = RegisterComponent<WorkoutZone, DropZone>("WorkoutZone", [](auto& t) {
    t.field("requireResource", &WorkoutZone::requireResource);
    t.field("resource", &WorkoutZone::resource);
    t.field("workoutType", &WorkoutZone::workoutType);
    t.field("animator", &WorkoutZone::animator);
    t.field("inventoryVisualizer", &WorkoutZone::inventoryVisualizer);
    t.field("progressIndicator", &WorkoutZone::progressIndicator);
    t.field("propAnims", &WorkoutZone::propAnims);
});
}  // namespace

// Returns 0 for an empty deposit, but also when the deposit, its inventory or the configured kind
// is missing.
int WorkoutZone::HeldAmount() const {
    ResourceDeposit* deposit = Deposit();
    InventoryBase* inventory = deposit ? deposit->Inventory() : nullptr;
    return inventory && resource ? inventory->GetAmount(resource) : 0;
}

// Not the opposite of HasResource. With an item required but no deposit, both are false: the
// station is not ready, yet it offers no work, as there is nowhere to stock it.
bool WorkoutZone::HasJobs() const { return requireResource && resource && Deposit() && HeldAmount() == 0; }

bool WorkoutZone::HasResource() const { return !requireResource || HeldAmount() >= 1; }

// Ignores the kind and amount passed in; the icon comes from the station's own resource.
void WorkoutZone::AddJob(const ResourceConfigPtr&, int) {
    ProgressIndicator* widget = progressIndicator.get();
    if (!widget || HasResource()) return;
    if (resource) widget->SetIcon(resource->icon);
    widget->ToggleRequirement(true);
    widget->ToggleIndicator(true);
}

void WorkoutZone::OnRequirementsSatisfiedInternal(const ResourceConfigPtr&) {
    if (ProgressIndicator* widget = progressIndicator.get()) widget->ToggleIndicator(false);
}

void WorkoutZone::ToggleAnimator(bool on) {
    if (Animator* a = animator.get()) a->SetTrigger(on ? "Start" : "Reset");
}

// Empties the stock and the visible items together, so that neither shows what the other no longer
// holds, and switches the prop animation flag back on.
void WorkoutZone::ResetInventory() {
    ResourceDeposit* deposit = Deposit();
    if (InventoryBase* inventory = deposit ? deposit->Inventory() : nullptr) inventory->ResetInventory(false);
    if (InventoryVisualizer* visible = inventoryVisualizer.get()) visible->ClearItems(false, false);
    TogglePropAnims(true);
}

void WorkoutZone::HideVisualItems(bool clear) {
    // Hidden items stay listed, so the reset after the workout hands them back to the pool; taken off
    // the list while only hidden, they would stay in use under the station until the floor goes.
    if (InventoryVisualizer* visible = inventoryVisualizer.get()) {
        if (clear)
            visible->ClearItems(false, false);
        else
            visible->ToggleHideItems(true);
    }
    if (GymPropAnims* anims = propAnims.get()) anims->ForceHideProp();
}

void WorkoutZone::TogglePropAnims(bool on) {
    if (GymPropAnims* anims = propAnims.get()) anims->toggledOn = on;
}
