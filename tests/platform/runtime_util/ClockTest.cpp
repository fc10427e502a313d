/*
 * Checks how the current clock feeds DateTime's static readings and its conversions between local
 * time and UTC. A ManualClock gives fixed instants and offsets, while a SystemClock is compared
 * with the C++ system clock and a chosen time zone. The current clock and the TZ variable are
 * shared by the whole process, so each test leaves them as later tests need them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/runtime/Clock.h"
#include "tests/platform/runtime_util/Printers.h"

using namespace engine;

TEST(Clock, ManualClockDrivesNowAndUtcNow) {
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 12, 18, 23, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    ScopedClock scope(clock);

    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 12, 18, 23, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 12, 18, 18, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);

    clock->Advance(TimeSpan(1, 6, 0, 0));  // a day and six hours later, local midnight is crossed
    // Local time was 18:00 on the 18th; one day and six hours more gives 00:00 on the 20th.
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 12, 20, 0, 0, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 20));

    clock->Set(DateTime(2027, 1, 1, 8, 0, 0, DateTimeKind::Local));  // a local reading on this clock
    // Local 08:00 at an offset of -5 h is 13:00 UTC, whereas the UTC reading set next is taken
    // unchanged.
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2027, 1, 1, 13, 0, 0));
    clock->Set(DateTime(2027, 1, 1, 8, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 1, 3, 0, 0));

    EXPECT_THROW(clock->Advance(TimeSpan::MaxValue), std::out_of_range);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2027, 1, 1, 8, 0, 0)) << "a refused advance leaves the clock alone";
}

TEST(Clock, ScopedClockRestoresThePreviousClockAndNullMeansSystem) {
    std::shared_ptr<Clock> before = Clock::Current();
    ASSERT_NE(dynamic_cast<SystemClock*>(before.get()), nullptr) << "the process starts on the system clock";
    {
        ScopedClock scope(std::make_shared<ManualClock>(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
        EXPECT_EQ(DateTime::UtcNow().Year(), 2000);
    }
    // Compares pointers, so the very same clock object has to come back, not just another system
    // clock.
    EXPECT_EQ(Clock::Current(), before);

    Clock::SetCurrent(std::make_shared<ManualClock>(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
    Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(Clock::Current().get()), nullptr);
}

TEST(Clock, SystemClockFollowsRealTimeAndTheTimeZone) {
    SystemClock clock;
    auto now = std::chrono::system_clock::now();
    int64_t expected = DateTime::UnixEpochTicks +
                       std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() * TimeSpan::TicksPerSecond;
    // The expected value is cut to whole seconds and the clock is read a little later, so a minute
    // of slack is allowed.
    EXPECT_NEAR(static_cast<double>(clock.UtcNow().Ticks()), static_cast<double>(expected), 60.0 * TimeSpan::TicksPerSecond);

    // A POSIX zone rule needs no zone files: CET in winter, CEST (+2) from the last Sunday of March.
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library read TZ again; the same is needed after restoring it below.
    tzset();
    EXPECT_EQ(clock.LocalOffset(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(1, 0, 0));
    EXPECT_EQ(clock.LocalOffset(DateTime(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(2, 0, 0));
    {
        // Local-to-UTC goes through the offset at the right instant on both sides of the change.
        ScopedClock scope(std::make_shared<SystemClock>());
        EXPECT_EQ(DateTime(2026, 7, 15, 14, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 7, 15, 12, 0, 0));
        // In 2026 the change falls on 29 March at 01:00 UTC. Local 04:00 is after it and loses two
        // hours, local 01:00 is before it and loses one.
        EXPECT_EQ(DateTime(2026, 3, 29, 4, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 3, 29, 2, 0, 0));
        EXPECT_EQ(DateTime(2026, 3, 29, 1, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 3, 29, 0, 0, 0));
    }
    // The pointer is used here just as a flag, so that an unset variable is unset again and not
    // left empty.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}
