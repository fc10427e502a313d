#pragma once
// Run totals of the venues, published for the headless summary: "venues.count" (venues on the loaded
// floors), "venues.customers" (their customers now), "venues.spawned", "venues.served" (customers who
// paid) and "venues.earned" (what they paid); the market's "market.checkouts" and "market.itemsSold" and
// the game center's "arcade.games" count into the last two as well.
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
    // A paid market checkout of `items` items.
    void AddCheckout(int items, int amount) {
        ++checkouts_;
        itemsSold_ += items;
        AddServed(amount);
    }
    void AddArcadeGame(int amount) {
        ++arcadeGames_;
        AddServed(amount);
    }
    int checkouts() const { return checkouts_; }
    int itemsSold() const { return itemsSold_; }
    int arcadeGames() const { return arcadeGames_; }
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
    int checkouts_ = 0;
    int itemsSold_ = 0;
    int arcadeGames_ = 0;
};
