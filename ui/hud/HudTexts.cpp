#include "ui/hud/HudTexts.h"

#include <cstdint>
#include <cstdio>

namespace hud {
namespace {
// Whole seconds left, never below zero: a countdown that has run out stands at zero until its boost ends.
int64_t SecondsLeft(engine::TimeSpan remaining) {
    const int64_t ticks = remaining.Ticks();
    return ticks > 0 ? ticks / engine::TimeSpan::TicksPerSecond : 0;
}
}  // namespace

std::string TicketBadgeText(int count) { return count < 100 ? std::to_string(count) : std::string("99+"); }

std::string MinutesSecondsText(engine::TimeSpan remaining) {
    const int64_t s = SecondsLeft(remaining);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

std::string HoursMinutesSecondsText(engine::TimeSpan remaining) {
    const int64_t s = SecondsLeft(remaining);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

}  // namespace hud
