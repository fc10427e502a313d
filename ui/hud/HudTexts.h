#pragma once
// The texts the HUD writes from numbers: ticket counts and boost countdowns.
#include <string>

#include "platform/runtime/TimeSpan.h"

namespace hud {

// The ticket count on a boost badge: the count below 100, "99+" from 100 on.
std::string TicketBadgeText(int count);
// A running rush or VIP day: "m:ss" of the minutes and seconds parts (4 min 5 s reads 4:05; hours are
// not shown). A time already past reads 0:00.
std::string MinutesSecondsText(engine::TimeSpan remaining);
// Double income: "h:mm:ss" with the whole hours, days included (30 h reads 30:00:00). A time already
// past reads 0:00:00.
std::string HoursMinutesSecondsText(engine::TimeSpan remaining);

}  // namespace hud
