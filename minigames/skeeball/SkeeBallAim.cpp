/*
 * Computes a throw from plain values, without touching the scene: SwipeVelocity gives the swipe's
 * strength, BestShot uses MatchKey to find the authored shot nearest to it, and Impulse mixes the
 * two.
 */
#include "minigames/skeeball/SkeeBallAim.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace SkeeBallAim {

Vec3 SwipeVelocity(Vec3 swipe, float durationSeconds, float screenHeight, const SwipeTuning& t) {
    const Vec3 n = swipe.normalized();
    const float m = swipe.magnitude();
    // A swipe within one frame counts as the quickest.
    const float b = durationSeconds > 0 ? std::min(t.swipeTimeNormal / durationSeconds, 1.f) : 1.f;
    // With b = 1, a minimumMultiplier of 40 and a swipe of half the screen height, this adds (1 +
    // 1) x 40 x 0.5 = 40 to maximumMultiplier.
    const float k = screenHeight > 0 ? (b + 1) * t.minimumMultiplier * m / screenHeight : 0.f;
    return n * (t.maximumMultiplier + k);
}

long long MatchKey(Vec3 shot, Vec3 v) {
    // Being a product, the key is 0 for a shot in exactly the swipe's direction, whatever its
    // strength.
    return std::llround(static_cast<double>(Vec3::Distance(shot, v)) * Vec3::Angle(shot, v) * 100.0);
}

Vec3 BestShot(const std::vector<Vec3>& shots, Vec3 v) {
    if (shots.empty()) return v;
    size_t best = 0;
    long long bestKey = MatchKey(shots[0], v);
    for (size_t i = 1; i < shots.size(); ++i) {
        const long long key = MatchKey(shots[i], v);
        if (key < bestKey) {
            best = i;
            bestKey = key;
        }
    }
    return shots[best];
}

Vec3 Impulse(Vec3 v, Vec3 best, float aim) {
    // With aim 40, v.x 10 and best.x 20 the mix is (400 + 1200) / 100 = 16, and 0.3 of that is
    // 4.8.
    const float x = (aim * v.x + (100 - aim) * best.x) / 100 * 0.3f;
    const float z = std::min(70.f, (aim * v.y + (100 - aim) * best.y) / 100);
    return {x, 0, z};
}

// The division drops the remainder: 499 points pay 99, and 2600 points reach the cap of 500.
int Payout(int score) { return std::clamp(score / 5, 0, 500); }

}  // namespace SkeeBallAim
