/*
 * Checks TimeSpan, a signed 64-bit count of 100 ns ticks, through its text form, its parser, its
 * factories and its arithmetic. Formatting and parsing are tested against each other up to both
 * ends of the range. Values that cannot be represented must throw, and malformed text must be
 * refused without touching the caller's output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/runtime/TimeSpan.h"
#include "tests/platform/runtime_util/Printers.h"

using namespace engine;

TEST(TimeSpan, ConstantTextFormAndItsParseRoundTrip) {
    struct Case { TimeSpan span; const char* text; };
    // One minus sign covers the whole span, so -1.5 days reads as -(1 day 12 hours). The day part
    // and the fraction appear only when they are not zero, and the fraction has seven digits, down
    // to a single tick. MinValue is one tick larger in magnitude than MaxValue, so a parser that
    // builds the positive value first and then negates it would overflow.
    const Case cases[] = {
        {TimeSpan::FromSeconds(59), "00:00:59"},
        {TimeSpan(1, 1, 1, 1), "1.01:01:01"},
        {TimeSpan::FromSeconds(-5), "-00:00:05"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan::FromDays(-1.5), "-1.12:00:00"},
        {TimeSpan(0, 23, 59, 59, 999), "23:59:59.9990000"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
        TimeSpan back;
        ASSERT_TRUE(TimeSpan::TryParse(c.text, back)) << c.text;
        EXPECT_EQ(back, c.span) << c.text;
    }
}

TEST(TimeSpan, ParseAcceptsTheLooserShapesAndRejectsTheRest) {
    struct Good { const char* text; TimeSpan expected; };
    // A lone number counts days, and two fields are hours and minutes, so "1:2" is 01:02:00. A dot
    // before the first colon ends the days, while one after the seconds starts the fraction.
    const Good good[] = {
        {"5", TimeSpan(5, 0, 0, 0)},
        {"1:02:03", TimeSpan(1, 2, 3)},
        {"  00:01  ", TimeSpan::FromMinutes(1)},
        {"2.03:04", TimeSpan(2, 3, 4, 0)},
        {"1:2", TimeSpan(1, 2, 0)},
        {"00:00:00.5", TimeSpan::FromMilliseconds(500)},
        {"-0:00:01.25", TimeSpan::FromMilliseconds(-1250)},
    };
    for (const auto& g : good) EXPECT_EQ(TimeSpan::Parse(g.text), g.expected) << g.text;

    // Among these are fields one past their top (hour 24, minute or second 60), eight fraction
    // digits where seven are the limit, and 10675200 days, one more than MaxValue holds.
    for (const char* bad : {"", "-", "abc", "24:00:00", "00:60:00", "00:00:60", "1:", "123:00", "1.", "--1",
                            "00:00:00.12345678", "00:00:00 x", "10675200.00:00:00", "1.24:00:00"}) {
        // 42 is a marker that shows whether the failed parse wrote to the output.
        TimeSpan out = TimeSpan(42);
        EXPECT_FALSE(TimeSpan::TryParse(bad, out)) << bad;
        EXPECT_EQ(out.Ticks(), 42) << "a failed parse leaves the output alone: " << bad;
        EXPECT_THROW(TimeSpan::Parse(bad), std::invalid_argument) << bad;
    }
}

TEST(TimeSpan, FactoriesKeepTickPrecisionAndComponentsCarryTheSign) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0000001).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromHours(1.5), TimeSpan(1, 30, 0));
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(2, 12, 0, 0).TotalDays(), 2.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(2500).TotalSeconds(), 2.5);

    // -90.25 s splits into -1 min, -30 s and -250 ms: each part has the sign of the whole, so the
    // parts add up to it.
    TimeSpan t = TimeSpan::FromSeconds(-90.25);
    EXPECT_EQ(t.Minutes(), -1);
    EXPECT_EQ(t.Seconds(), -30);
    EXPECT_EQ(t.Milliseconds(), -250);
    TimeSpan big(3, 4, 5, 6, 7);
    EXPECT_EQ(big.Days(), 3);
    EXPECT_EQ(big.Hours(), 4);
    EXPECT_EQ(big.Minutes(), 5);
    EXPECT_EQ(big.Seconds(), 6);
    EXPECT_EQ(big.Milliseconds(), 7);

    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(1e10), std::overflow_error);
    // Two billion days are about 1.7e21 ticks, far above the 64-bit limit of about 9.2e18, so the
    // int constructor must check too.
    EXPECT_THROW(TimeSpan(2'000'000'000, 0, 0, 0), std::overflow_error);
}

TEST(TimeSpan, ArithmeticThrowsInsteadOfWrapping) {
    TimeSpan a = TimeSpan::FromSeconds(10), b = TimeSpan::FromSeconds(4);
    EXPECT_EQ(a + b, TimeSpan::FromSeconds(14));
    EXPECT_EQ(b - a, TimeSpan::FromSeconds(-6));
    EXPECT_EQ(a * 2.5, TimeSpan::FromSeconds(25));
    EXPECT_EQ(a / 4.0, TimeSpan::FromSeconds(2.5));
    // Dividing by a span gives a plain ratio, while dividing by a number gives a span.
    EXPECT_DOUBLE_EQ(a / b, 2.5);
    EXPECT_LT(b, a);
    EXPECT_EQ((-a).Duration(), a);

    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), std::overflow_error);
    // Negating MinValue would need one tick more than MaxValue, and Duration() meets the same
    // limit.
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue * 2.0, std::overflow_error);
}
