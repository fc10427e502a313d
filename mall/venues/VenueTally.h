#pragma once
// Run totals of the venues, published for the headless summary: "venues.count" (venues on the loaded
// floors), "venues.customers" (their customers now), "venues.spawned", "venues.served" (customers who
// paid) and "venues.earned" (what they paid).
#include <cstdint>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/WorldSystem.h"

class Shop;

class VenueTally : public engine::WorldSystem {
public:
    explicit VenueTally(engine::World& world);
    static VenueTally& Get();  // of the current world

    void Track(Shop& venue);
    void AddSpawned() { ++spawned_; }
    void AddServed(int amount) {
        ++served_;
        earned_ += amount;
    }
    int count() const;
    int customers() const;
    int spawned() const { return spawned_; }
    int served() const { return served_; }
    int64_t earned() const { return earned_; }

private:
    std::vector<engine::Ref<Shop>> venues_;
    int spawned_ = 0;
    int served_ = 0;
    int64_t earned_ = 0;
};
