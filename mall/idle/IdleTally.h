#pragma once
// Run totals of the idle boxes for the headless summary: "idle.collected" (cash collected in play) and
// "idle.<id>.gold" (what each box held when last seen).
#include <cstdint>
#include <map>
#include <string>

#include "platform/runtime/WorldSystem.h"

class IdleTally : public engine::WorldSystem {
public:
    explicit IdleTally(engine::World& world);
    static IdleTally& Get();  // of the current world

    void AddCollected(int amount) { collected_ += amount; }
    void SetGold(const std::string& id, float gold);
    int64_t collected() const { return collected_; }

private:
    int64_t collected_ = 0;
    std::map<std::string, float> gold_;
};
