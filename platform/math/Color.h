#pragma once
// Linear RGBA colour in floats (0..1, HDR values above 1 allowed) and its 8-bit form.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vec.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure yellow: the engine's yellow is slightly warm.
    static constexpr Color yellow() { return {1, 235.f / 255.f, 4.f / 255.f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    Color& operator+=(Color o) { return *this = *this + o; }
    Color& operator-=(Color o) { return *this = *this - o; }
    Color& operator*=(Color o) { return *this = *this * o; }
    Color& operator*=(float s) { return *this = *this * s; }
    // Approximate, like the engine's vector equality (squared distance below 1e-10).
    bool operator==(const Color& o) const;
    float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return std::max(r, std::max(g, b)); }
    // sRGB transfer: gamma() encodes a linear colour, linear() decodes; alpha is untouched.
    Color linear() const;
    Color gamma() const;
    constexpr Vec4 toVec4() const { return {r, g, b, a}; }
    static constexpr Color FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

    // Hue, saturation and value all in 0..1; a grey has hue 0 and saturation 0.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // Alpha is 1. Without hdr the channels are clamped to 0..1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = false);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha defaults to opaque) or a basic HTML colour name
    // ("red", "teal", ...). Returns false and leaves `out` untouched on anything else.
    static bool TryParseHtml(std::string_view text, Color& out);
    // "#RRGGBBAA" (or "#RRGGBB" without alpha), upper-case hex of the clamped 8-bit channels.
    static std::string ToHtml(Color c, bool withAlpha = true);
    // The same without the leading '#', as rich-text tags and tuning files want them.
    static std::string ToHtmlStringRGB(Color c) { return ToHtml(c, false).substr(1); }
    static std::string ToHtmlStringRGBA(Color c) { return ToHtml(c, true).substr(1); }
};

inline constexpr Color operator*(float s, Color c) { return c * s; }

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    // Each channel clamped to 0..1 and rounded to the nearest of 0..255.
    static Color32 FromColor(Color c);
    constexpr Color toColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    static Color32 Lerp(Color32 a, Color32 b, float t);
};

}  // namespace engine
