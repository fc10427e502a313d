/*
 * Counts workouts and water timeouts for the summary, and hands each workout's pay to VenueTally,
 * so the money is totalled there and not here.
 */
#include "mall/venues/gym/GymTally.h"

#include "mall/venues/VenueTally.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

GymTally::GymTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("gym.workouts", [this] { return Format::ToText(workouts_); });
    world.SetSummaryValue("gym.waterTimeouts", [this] { return Format::ToText(waterTimeouts_); });
}

GymTally& GymTally::Get() { return World::Get().system<GymTally>(); }

void GymTally::AddWorkout(int amount) {
    ++workouts_;
    VenueTally::Get().AddServed(amount);
}
