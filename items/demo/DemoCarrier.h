#pragma once
// The item-flow demo's carrier: it counts as the player and walks a loop of waypoints, waiting a while
// at each, so a headless run moves goods from the supply to the table and the shelf. A held stick or
// the arrow keys steer it instead.
#include <vector>

#include "items/ItemFlow.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

class DemoCarrier : public engine::Component, public IPlayerCarrier {
public:
    void Start() override;
    void Update() override;
    float StackingSpeedMultiplier() const override { return stackingSpeedMultiplier; }

    std::vector<engine::Ref<engine::Transform>> _waypoints;
    float _speed = 3.f;
    float _wait = 2.f;
    float stackingSpeedMultiplier = 1.f;

    int next = 0;
    float waited = 0.f;
};
