/*
 * Turns an ease and a normalized time into an eased value, and converts eases to and from text.
 * Evaluate clamps the time and settles the exact ends, then leaves the points between to Curve,
 * which picks a tweeny function or one of the local elastic, back and flash formulas. Parse and
 * Name share one name table indexed by the enum's value. Nothing here keeps mutable state, so
 * calls can come in any order.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>  // tweeny's headers use the fixed-width types without including it

#include <tweeny/easing.h>

namespace engine::Easing {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPiD;

// Indexed by the value of Ease, so the strings must follow the enum's order exactly. One string
// too many fails to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<int>(Ease::INTERNAL_Custom) + 1> kNames{
    "Unset", "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
    "INTERNAL_Custom",
};

// The Penner curves that tweeny has in the same form; Back and Elastic take parameters tweeny fixes, and the
// flashes are not there, so those stay below.
template <class TweenyEase>
double Library(const TweenyEase& ease, double t) {
    // Running from 0 to 1 makes the result the eased fraction itself.
    return ease.run(static_cast<float>(t), 0.f, 1.f);
}

// The phase shift that makes an elastic curve start (or end) on its rest value.
double ElasticShift(double& amplitude, double p) {
    // asin(1 / amplitude) has no real value below 1, so the amplitude is raised to 1, through the
    // reference because the caller multiplies by it afterwards. The shift is then a quarter
    // period: 0.075 for a period of 0.3.
    if (amplitude < 1) { amplitude = 1; return p / 4; }
    return p / kTwoPi * std::asin(1 / amplitude);
}

double InElastic(double t, double a, double p) {
    if (p <= 0) p = 0.3;
    double s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

// At t = 0 the shifted sine times the amplitude is -1, which the added 1 brings to 0.
double OutElastic(double t, double a, double p) {
    if (p <= 0) p = 0.3;
    double s = ElasticShift(a, p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

double InOutElastic(double t, double a, double p) {
    if (p <= 0) p = 0.3 * 1.5;
    double s = ElasticShift(a, p);
    // Time now runs from -1 to 1 and the halves share one wave. At 0 the wave is -1, so both
    // formulas give 0.5 and the halves join without a step.
    t = t * 2 - 1;
    double wave = a * std::sin((t - s) * kTwoPi / p);
    if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * wave;
    return 0.5 * std::pow(2.0, -10 * t) * wave + 1;
}

// Flashes: the value runs 0 -> 1 -> 0 ... over `count` equal steps, so it ends on 1 after an odd count and
// on 0 after an even one. The In/Out kinds bend time so the flashes speed up or slow down.
double FlashWave(double t, double count) {
    double n = std::max(1.0, std::round(count));
    double pos = t * n;
    // The cap keeps t = 1 inside the last step instead of opening a new one. With two flashes, t =
    // 1 gives pos 2, step 1 and frac 1, and the falling step returns 0.
    double step = std::min(std::floor(pos), n - 1);
    double frac = pos - step;
    bool rising = static_cast<long long>(step) % 2 == 0;
    return rising ? frac : 1 - frac;
}

// Expects t already clamped by Evaluate. What s means depends on the ease: overshoot, amplitude or
// flash count; period reaches the elastic curves alone.
double Curve(Ease ease, double t, double s, double period) {
    switch (ease) {
        case Ease::Unset: return Curve(kDefaultEase, t, s, period);
        case Ease::Linear:
        case Ease::INTERNAL_Custom: return t;

        case Ease::InSine: return Library(tweeny::easing::sinusoidalIn, t);
        case Ease::OutSine: return Library(tweeny::easing::sinusoidalOut, t);
        case Ease::InOutSine: return Library(tweeny::easing::sinusoidalInOut, t);

        case Ease::InQuad: return Library(tweeny::easing::quadraticIn, t);
        case Ease::OutQuad: return Library(tweeny::easing::quadraticOut, t);
        case Ease::InOutQuad: return Library(tweeny::easing::quadraticInOut, t);

        case Ease::InCubic: return Library(tweeny::easing::cubicIn, t);
        case Ease::OutCubic: return Library(tweeny::easing::cubicOut, t);
        case Ease::InOutCubic: return Library(tweeny::easing::cubicInOut, t);

        case Ease::InQuart: return Library(tweeny::easing::quarticIn, t);
        case Ease::OutQuart: return Library(tweeny::easing::quarticOut, t);
        case Ease::InOutQuart: return Library(tweeny::easing::quarticInOut, t);

        case Ease::InQuint: return Library(tweeny::easing::quinticIn, t);
        case Ease::OutQuint: return Library(tweeny::easing::quinticOut, t);
        case Ease::InOutQuint: return Library(tweeny::easing::quinticInOut, t);

        case Ease::InExpo: return Library(tweeny::easing::exponentialIn, t);
        case Ease::OutExpo: return Library(tweeny::easing::exponentialOut, t);
        case Ease::InOutExpo: return Library(tweeny::easing::exponentialInOut, t);

        case Ease::InCirc: return Library(tweeny::easing::circularIn, t);
        case Ease::OutCirc: return Library(tweeny::easing::circularOut, t);
        case Ease::InOutCirc: return Library(tweeny::easing::circularInOut, t);

        case Ease::InElastic: return InElastic(t, s, period);
        case Ease::OutElastic: return OutElastic(t, s, period);
        case Ease::InOutElastic: return InOutElastic(t, s, period);

        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: { double u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
        case Ease::InOutBack: {
            // Each half covers half the range with the scaled overshoot k. At t = 0.5 the second
            // half has u = -1 and gives 0.5 * (-1 + 2) = 0.5, where the first half arrives too.
            double k = s * 1.525;
            if (t < 0.5) { double u = 2 * t; return 0.5 * (u * u * ((k + 1) * u - k)); }
            double u = 2 * t - 2;
            return 0.5 * (u * u * ((k + 1) * u + k) + 2);
        }

        case Ease::InBounce: return Library(tweeny::easing::bounceIn, t);
        case Ease::OutBounce: return Library(tweeny::easing::bounceOut, t);
        case Ease::InOutBounce: return Library(tweeny::easing::bounceInOut, t);

        case Ease::Flash: return FlashWave(t, s);
        // Bending the time leaves 0 and 1 in place, so the flash count still decides the final
        // value. At t = 0.5 InFlash has covered 0.25 of the wave and OutFlash 0.75.
        case Ease::InFlash: return FlashWave(t * t, s);
        case Ease::OutFlash: return FlashWave(t * (2 - t), s);
        case Ease::InOutFlash: return FlashWave(Library(tweeny::easing::quadraticInOut, t), s);
    }
    // Reached when the value matches no enumerator, as a number cast to Ease can.
    return t;
}

bool IsFlash(Ease e) { return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The unsigned char casts keep negative char values out of tolower, where they are
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.f)) t = 0.f;  // NaN plays as the start
    if (t > 1.f) t = 1.f;
    // Flashes skip the fixed ends because an even count has to finish on 0.
    if (!IsFlash(ease)) {
        // Several equations only come near their ends (Expo, Elastic); a tween must land on its target.
        if (t == 0.f) return 0.f;
        if (t == 1.f) return 1.f;
    }
    return static_cast<float>(Curve(ease, t, overshootOrAmplitude, period));
}

std::optional<Ease> Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number counts only if it uses up the whole text: "27" gives OutBack, while "27x" goes on
    // to the name search and finds nothing. A number too large for int takes the same way.
    if (ec == std::errc() && end == text.data() + text.size()) {
        if (number < 0 || number >= static_cast<int>(kNames.size())) return std::nullopt;
        return static_cast<Ease>(number);
    }
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(text, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view Name(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A negative value becomes a huge size_t, so this one comparison covers both ends of the
    // range.
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

}  // namespace engine::Easing
