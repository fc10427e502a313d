#pragma once
// Money and counts are ints as stored: sums are taken in 64 bits and clamped, never wrapped. The
// floating form also takes non-finite values (to 0).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/Saturating.h"

inline int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int ClampToInt(double v) {
    if (!std::isfinite(v)) return 0;
    return engine::SaturatingCast<int>(v);
}
