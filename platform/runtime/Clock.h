#pragma once
// The wall clock behind DateTime::Now/UtcNow and every local/UTC conversion. It is injectable so tests
// can jump days and the headless loop can run dates on simulated time.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;                        // kind Utc
    virtual TimeSpan LocalOffset(DateTime utcInstant) const = 0;  // local time minus UTC at that instant
    virtual DateTime Now() const;                               // kind Local

    // The process-wide clock; a SystemClock until replaced. Safe to call from any thread.
    static std::shared_ptr<Clock> Current();
    // Installs a clock; nullptr puts a SystemClock back.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

// Real time; the local offset comes from the system time zone (TZ), DST included.
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    TimeSpan LocalOffset(DateTime utcInstant) const override;
};

// Time that moves only when told to, with a fixed local offset.
class ManualClock final : public Clock {
public:
    // A Utc start is taken as is; Local and Unspecified are read as local time on this clock.
    explicit ManualClock(DateTime start, TimeSpan localOffset = TimeSpan::Zero);

    DateTime UtcNow() const override;
    TimeSpan LocalOffset(DateTime utcInstant) const override;

    void Advance(TimeSpan delta);  // may be negative
    void Set(DateTime instant);    // same reading of the kind as the constructor
    void SetLocalOffset(TimeSpan offset);
    TimeSpan localOffset() const { return TimeSpan(offsetTicks_.load()); }

private:
    int64_t ToUtcTicks(DateTime instant) const;

    std::atomic<int64_t> utcTicks_;
    std::atomic<int64_t> offsetTicks_;
};

// Installs a clock for the lifetime of the object and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(std::shared_ptr<Clock> clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::shared_ptr<Clock> previous_;
};

}  // namespace engine
