// Floats from saves and remote settings turned into integers: truncated inside the range, the nearest end
// outside it, 0 for NaN; the edges next to each end are the cases a plain cast gets wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/Saturating.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCast, ToInt) {
    using L = std::numeric_limits<int>;
    const struct { double value; int expected; } cases[] = {
        {12.9, 12},          {-12.9, -12},        {2147483647.0, L::max()}, {2147483647.9, L::max()},
        {2147483648.0, L::max()}, {1e20, L::max()}, {kInf, L::max()},        {-2147483648.0, L::min()},
        {-2147483648.9, L::min()}, {-3.4e38, L::min()}, {-kInf, L::min()},   {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::SaturatingCast<int>(c.value), c.expected) << c.value;
}

TEST(SaturatingCast, To64BitsAndUnsigned) {
    using L = std::numeric_limits<int64_t>;
    const struct { double value; int64_t expected; } cases[] = {
        {9.2233720368547748e18, 9223372036854774784},  // the last double below 2^63
        {9.2233720368547758e18, L::max()},             // 2^63
        {1e20, L::max()}, {-9.2233720368547758e18, L::min()}, {-1e20, L::min()}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::SaturatingCast<int64_t>(c.value), c.expected) << c.value;
    EXPECT_EQ(engine::WholeSeconds(1e20f), L::max());

    EXPECT_EQ(engine::SaturatingCast<uint32_t>(-0.5), 0u);
    EXPECT_EQ(engine::SaturatingCast<uint32_t>(-7.0), 0u);
    EXPECT_EQ(engine::SaturatingCast<uint32_t>(4294967295.5), 4294967295u);
    EXPECT_EQ(engine::SaturatingCast<uint32_t>(5e9), 4294967295u);
}

}  // namespace
