#pragma once
// The visit's winnings are an int as the wallet stores them; sums and multiplied values are worked
// out wider and held at the int range instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>

namespace MinigameMoney {

inline int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int Add(int money, int64_t amount) { return ClampToInt(static_cast<int64_t>(money) + amount); }

// factor x money, cut toward zero.
inline int Multiply(int money, double factor) {
    const double v = std::trunc(factor * static_cast<double>(money));
    if (!(v == v)) return 0;  // NaN from an authored factor
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace MinigameMoney
