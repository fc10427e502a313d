/*
 * Formats seconds through TimeSpan, clamping them first so that the multiplication into ticks
 * cannot overflow int64_t in either direction.
 */
#include "store/ShopTimeText.h"

#include <limits>

#include "platform/runtime/TimeSpan.h"

namespace shop {

std::string TimeText(int64_t seconds) {
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / engine::TimeSpan::TicksPerSecond;
    if (seconds > limit) seconds = limit;
    if (seconds < -limit) seconds = -limit;
    return engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond).ToString();
}

}  // namespace shop
