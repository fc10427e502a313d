#pragma once
// One car of the moto traffic: it drives toward the bike at its speed times the shared speed boost,
// slides to its end lane once it has covered its lane-change share of the road, and is gone at the
// road's end.
#include "platform/runtime/Component.h"

class Car : public engine::Component {
public:
    int startLane = 0;
    int endLane = 0;
    float speed = 0;
    float startZ = 0;
    float endZ = 0;
    float totalDistance = 0;
    float distanceTaken = 0;
    bool moving = false;
    bool laneChanged = false;
    float changeLanePercentage = 0.5f;
    float changeLaneTime = 2.5f;

    // The two depths are the road's start and end.
    void Init(int startLane, int endLane, float speed, float startY, float endY, float changeLanePercentage,
              float changeLaneTime);
    void Update() override;
};
