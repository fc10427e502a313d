#pragma once
// Run totals of the construction sites, published for the headless summary as "sites.built" (sites
// finished in play) and "sites.cashPaid" (cash paid into sites).
#include <cstdint>

#include "platform/runtime/WorldSystem.h"

class SiteTally : public engine::WorldSystem {
public:
    explicit SiteTally(engine::World& world);
    static SiteTally& Get();  // of the current world

    void AddBuilt() { ++built_; }
    void AddPaid(int amount) { paid_ += amount; }
    int built() const { return built_; }
    int64_t paid() const { return paid_; }

private:
    int built_ = 0;
    int64_t paid_ = 0;
};
