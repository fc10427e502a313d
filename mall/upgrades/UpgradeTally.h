#pragma once
// Run total of upgrade purchases (cash and advertisement), published for the headless summary as
// "upgrades.bought".
#include "platform/runtime/WorldSystem.h"

class UpgradeTally : public engine::WorldSystem {
public:
    explicit UpgradeTally(engine::World& world);
    static UpgradeTally& Get();  // of the current world

    void AddBought() { ++bought_; }
    int bought() const { return bought_; }

private:
    int bought_ = 0;
};
