/*
 * Supplies the current time in 100 ns ticks and the local offset at an instant, from the system or
 * from a clock moved by hand. One process-wide pointer, guarded by a mutex, names the clock in
 * use; a caller gets its own shared_ptr, so a clock replaced meanwhile stays alive until that
 * caller drops it. Local time is built in the base class from UTC plus offset.
 */
#include "platform/runtime/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

struct CurrentClock {
    std::mutex mutex;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};

CurrentClock& current() {
    static CurrentClock c;
    return c;
}

// Plain division truncates toward zero, which would put an instant just before 1970 in the second
// after it: -1 / 10,000,000 is 0, while this gives -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DateTime Clock::Now() const {
    DateTime utc = UtcNow();
    // Summed as bare integers because the DateTime constructor throws outside the calendar; near
    // either end the offset can step past it, and the clamp pins the result there.
    int64_t local = utc.Ticks() + LocalOffset(utc).Ticks();
    if (local < DateTime::MinTicks) local = DateTime::MinTicks;
    if (local > DateTime::MaxTicks) local = DateTime::MaxTicks;
    return DateTime(local, DateTimeKind::Local);
}

std::shared_ptr<Clock> Clock::Current() {
    auto& c = current();
    std::lock_guard lock(c.mutex);
    return c.clock;
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    auto& c = current();
    std::lock_guard lock(c.mutex);
    c.clock = std::move(clock);
}

DateTime SystemClock::UtcNow() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

TimeSpan SystemClock::LocalOffset(DateTime utcInstant) const {
    time_t seconds = static_cast<time_t>(FloorDiv(utcInstant.Ticks() - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    struct tm parts {};
    if (localtime_r(&seconds, &parts) == nullptr) return TimeSpan::Zero;
    return TimeSpan(static_cast<int64_t>(parts.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

ManualClock::ManualClock(DateTime start, TimeSpan localOffset) : utcTicks_(0), offsetTicks_(localOffset.Ticks()) {
    // Runs in the body because ToUtcTicks reads offsetTicks_, which is initialised after
    // utcTicks_.
    utcTicks_ = ToUtcTicks(start);
}

int64_t ManualClock::ToUtcTicks(DateTime instant) const {
    int64_t ticks = instant.Ticks();
    // A Utc instant skips the subtraction; otherwise 10:00 at an offset of +2 h becomes 08:00 UTC.
    bool overflow = instant.Kind() != DateTimeKind::Utc && __builtin_sub_overflow(ticks, offsetTicks_.load(), &ticks);
    if (overflow || ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw std::out_of_range("ManualClock instant is outside the calendar");
    return ticks;
}

DateTime ManualClock::UtcNow() const { return DateTime(utcTicks_.load(), DateTimeKind::Utc); }

TimeSpan ManualClock::LocalOffset(DateTime) const { return TimeSpan(offsetTicks_.load()); }

void ManualClock::Advance(TimeSpan delta) {
    int64_t ticks;
    bool overflow = __builtin_add_overflow(utcTicks_.load(), delta.Ticks(), &ticks);
    if (overflow || ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw std::out_of_range("ManualClock advanced outside the calendar");
    // Stored after the checks, so a throwing call leaves the time unchanged.
    utcTicks_ = ticks;
}

void ManualClock::Set(DateTime instant) { utcTicks_ = ToUtcTicks(instant); }

void ManualClock::SetLocalOffset(TimeSpan offset) { offsetTicks_ = offset.Ticks(); }

// The previous clock is captured before the new one goes in; nested scopes must end in reverse
// order to restore correctly.
ScopedClock::ScopedClock(std::shared_ptr<Clock> clock) : previous_(Clock::Current()) {
    Clock::SetCurrent(std::move(clock));
}

ScopedClock::~ScopedClock() { Clock::SetCurrent(std::move(previous_)); }

}  // namespace engine
