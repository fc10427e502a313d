// Most curves come from tweeny's easing. They must stay the Penner equations the game was tuned with, written
// out here in double precision and sampled finely. Back and Elastic are our own (tweeny fixes their
// overshoot, amplitude and period), so they are held against tweeny where its fixed values are ours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>  // before tweeny, which uses the fixed-width types without including it
#include <string>

#include <tweeny/easing.h>

#include "platform/tween/Easing.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Float rounding of the library's single-precision arithmetic; OutCirc's infinite slope at 0 gives the most.
constexpr double kTolerance = 1e-5;
constexpr int kSamples = 10000;

double OutBounce(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return k * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return k * t * t + 0.9375; }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double InBounce(double t) { return 1 - OutBounce(1 - t); }
// The InOut form: the In curve squeezed into the first half, its mirror into the second.
template <double (*In)(double)>
double InOut(double t) { return t < 0.5 ? 0.5 * In(2 * t) : 1 - 0.5 * In(2 - 2 * t); }

double InSine(double t) { return 1 - std::cos(t * kPi / 2); }
double InQuad(double t) { return t * t; }
double InCubic(double t) { return t * t * t; }
double InQuart(double t) { return t * t * t * t; }
double InQuint(double t) { return t * t * t * t * t; }
double InExpo(double t) { return std::pow(2.0, 10 * (t - 1)); }
double InCirc(double t) { return 1 - std::sqrt(1 - t * t); }
template <double (*In)(double)>
double Out(double t) { return 1 - In(1 - t); }

struct ReferenceCase {
    Ease ease;
    double (*curve)(double);
};

class EasingLibraryTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(EasingLibraryTest, FollowsThePennerEquation) {
    const ReferenceCase& c = GetParam();
    double worst = 0, at = 0;
    for (int i = 1; i < kSamples; ++i) {
        float t = static_cast<float>(i) / kSamples;
        double diff = std::fabs(Easing::Evaluate(c.ease, t) - c.curve(t));
        if (diff > worst) { worst = diff; at = t; }
    }
    EXPECT_LE(worst, kTolerance) << "at t = " << at;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingLibraryTest,
    ::testing::Values(
        ReferenceCase{Ease::InSine, InSine}, ReferenceCase{Ease::OutSine, Out<InSine>}, ReferenceCase{Ease::InOutSine, InOut<InSine>},
        ReferenceCase{Ease::InQuad, InQuad}, ReferenceCase{Ease::OutQuad, Out<InQuad>}, ReferenceCase{Ease::InOutQuad, InOut<InQuad>},
        ReferenceCase{Ease::Unset, Out<InQuad>},
        ReferenceCase{Ease::InCubic, InCubic}, ReferenceCase{Ease::OutCubic, Out<InCubic>}, ReferenceCase{Ease::InOutCubic, InOut<InCubic>},
        ReferenceCase{Ease::InQuart, InQuart}, ReferenceCase{Ease::OutQuart, Out<InQuart>}, ReferenceCase{Ease::InOutQuart, InOut<InQuart>},
        ReferenceCase{Ease::InQuint, InQuint}, ReferenceCase{Ease::OutQuint, Out<InQuint>}, ReferenceCase{Ease::InOutQuint, InOut<InQuint>},
        ReferenceCase{Ease::InExpo, InExpo}, ReferenceCase{Ease::OutExpo, Out<InExpo>}, ReferenceCase{Ease::InOutExpo, InOut<InExpo>},
        ReferenceCase{Ease::InCirc, InCirc}, ReferenceCase{Ease::OutCirc, Out<InCirc>}, ReferenceCase{Ease::InOutCirc, InOut<InCirc>},
        ReferenceCase{Ease::InBounce, InBounce}, ReferenceCase{Ease::OutBounce, OutBounce}, ReferenceCase{Ease::InOutBounce, InOut<InBounce>}),
    [](const ::testing::TestParamInfo<ReferenceCase>& i) { return std::string(Easing::Name(i.param.ease)); });

// Our own curves against tweeny's at its fixed values: overshoot 1.70158 for Back; amplitude 1 and the usual
// periods for Elastic, short of t = 0.999 where tweeny jumps to the end value.
TEST(EasingOwnCurves, MatchTweenyWhereItsFixedValuesAreOurs) {
    using E = tweeny::easing;
    struct Case { Ease ease; float amplitude; float (*tweeny)(float); };
    const Case cases[] = {
        {Ease::InBack, Easing::kDefaultOvershoot, [](float t) { return E::backIn.run(t, 0.f, 1.f); }},
        {Ease::OutBack, Easing::kDefaultOvershoot, [](float t) { return E::backOut.run(t, 0.f, 1.f); }},
        {Ease::InOutBack, Easing::kDefaultOvershoot, [](float t) { return E::backInOut.run(t, 0.f, 1.f); }},
        {Ease::InElastic, 1.f, [](float t) { return E::elasticIn.run(t, 0.f, 1.f); }},
        {Ease::OutElastic, 1.f, [](float t) { return E::elasticOut.run(t, 0.f, 1.f); }},
        {Ease::InOutElastic, 1.f, [](float t) { return E::elasticInOut.run(t, 0.f, 1.f); }},
    };
    for (const Case& c : cases) {
        double worst = 0;
        for (int i = 1; i < 999 * kSamples / 1000; ++i) {
            float t = static_cast<float>(i) / kSamples;
            worst = std::max(worst, std::fabs(double(Easing::Evaluate(c.ease, t, c.amplitude)) - c.tweeny(t)));
        }
        EXPECT_LE(worst, kTolerance) << Easing::Name(c.ease);
    }
}

}  // namespace
