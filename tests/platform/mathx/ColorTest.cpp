/*
 * Checks Color, which holds float channels, and Color32, which holds bytes, along with the
 * conversions between them, HSV and HTML text. Float arithmetic is not clamped, so channels may
 * leave the 0 to 1 range; clamping and rounding take place on the way to bytes or text. Results
 * are therefore compared with a tolerance as floats and exactly as bytes.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

using namespace engine;

namespace {
void ExpectColor(Color c, Color expected, float eps = 1e-5f) {
    EXPECT_NEAR(c.r, expected.r, eps);
    EXPECT_NEAR(c.g, expected.g, eps);
    EXPECT_NEAR(c.b, expected.b, eps);
    EXPECT_NEAR(c.a, expected.a, eps);
}
}  // namespace

TEST(Color, DefaultIsTransparentBlackAndConstantsAreOpaque) {
    Color c;
    EXPECT_EQ(c.r, 0.f);
    EXPECT_EQ(c.a, 0.f);
    // The constructor with three channels gives an opaque colour, unlike the default one.
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.f);
    // yellow() is not {1, 1, 0}, which is why the HSV table below spells that colour out.
    EXPECT_EQ(Color32::FromColor(Color::yellow()), Color32(255, 235, 4, 255));
    EXPECT_EQ(Color32::FromColor(Color::gray()), Color32(128, 128, 128, 255));
    EXPECT_EQ(Color::clear().a, 0.f);
    for (Color k : {Color::white(), Color::black(), Color::red(), Color::green(), Color::blue(), Color::cyan(),
                    Color::magenta()})
        EXPECT_EQ(k.a, 1.f);
}

TEST(Color, ArithmeticAndLerp) {
    const Color a(0.2f, 0.4f, 0.6f, 0.8f), b(0.5f, 0.5f, 0.5f, 0.5f);
    // The operators work on alpha as well and let results go above 1 or below 0.
    ExpectColor(a + b, {0.7f, 0.9f, 1.1f, 1.3f});
    ExpectColor(a - b, {-0.3f, -0.1f, 0.1f, 0.3f});
    ExpectColor(a * b, {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColor(a * 2.f, {0.4f, 0.8f, 1.2f, 1.6f});
    ExpectColor(2.f * a, a * 2.f);
    ExpectColor(a / 2.f, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_TRUE(a == Color(0.2f + 1e-7f, 0.4f, 0.6f, 0.8f));  // approximate, like the engine
    EXPECT_FALSE(a == b);

    ExpectColor(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1.f});
    // Lerp clamps the factor to 0..1, while LerpUnclamped extrapolates beyond the end colours.
    ExpectColor(Color::Lerp(Color::black(), Color::white(), 1.5f), Color::white());
    ExpectColor(Color::Lerp(Color::black(), Color::white(), -1.f), Color::black());
    ExpectColor(Color::LerpUnclamped(Color::black(), Color::white(), 1.5f), {1.5f, 1.5f, 1.5f, 1.f});
    ExpectColor(Color::Lerp(Color::clear(), Color::red(), 0.5f), {0.5f, 0.f, 0.f, 0.5f});
}

TEST(Color, HsvConversionBothWays) {
    struct Case { Color rgb; float h, s, v; };
    // Hue runs from 0 to 1. For {1, 0, 0.5} it starts as (0 - 0.5) / 6 = -1/12 and wraps to 11/12.
    // Greys and black have no hue and report 0, with a saturation of 0 too.
    const Case cases[] = {
        {Color::red(), 0.f, 1.f, 1.f},
        {{1, 1, 0, 1}, 1.f / 6, 1.f, 1.f},
        {Color::green(), 1.f / 3, 1.f, 1.f},
        {Color::cyan(), 0.5f, 1.f, 1.f},
        {Color::blue(), 2.f / 3, 1.f, 1.f},
        {Color::magenta(), 5.f / 6, 1.f, 1.f},
        {{1, 0, 0.5f, 1}, 11.f / 12, 1.f, 1.f},  // red dominant, hue below zero before wrapping
        {{0.2f, 0.4f, 0.4f, 1}, 0.5f, 0.5f, 0.4f},
        {{0.5f, 0.5f, 0.5f, 1}, 0.f, 0.f, 0.5f},
        {Color::black(), 0.f, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Color::ToHtml(c.rgb));
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        ExpectColor(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    }
    ExpectColor(Color::HSVToRGB(1.f, 1.f, 1.f), Color::red());  // hue wraps round
    // A value of 2 at half saturation gives {2, 1, 1}; the channels are cut to 1 unless the last
    // argument allows brighter ones.
    ExpectColor(Color::HSVToRGB(0.f, 0.5f, 2.f), {1.f, 1.f, 1.f, 1.f});
    ExpectColor(Color::HSVToRGB(0.f, 0.5f, 2.f, true), {2.f, 1.f, 1.f, 1.f});
}

TEST(Color, HtmlParse) {
    struct Case { const char* text; Color32 expected; };
    // In the short forms each digit is doubled, so #f80 means FF8800 and a final C means an alpha
    // of CC, 204. Without alpha the colour is opaque, and names ignore case.
    const Case good[] = {
        {"#FF0000", {255, 0, 0, 255}},   {"#00ff0080", {0, 255, 0, 128}}, {"#f80", {255, 136, 0, 255}},
        {"#F80C", {255, 136, 0, 204}},   {"#123456", {0x12, 0x34, 0x56, 255}},
        {"red", {255, 0, 0, 255}},       {"Teal", {0, 128, 128, 255}},
    };
    for (const auto& c : good) {
        Color out;
        ASSERT_TRUE(Color::TryParseHtml(c.text, out)) << c.text;
        EXPECT_EQ(Color32::FromColor(out), c.expected) << c.text;
    }
    // Hex needs the leading # and 3, 4, 6 or 8 digits, and trailing spaces are not trimmed.
    for (const char* bad : {"", "#", "#12345", "#FF00000", "#GG0000", "FF0000", "#FF0000 ", "notacolour"}) {
        // Filled with distinct values first, to show that a failed parse leaves the output
        // untouched.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(Color::TryParseHtml(bad, out)) << bad;
        ExpectColor(out, {0.1f, 0.2f, 0.3f, 0.4f});
    }
}

TEST(Color, HtmlTextAndBytes) {
    EXPECT_EQ(Color::ToHtml(Color::red()), "#FF0000FF");
    EXPECT_EQ(Color::ToHtml(Color::red(), false), "#FF0000");
    EXPECT_EQ(Color::ToHtmlStringRGB(Color::yellow()), "FFEB04");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color(0, 0, 1, 0.5f)), "0000FF80");
    EXPECT_EQ(Color::ToHtml(Color(2.f, -1.f, 0.25f, 1.f)), "#FF0040FF");  // clamped before conversion

    // Bytes are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128. Values outside the range are
    // clamped first.
    EXPECT_EQ(Color32::FromColor({0.5f, 1.2f, -0.3f, 0.999f}), Color32(128, 255, 0, 255));
    // NaN needs a case of its own, since ordinary comparisons do not clamp it and converting it to
    // an integer is undefined.
    EXPECT_EQ(Color32::FromColor({NAN, 0, 0, 1}).r, 0);
    ExpectColor(Color32(255, 0, 51, 255).toColor(), {1.f, 0.f, 0.2f, 1.f});
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(128, 50, 5, 128));

    Color parsed;
    ASSERT_TRUE(Color::TryParseHtml(Color::ToHtml(Color(0.3f, 0.6f, 0.9f, 0.7f)), parsed));
    // Text keeps only 8 bits per channel, so the round trip is compared as bytes rather than
    // floats.
    EXPECT_EQ(Color32::FromColor(parsed), Color32::FromColor({0.3f, 0.6f, 0.9f, 0.7f}));
}

TEST(Color, SrgbTransfer) {
    // Alpha is not a light value, so it passes through both conversions unchanged.
    ExpectColor(Color(0.5f, 0.f, 1.f, 0.3f).linear(), {0.214041f, 0.f, 1.f, 0.3f});
    ExpectColor(Color(0.214041f, 0.f, 1.f, 0.3f).gamma(), {0.5f, 0.f, 1.f, 0.3f}, 1e-4f);
    EXPECT_NEAR(Color(1, 1, 1).grayscale(), 1.f, 1e-6f);
    EXPECT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
}
