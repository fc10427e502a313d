/*
 * Moves a car toward lower z by frame time once Init has given it a route; until then Update does
 * nothing. Distance covered, not position, decides both the lane change and the end, where the car
 * destroys itself.
 */
#include "minigames/moto/Car.h"

#include <cmath>

#include "minigames/moto/MotoGameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool carRegistered = RegisterComponent<Car, Component>("Car");
}  // namespace

void Car::Init(int start, int end, float v, float startY, float endY, float lanePoint, float laneTime) {
    startLane = start;
    endLane = end;
    speed = v;
    startZ = startY;
    endZ = endY;
    totalDistance = std::fabs(endY - startY);
    changeLanePercentage = lanePoint;
    changeLaneTime = laneTime;
    distanceTaken = 0;
    laneChanged = false;
    moving = true;
}

void Car::Update() {
    if (!moving) return;
    MotoGameManager* game = MotoGameManager::instance.get();
    const float boost = game ? game->speedBoost : 1.f;
    const float lane = game ? game->laneLength : 2.f;
    const float step = speed * boost * Time::deltaTime();
    distanceTaken += step;
    // On a road from 125 to -5, 130 long, a share of 0.5 starts the slide after 65 units.
    if (totalDistance > 0 && distanceTaken / totalDistance > changeLanePercentage) laneChanged = true;
    if (laneChanged) {
        // Started afresh each frame from where the car is: the slide eases in toward the lane.
        Tweens::Kill(&transform());
        DOMoveX(transform(), lane * static_cast<float>(endLane), changeLaneTime);
    }
    Vec3 p = transform().position();
    p.z -= step;
    // Only z is changed here, so the x reached by the slide is kept.
    transform().setPosition(p);
    if (distanceTaken >= totalDistance) {
        moving = false;
        // The slide may still be running and must not outlive its transform.
        Tweens::Kill(&transform());
        Destroy(&gameObject());
    }
}
