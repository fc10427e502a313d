#pragma once
// The arithmetic of a throw: the wind's bend and the dotted arc that previews the rising part.
#include <algorithm>

#include "platform/math/Vec.h"

namespace HoopThrow {

// The bend of each wind power: 0 is calm.
inline float WindFactor(int power) {
    switch (power) {
        case 1: return 1.2f;
        case 2: return 1.35f;
        case 3: return 1.5f;
        default: return 1.f;
    }
}

// A wind "from the left" pushes the ball on by w; the other way holds it back by as much.
inline engine::Vec2 Wind(engine::Vec2 velocity, bool isWindLeft, int power) {
    const float w = WindFactor(power);
    velocity.x *= isWindLeft ? w : 2.f - w;
    return velocity;
}

// Where the ball is t seconds after leaving `start`, under gravity g x gravityScale.
inline engine::Vec2 ArcPoint(engine::Vec2 start, engine::Vec2 velocity, float gravityY, float t) {
    return start + velocity * t + engine::Vec2{0, 0.5f * gravityY * t * t};
}

// Only the rising part of the arc is drawn: a dot shows while the ball still climbs faster than `slice`.
inline bool ArcDotShown(engine::Vec2 velocity, float gravityY, float t, float slice) {
    return velocity.y + gravityY * t > slice;
}

// The far dots are the stronger ones; alpha is held at 1.
inline float ArcDotAlpha(int i, int count) {
    return count > 0 ? std::min(1.f, 7.f * static_cast<float>(i + 1) / static_cast<float>(count)) : 1.f;
}

}  // namespace HoopThrow
