/*
 * Compares the text built by Format with exact expected strings. ToText gives a value's default
 * text, FormatN and FormatFixed give grouped and plain decimals, Apply takes one format string for
 * one value, and Compose fills numbered items in a longer text. Expected results follow .NET
 * conventions, including its exponent form and its names for booleans and infinities. Malformed
 * composite formats must throw with a message that names the cause.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/runtime/Format.h"

using namespace engine;

TEST(Format, DoubleTextIsShortestRoundTripWithDotNetExponentSwitch) {
    struct Case { double value; const char* text; };
    // Values stay in plain notation from 0.0001 up to 1e16 in this table; 0.00001 and 1e17 take an
    // exponent of at least two digits. The sign of negative zero is kept.
    const Case cases[] = {
        {10.5, "10.5"}, {0.1, "0.1"}, {3.0, "3"}, {-0.25, "-0.25"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1E-07"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-1.5e-10, "-1.5E-10"},
        {1e16, "10000000000000000"}, {1e17, "1E+17"}, {123456789012.345, "123456789012.345"},
        {1.2345678901234567e16, "12345678901234568"}, {1e100, "1E+100"}, {DBL_MAX, "1.7976931348623157E+308"},
        {5e-324, "5E-324"}, {0.0, "0"}, {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::ToText(c.value), c.text) << c.text;
}

TEST(Format, FloatTextUsesTheFloatsOwnDigits) {
    struct Case { float value; const char* text; };
    // Floats switch earlier than doubles: 1e8 is still plain and 1e9 is not. Widening 0.1f to
    // double first would bring out digits such as 0.10000000149, so the float's own precision has
    // to be used.
    const Case cases[] = {
        {0.1f, "0.1"}, {1.f / 3.f, "0.33333334"}, {10.5f, "10.5"}, {16777216.f, "16777216"},
        {1e8f, "100000000"}, {1e9f, "1E+09"}, {1e20f, "1E+20"}, {1e-5f, "1E-05"}, {FLT_MAX, "3.4028235E+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::ToText(c.value), c.text) << c.text;
    EXPECT_EQ(Format::ToText(true), "True");
    EXPECT_EQ(Format::ToText(false), "False");
    EXPECT_EQ(Format::ToText(-42), "-42");
    // The smallest 64-bit value has no positive counterpart, so its digits cannot be had by simply
    // negating it.
    EXPECT_EQ(Format::ToText(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(Format::ToText(UINT64_MAX), "18446744073709551615");
}

TEST(Format, GroupedAndFixedNumbersRoundHalfAwayFromZero) {
    EXPECT_EQ(Format::FormatN(1234567), "1,234,567");
    EXPECT_EQ(Format::FormatN(-1234.5, 1), "-1,234.5");
    // Rounding half to even would give 0 here and 2 for the 2.5 below.
    EXPECT_EQ(Format::FormatN(0.5), "1");
    EXPECT_EQ(Format::FormatN(-0.5), "-1");
    EXPECT_EQ(Format::FormatN(2.5), "3");
    EXPECT_EQ(Format::FormatN(1234.5678, 2), "1,234.57");
    // The carry runs through all the digits and adds a fourth one before the point, so grouping
    // has to come after rounding.
    EXPECT_EQ(Format::FormatN(999.995, 2), "1,000.00");
    EXPECT_EQ(Format::FormatN(999, 0), "999");
    EXPECT_EQ(Format::FormatN(-100000), "-100,000");
    EXPECT_EQ(Format::FormatN(1000, 2), "1,000.00");
    EXPECT_EQ(Format::FormatN(0.0, 2), "0.00");
    // The minus survives rounding to zero here, whereas the custom format 0.# in the Apply test
    // drops it.
    EXPECT_EQ(Format::FormatN(-0.001, 2), "-0.00");
    EXPECT_EQ(Format::FormatN(0.1f, 2), "0.10");
    EXPECT_EQ(Format::FormatN(INT64_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format::FormatN(1e21), "1,000,000,000,000,000,000,000");

    EXPECT_EQ(Format::FormatFixed(3.14159), "3.14");
    EXPECT_EQ(Format::FormatFixed(1.005, 2), "1.01");  // 15 significant digits first, then half away
    // The float is stored as about 2.67499995, which fifteen digits would round to 2.67. Its own
    // shorter digits, 2.675, give 2.68.
    EXPECT_EQ(Format::FormatFixed(2.675f, 2), "2.68");
    EXPECT_EQ(Format::FormatFixed(-2.5, 0), "-3");
    EXPECT_EQ(Format::FormatFixed(1234567.891, 1), "1234567.9");
    EXPECT_EQ(Format::FormatFixed(7, 3), "7.000");
    EXPECT_EQ(Format::FormatFixed(0.0004, 3), "0.000");
}

TEST(Format, ApplyStandardAndCustomFormats) {
    struct Case { FormatArg value; const char* format; const char* text; };
    // X pads a negative number to its type's width, 8 digits for int and 16 for int64_t, and the
    // letter's case sets that of the digits. In custom formats % multiplies by 100, and each
    // trailing comma divides by 1000, so 1234567 with two commas gives 1. Text and booleans ignore
    // the format.
    const Case cases[] = {
        {12345.678, "n0", "12,346"}, {12345.678, "N", "12,345.68"}, {7, "D3", "007"}, {-7, "d3", "-007"},
        {255, "X2", "FF"}, {-1, "X", "FFFFFFFF"}, {int64_t{-1}, "x", "ffffffffffffffff"}, {1.5, "G", "1.5"},
        {2.345, "0.00", "2.35"}, {0.04, "0.#", "0"}, {-0.04, "0.#", "0"}, {-1.26, "0.0", "-1.3"},
        {5, "0.00", "5.00"}, {1234567.891, "#,##0.##", "1,234,567.89"}, {0.5, "#.##", ".5"},
        {7, "000", "007"}, {0.256, "0%", "26%"}, {1234567, "0,,", "1"}, {1.5, "'$'0.00", "$1.50"},
        {12.5, ".00", "12.50"}, {3, "\\#0", "#3"}, {0, "#", ""}, {std::nan(""), "0.00", "NaN"},
        {"text", "n0", "text"}, {true, "0.00", "True"}, {'x', "D2", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::Apply(c.value, c.format), c.text) << c.format;
}

TEST(Format, ComposeMixesArgumentTypesAndEscapes) {
    std::string name = "Burger";
    std::string_view unit = "m";
    EXPECT_EQ(Format::Compose("{0}: {1}/{2}", name, 10.5f, unit), "Burger: 10.5/m");
    EXPECT_EQ(Format::Compose("{0:n0} {1:F2} {2} {3} {0:D2}", 1234567, 3.14159, true, "ok"),
              "1,234,567 3.14 True ok 1234567");
    // Doubled braces stand for literal ones, so the outer pairs become one brace each around the
    // item {0}.
    EXPECT_EQ(Format::Compose("{{{0}}} {{}}", 5), "{5} {}");
    // A positive width aligns right and a negative one left. 2.25 becomes 2.3, which already fills
    // its three places.
    EXPECT_EQ(Format::Compose("[{0,6}] [{0,-6}] [{1,3:0.0}]", "ab", 2.25), "[    ab] [ab    ] [2.3]");
    EXPECT_EQ(Format::Compose("{0,4}|", "钱不够"), " 钱不够|");  // width in characters, not bytes
    EXPECT_EQ(Format::Compose("{ 1 }{0}", 'a', 'b'), "ba");
    EXPECT_EQ(Format::Compose("no items"), "no items");
    // A null C string counts as empty text and is not dereferenced.
    const char* none = nullptr;
    EXPECT_EQ(Format::Compose("[{0}]", none), "[]");
}

TEST(Format, MalformedFormatsThrowWithTheReason) {
    struct Case { const char* format; const char* reason; };
    // Each reason is a fragment looked for in the exception text. The calls pass 1.5 and 2, so {2}
    // is past the end and D2 fails on the fractional first argument.
    const Case cases[] = {
        {"{", "index"},          {"{0", "not closed"}, {"a}b", "'}'"},         {"{x}", "index"},
        {"{2}", "past the 2"},   {"{0,}", "width"},    {"{0:Q2}", "'Q'"},      {"{0:D2}", "integers"},
        {"{1:0;0}", "sections"}, {"{0:a{b}", "'{'"},   {"{0:\"x}", "quoted"},
    };
    for (const auto& c : cases) {
        try {
            Format::Compose(c.format, 1.5, 2);
            // Without this, a format that is wrongly accepted would pass unnoticed, as the message
            // check runs just in the handler.
            ADD_FAILURE() << "no throw for " << c.format;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.format << " -> " << e.what();
        }
    }
}
