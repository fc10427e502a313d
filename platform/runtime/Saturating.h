#pragma once
// Arithmetic on values read from saves or remote settings, which may sit at their type's ends: the
// result stops at the end instead of overflowing.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A stored counter raised by one; at the top it stays there.
inline int SaturatingIncrement(int count) { return count == std::numeric_limits<int>::max() ? count : count + 1; }

// Whole seconds of a float duration; NaN gives 0, and beyond the 64-bit range an end.
inline int64_t WholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    if (seconds >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (seconds <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(seconds);
}

}  // namespace engine
