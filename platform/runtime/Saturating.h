#pragma once
// Arithmetic on values read from saves or remote settings, which may sit at their type's ends: the
// result stops at the end instead of overflowing.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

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

// A float read from a save or a remote setting, as an integer type: truncated toward zero, NaN gives 0,
// and anything beyond the type's range (infinities too) its nearest end. A plain cast of such a value is
// undefined behaviour, so every float that reaches an integer from outside goes through here.
template <class Int>
Int SaturatingCast(double value) {
    static_assert(std::is_integral_v<Int>, "an integer type");
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value)) return 0;
    // max + 1 and min - 1 are exact or round outward, so everything strictly between truncates safely.
    if (value >= static_cast<double>(Limits::max()) + 1.0) return Limits::max();
    if (value <= static_cast<double>(Limits::min()) - 1.0) return Limits::min();
    return static_cast<Int>(value);
}

// An authored float factor times an int, the product taken in single precision as the factors are
// authored for (1.15 x 20 is 23 there, where the double product 22.99... truncates to 22), then cut toward
// zero or rounded up; NaN gives 0 and beyond the int range its nearest end.
inline float SingleProduct(float factor, int value) { return factor * static_cast<float>(value); }
inline int TruncatedProduct(float factor, int value) { return SaturatingCast<int>(SingleProduct(factor, value)); }
inline int CeiledProduct(float factor, int value) { return SaturatingCast<int>(std::ceil(SingleProduct(factor, value))); }

// Whole seconds of a float duration; NaN gives 0, and beyond the 64-bit range an end.
inline int64_t WholeSeconds(double seconds) { return SaturatingCast<int64_t>(seconds); }

}  // namespace engine
