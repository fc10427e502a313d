#pragma once
// Run totals of the gyms for the headless summary: "gym.workouts" (workouts paid for) and
// "gym.waterTimeouts" (customers who left unpaid because no bottle came). Paid workouts also count in
// the venues' "venues.served" and "venues.earned".
#include "platform/runtime/WorldSystem.h"

class GymTally : public engine::WorldSystem {
public:
    explicit GymTally(engine::World& world);
    static GymTally& Get();  // of the current world

    // A paid workout, also counted as a served customer of the venues.
    void AddWorkout(int amount);
    void AddWaterTimeout() { ++waterTimeouts_; }
    int workouts() const { return workouts_; }
    int waterTimeouts() const { return waterTimeouts_; }

private:
    int workouts_ = 0;
    int waterTimeouts_ = 0;
};
