#pragma once
// Run totals of the spas for the headless summary: "spa.treatments" (treatments paid for). Their pay
// also counts in the venues' "venues.served" and "venues.earned".
#include "platform/runtime/WorldSystem.h"

class SpaTally : public engine::WorldSystem {
public:
    explicit SpaTally(engine::World& world);
    static SpaTally& Get();  // of the current world

    // A paid treatment, also counted as a served customer of the venues.
    void AddTreatment(int amount);
    int treatments() const { return treatments_; }

private:
    int treatments_ = 0;
};
