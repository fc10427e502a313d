/*
 * Pins down DateTime's calendar arithmetic, its stored binary form and its text forms with
 * hand-computed values. Tests that convert between local time and UTC use a fixture whose manual
 * clock sits at a fixed +2 h, so their results do not depend on the machine's zone. Equality of
 * DateTime ignores the kind, which is why many checks test Kind separately. Plain arithmetic
 * throws past the ends of the calendar, while the saturated adds and the zone conversions stop
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/runtime/Clock.h"
#include "platform/runtime/DateTime.h"
#include "tests/platform/runtime_util/Printers.h"

using namespace engine;

namespace {

// Every test that converts between local and UTC runs on a fixed offset.
class DateTimeTest : public ::testing::Test {
protected:
    // Must stay declared before scope: members are initialised in declaration order and scope is
    // built from this pointer. Keeping the pointer also lets a test change the offset halfway.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(
        DateTime(2026, 12, 18, 9, 30, 0, DateTimeKind::Utc), TimeSpan(2, 0, 0));
    ScopedClock scope{clock};
};

}  // namespace

TEST(DateTimeCalendar, FieldsOfKnownDates) {
    struct Case { int y, m, d; DayOfWeek dow; int doy; };
    // 1 March 1900 and 29 February 2000 are both day 60: 1900 is no leap year, giving 31 + 28 + 1,
    // while 2000 is one, giving 31 + 29.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},        {1900, 3, 1, DayOfWeek::Thursday, 60},
        {2000, 2, 29, DayOfWeek::Tuesday, 60},  {2024, 12, 31, DayOfWeek::Tuesday, 366},
        {2026, 12, 18, DayOfWeek::Friday, 352}, {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        // A time of day with four different parts shows a swapped field, and gives Date()
        // something to strip.
        DateTime t(c.y, c.m, c.d, 13, 14, 15, 16);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.DayOfYear(), c.doy);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 14);
        EXPECT_EQ(t.Second(), 15);
        EXPECT_EQ(t.Millisecond(), 16);
        EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    }
    // A tick is 100 ns, counted from 1 January of year 1. This date is 739,967 days later, at
    // 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime(2026, 12, 18).Ticks(), 639'331'488'000'000'000);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond has 10,000 ticks, so 9,999 more reach the last tick before year 10000.
    EXPECT_EQ(DateTime::MaxValue, DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999));
}

TEST(DateTimeCalendar, EveryDayOfFourCenturiesMapsBackToItsFields) {
    // Walks 1600-2400, which crosses every leap-year rule and the 400-year cycle edge.
    DateTime day(1600, 1, 1);
    // These counters move on their own, using just DaysInMonth, so an error in turning ticks into
    // fields cannot hide in the expected values.
    int y = 1600, m = 1, d = 1;
    while (y <= 2400) {
        ASSERT_EQ(day.Year(), y);
        ASSERT_EQ(day.Month(), m);
        ASSERT_EQ(day.Day(), d);
        ASSERT_EQ(DateTime(y, m, d), day);
        day = day.AddDays(1);
        // Past the last day the month advances, and past December the year does. The loop
        // therefore ends on reaching 1 January 2401.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) m = 1, ++y;
        }
    }
}

TEST(DateTimeCalendar, RejectsImpossibleDatesAndOutOfRangeArithmetic) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), std::out_of_range);
    // A single integer is taken as a tick count, and ticks start at zero.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    // NaN is refused here, unlike in AddSecondsSaturated, which treats it as adding nothing.
    EXPECT_THROW(DateTime::MinValue.AddDays(std::nan("")), std::out_of_range);
}

TEST(DateTimeCalendar, AddingAndSubtracting) {
    DateTime t(2026, 12, 31, 23, 59, 59, DateTimeKind::Utc);
    EXPECT_EQ(t.AddSeconds(1.5), DateTime(2027, 1, 1, 0, 0, 0, 500, DateTimeKind::Utc));
    EXPECT_EQ(t.AddSeconds(1).Kind(), DateTimeKind::Utc);
    // No 29 February lies between the two dates, so 365 days is exactly one year.
    EXPECT_EQ(t.AddDays(-365), DateTime(2025, 12, 31, 23, 59, 59));
    // Half an hour after 23:59:59 is 00:29:59 on the next day; half a minute before it is
    // 23:59:29.
    EXPECT_EQ(t.AddHours(0.5).Minute(), 29);
    EXPECT_EQ(t.AddMinutes(-0.5).Second(), 29);
    // A day that the target month lacks becomes that month's last day, so 31 January goes to the
    // 29th in leap year 2024. In the same way 29 February goes to the 28th a year later.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 3, 1) - DateTime(2026, 2, 1), TimeSpan(28, 0, 0, 0));
    EXPECT_EQ(DateTime(2026, 3, 1) - TimeSpan(1, 0, 0, 0), DateTime(2026, 2, 28));
    EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 2));
    // Comparison looks at the ticks only, as .NET does.
    EXPECT_EQ(DateTime(2026, 1, 1, DateTimeKind::Utc), DateTime(2026, 1, 1, DateTimeKind::Local));
}

TEST_F(DateTimeTest, BinaryFormVectorsAndRoundTrips) {
    DateTime utc(2026, 12, 18, 0, 0, 0, DateTimeKind::Utc);
    // The kind sits above the ticks. UTC sets bit 62, so the value is 4611686018427387904 +
    // 639331488000000000, while an unspecified date is the bare tick count.
    EXPECT_EQ(utc.ToBinaryText(), "5251017506427387904");
    EXPECT_EQ(DateTime(2026, 12, 18).ToBinaryText(), "639331488000000000");
    // A local 02:00 at +2 h is stored as the same UTC ticks with the top bit set.
    DateTime local(2026, 12, 18, 2, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToBinaryText(), "-8584040548854775808");

    // The last entry is 00:30 local on the first day, which at +2 h lies before the earliest UTC
    // tick. It must still come back with its own ticks, although conversions to UTC clamp there.
    for (DateTime t : {utc, DateTime(2026, 12, 18), local, DateTime::MaxValue, DateTime::MinValue,
                       DateTime(1, 1, 1, 0, 30, 0, DateTimeKind::Local)}) {
        DateTime back;
        ASSERT_TRUE(DateTime::TryParseBinaryText(t.ToBinaryText(), back)) << t.ToBinaryText();
        EXPECT_EQ(back.Ticks(), t.Ticks()) << t.ToBinaryText();
        EXPECT_EQ(back.Kind(), t.Kind()) << t.ToBinaryText();
        EXPECT_EQ(DateTime::FromBinary(t.ToBinary()).Ticks(), t.Ticks());
    }

    // The stored instant is UTC: read back under another offset, the local wall time moves with it.
    std::string saved = local.ToBinaryText();
    clock->SetLocalOffset(TimeSpan(5, 0, 0));
    DateTime moved;
    ASSERT_TRUE(DateTime::TryParseBinaryText(saved, moved));
    // The saved text stands for midnight UTC, which reads as 05:00 once the offset is +5 h.
    EXPECT_EQ(moved, DateTime(2026, 12, 18, 5, 0, 0));
    EXPECT_EQ(moved.Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeTest, BinaryTextRejectsWhatIsNotADate) {
    // The odd starting value shows that a failed parse leaves the output untouched.
    DateTime out(5);
    // 9223372036854775808 is one more than a signed 64-bit integer holds, and 3155378976000000000
    // is one tick past DateTime::MaxValue.
    for (const char* bad : {"", "abc", "12x", "1 2", "9223372036854775808", "0x10", "3155378976000000000",
                            "4611686018427387903" /* ticks field all ones */}) {
        EXPECT_FALSE(DateTime::TryParseBinaryText(bad, out)) << bad;
        EXPECT_EQ(out.Ticks(), 5);
    }
    EXPECT_THROW(DateTime::FromBinary(0x3FFF'FFFF'FFFF'FFFFll), std::invalid_argument);
    // Blanks around the number and a leading plus are accepted, though a blank inside it is not.
    ASSERT_TRUE(DateTime::TryParseBinaryText(" +639331488000000000 ", out));
    EXPECT_EQ(out, DateTime(2026, 12, 18));
}

TEST_F(DateTimeTest, LocalAndUniversalConversionsUseTheClockOffset) {
    DateTime utc(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, DateTime(2026, 6, 1, 14, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Converting to the kind a value already has changes nothing, so the offset is not applied
    // twice.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified reads as local going to UTC and as UTC going to local, as .NET does.
    EXPECT_EQ(DateTime(2026, 6, 1, 12, 0, 0).ToUniversalTime(), DateTime(2026, 6, 1, 10, 0, 0));
    EXPECT_EQ(DateTime(2026, 6, 1, 12, 0, 0).ToLocalTime(), DateTime(2026, 6, 1, 14, 0, 0));
    // Clamped at the ends of the calendar rather than throwing.
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime::MinValue);
    // MaxValue is read as UTC here, and two more hours would pass the last tick.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
}

TEST_F(DateTimeTest, LocalUnixSeconds) {
    EXPECT_EQ(DateTime::UnixEpoch.ToLocalUnixSeconds(), 7200);  // UTC midnight is 02:00 on the local clock
    // Local and unspecified values are counted from 1970 by their own wall time, with no offset
    // applied. A UTC value is moved to local time first, hence 7200 above.
    EXPECT_EQ(DateTime(1970, 1, 2).ToLocalUnixSeconds(), 86400);
    EXPECT_EQ(DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Local).ToLocalUnixSeconds(), 86400);
    // The time is 1.5 s before 1970; rounding down would give -2.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 58, 500).ToLocalUnixSeconds(), -1);  // toward zero
    DateTime back = DateTime::FromLocalUnixSeconds(1'797'500'000);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToLocalUnixSeconds(), 1'797'500'000);
    EXPECT_EQ(DateTime::FromLocalUnixSeconds(86400 + 3600), DateTime(1970, 1, 2, 1, 0, 0));
    // That many seconds cannot be expressed in ticks within the calendar, so the call throws
    // instead of wrapping.
    EXPECT_THROW(DateTime::FromLocalUnixSeconds(INT64_MAX), std::out_of_range);
}

TEST_F(DateTimeTest, Iso8601ForTheNowFlag) {
    struct Case { const char* text; DateTime expected; DateTimeKind kind; };
    // A given zone offset is subtracted and the result is UTC: 09:30 at +02:00 is 07:30, and 00:30
    // at +01 falls on the day before. Without a zone the fields stay as written and the kind is
    // Local.
    const Case cases[] = {
        {"2026-12-18T09:30:00Z", DateTime(2026, 12, 18, 9, 30, 0), DateTimeKind::Utc},
        {"2026-12-18T09:30:00+02:00", DateTime(2026, 12, 18, 7, 30, 0), DateTimeKind::Utc},
        {"2026-12-18T09:30:00-0130", DateTime(2026, 12, 18, 11, 0, 0), DateTimeKind::Utc},
        {"2026-12-18T00:30:00+01", DateTime(2026, 12, 17, 23, 30, 0), DateTimeKind::Utc},
        {"2026-12-18T09:30:00.25z", DateTime(2026, 12, 18, 9, 30, 0, 250), DateTimeKind::Utc},
        {"2026-12-18T09:30:00", DateTime(2026, 12, 18, 9, 30, 0), DateTimeKind::Local},
        {"2026-12-18 09:30", DateTime(2026, 12, 18, 9, 30, 0), DateTimeKind::Local},
        {"2026-12-18", DateTime(2026, 12, 18), DateTimeKind::Local},
    };
    for (const auto& c : cases) {
        DateTime t = DateTime::ParseIso8601(c.text);
        EXPECT_EQ(t, c.expected) << c.text;
        EXPECT_EQ(t.Kind(), c.kind) << c.text;
    }
    // Besides impossible dates, this covers a sign without an offset, a decimal point without
    // digits, a two-digit year and trailing text.
    for (const char* bad : {"", "2026-12-18T25:00:00Z", "2026-02-30", "2026-12-18T09:30:00+", "2026-12-18Tx",
                            "18/12/2026", "2026-12-18T09:30:00Zjunk", "2026-12-18T09:30:00.Z", "26-12-18"}) {
        DateTime out;
        EXPECT_FALSE(DateTime::TryParseIso8601(bad, out)) << bad;
    }
    EXPECT_THROW(DateTime::ParseIso8601("nope"), std::invalid_argument);

    EXPECT_EQ(DateTime(2026, 12, 18, 9, 30, 0, DateTimeKind::Utc).ToIso8601(), "2026-12-18T09:30:00Z");
    // The +02:00 comes from the fixture's clock. A fraction is written with seven digits, one tick
    // being the last place, and is left out when zero; an unspecified time gets no zone suffix.
    EXPECT_EQ(DateTime(2026, 12, 18, 9, 30, 0, 5, DateTimeKind::Local).ToIso8601(), "2026-12-18T09:30:00.0050000+02:00");
    EXPECT_EQ(DateTime(2026, 12, 18, 9, 30, 0).ToIso8601(), "2026-12-18T09:30:00");
}

TEST(DateTimeText, InvariantDateTextRoundTrips) {
    DateTime t(2026, 1, 8, 9, 5, 7);
    EXPECT_EQ(t.ToString(), "01/08/2026 09:05:07");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    // The month comes first, and month, day and hour may have one digit. Minutes may not, as the
    // rejected 9:3:00 below shows.
    EXPECT_EQ(DateTime::Parse("1/2/2026 3:04:05"), DateTime(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(DateTime::Parse("12/31/2026"), DateTime(2026, 12, 31));
    EXPECT_EQ(DateTime::Parse("12/31/2026").Kind(), DateTimeKind::Unspecified);
    for (const char* bad : {"13/01/2026 00:00:00", "02/30/2026", "12/18/2026 9:3:00", "2026-12-18", "12/18/2026 x",
                            "12/18/2026 24:00:00", ""}) {
        DateTime out;
        EXPECT_FALSE(DateTime::TryParse(bad, out)) << bad;
    }
    EXPECT_THROW(DateTime::Parse("x"), std::invalid_argument);
}

// Dates computed from stored or remote values stop at the calendar's ends instead of throwing.
TEST(DateTimeSaturatedTest, AddsStopAtTheCalendarsEnds) {
    const engine::DateTime mid(2026, 12, 18, 12, 0, 0);
    struct Case {
        const char* name;
        engine::DateTime from;
        double seconds;
        int64_t expectedTicks;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 1e12 seconds is over 31,000 years, more than the whole calendar holds. Infinities go to the
    // matching end, and NaN leaves the start value as it was.
    const Case cases[] = {
        {"an hour", mid, 3600, mid.Ticks() + 3600 * engine::TimeSpan::TicksPerSecond},
        {"past the end", mid, 1e12, engine::DateTime::MaxTicks},
        {"before the start", mid, -1e12, engine::DateTime::MinTicks},
        {"infinity", mid, inf, engine::DateTime::MaxTicks},
        {"minus infinity", mid, -inf, engine::DateTime::MinTicks},
        {"NaN adds nothing", mid, std::nan(""), mid.Ticks()},
        {"a second at the last tick", engine::DateTime::MaxValue, 1, engine::DateTime::MaxTicks},
        {"float max", engine::DateTime::MinValue, 3.4e38, engine::DateTime::MaxTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.from.AddSecondsSaturated(c.seconds).Ticks(), c.expectedTicks);
    }
    // The TimeSpan overload must hold too when the start already sits at the end it is pushed
    // towards.
    EXPECT_EQ(engine::DateTime::MaxValue.AddSaturated(engine::TimeSpan::MaxValue).Ticks(), engine::DateTime::MaxTicks);
    EXPECT_EQ(engine::DateTime::MinValue.AddSaturated(engine::TimeSpan::MinValue).Ticks(), engine::DateTime::MinTicks);
}
