#pragma once
// The numbers of the three timed levels and of a throw, kept apart from the scene so they can be
// checked on their own. The score is the run's total; the goals are not per level.
#include <cmath>
#include <optional>

#include "platform/math/Vec.h"

namespace BasketballRules {

constexpr int LastLevel = 3;

// Seconds on the clock of a level; a continue always gives `rewardedAddTime`.
inline int LevelClock(int level, bool rewarded, int rewardedAddTime) {
    if (rewarded) return rewardedAddTime;
    return level == 2 ? 25 : level >= 3 ? 20 : 30;
}

// Seconds per side of the hoop's swing; 0 for the still hoop of level 1.
inline float SwingTime(int level) { return level == 2 ? 2.f : level >= 3 ? 1.5f : 0.f; }

// Whether the total score at the end of `level`'s clock opens the next level.
inline bool PassesLevel(int level, int score) { return (level == 1 && score >= 30) || (level == 2 && score >= 90); }

// The clock as its text shows it, in tenths: the countdown's repeated 0.1 steps drift in float, and a
// basket is judged by what the player reads.
inline long ShownTenths(float seconds) { return std::lround(static_cast<double>(seconds) * 10.0); }

// A basket is worth 3 in the last 10 seconds shown on the clock, else 2.
inline int BasketPoints(float clockSeconds) { return ShownTenths(clockSeconds) <= 100 ? 3 : 2; }

struct ThrowTuning {
    float dragMinPixel = 300;
    float xMultiplier = 0, yMultiplier = 0, zMultiplier = 0;
    float yOffset = 4, zOffset = 1.5f;
};

// The ball's launch velocity for a swipe from `start` to `end` (screen pixels, y up), or none when the
// swipe rose less than dragMinPixel / 2000 of the screen height.
inline std::optional<engine::Vec3> ThrowVelocity(engine::Vec2 start, engine::Vec2 end, float screenWidth,
                                                 float screenHeight, const ThrowTuning& t) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    if (dy < t.dragMinPixel / 2000.f * screenHeight) return std::nullopt;
    const float r = std::fabs(dy / (screenHeight * (1.f - t.dragMinPixel / 2000.f)));
    return engine::Vec3{dx / screenWidth * t.xMultiplier, t.yOffset + t.yMultiplier * r, t.zOffset + t.zMultiplier * r};
}

}  // namespace BasketballRules
