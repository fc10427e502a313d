#pragma once
// The throw of a skee-ball: the swipe's velocity, the nearest authored good throw, and the impulse
// that blends the two by the aim amount (a percentage: 100 takes the swipe alone, 0 the good throw).
#include <vector>

#include "platform/math/Vec.h"

namespace SkeeBallAim {

struct SwipeTuning {
    float minimumMultiplier = 0;
    float maximumMultiplier = 0;
    float swipeTimeNormal = 0;
};

// v = d / |d| x (maximumMultiplier + (b + 1) x minimumMultiplier x |d| / screen height), where
// b = min(swipeTimeNormal / duration, 1) rewards quick swipes.
engine::Vec3 SwipeVelocity(engine::Vec3 swipe, float durationSeconds, float screenHeight, const SwipeTuning& t);

// How far a good throw is from `v`: distance times angle in degrees, rounded to hundredths.
long long MatchKey(engine::Vec3 shot, engine::Vec3 v);

// The good throw with the smallest match key, the earlier one on a tie; `v` itself when there is none.
engine::Vec3 BestShot(const std::vector<engine::Vec3>& shots, engine::Vec3 v);

// Sideways (x) scaled by 0.3, forward (z, from the screen's vertical) capped at 70, no lift.
engine::Vec3 Impulse(engine::Vec3 v, engine::Vec3 best, float aim);

// The run's pay: a fifth of the hole points in whole numbers, between 0 and 500.
int Payout(int score);

}  // namespace SkeeBallAim
