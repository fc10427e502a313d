#pragma once
// Easing curves for tweens: the Robert Penner equations on normalized time (tweeny's where it has the same
// curve, our own for the parameterised Back and Elastic), plus flashes.
#include <optional>
#include <string_view>

namespace engine {

// The order is the authored numbering: data may store an ease by its number.
enum class Ease {
    Unset, Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    INTERNAL_Custom
};

namespace Easing {

constexpr float kDefaultOvershoot = 1.70158f;
// What an Unset ease plays as, the tween default.
constexpr Ease kDefaultEase = Ease::OutQuad;

// t is normalized time, clamped to 0..1. Every ease but the flashes gives exactly 0 at t = 0 and 1 at t = 1.
// overshootOrAmplitude: the overshoot of the Back eases, the amplitude of the Elastic ones (below 1 counts as 1),
// the number of flashes of the Flash ones. period: the Elastic period, 0 for the usual 0.3 (0.45 for InOut).
// INTERNAL_Custom has no curve here (the tween owns it) and plays linear.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.f);

// Case-insensitive name ("OutBack", "outback") or the enum's number ("27"); nothing for anything else.
std::optional<Ease> Parse(std::string_view text);
std::string_view Name(Ease ease);

}  // namespace Easing

}  // namespace engine
