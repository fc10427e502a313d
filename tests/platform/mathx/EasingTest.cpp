/*
 * Checks Easing::Evaluate, which maps a time from 0 to 1 to the progress of a tween, and the
 * parsing of curve names. Single values are compared with a table; relations that hold for whole
 * families, such as exact ends and mirrored In and Out forms, are checked in loops. The two
 * optional arguments mean different things by curve: overshoot for Back, amplitude and period for
 * Elastic, and the number of flashes for the Flash curves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

using namespace engine;

namespace {
// Loops cast every integer from 0 up to this one to Ease, so a curve numbered above it would not
// be covered.
constexpr Ease kLastEase = Ease::INTERNAL_Custom;

// The Flash curves do not always end at 1, since an even number of flashes finishes at 0, so the
// endpoint test leaves them out.
bool IsFlash(Ease e) { return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash; }

// Highest and lowest value over a fine sweep, and where the highest is.
struct Range { float min, max, argMax; };
// Samples 1001 points including both ends. The range starts inverted so that the first sample
// replaces both limits; of equal highest values the earliest is kept, and its place is known only
// to within 0.001.
Range Sweep(Ease e, float overshoot = Easing::kDefaultOvershoot, float period = 0) {
    Range r{1e9f, -1e9f, 0};
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.f, v = Easing::Evaluate(e, t, overshoot, period);
        r.min = std::min(r.min, v);
        if (v > r.max) { r.max = v; r.argMax = t; }
    }
    return r;
}
}  // namespace

TEST(Easing, KnownValues) {
    struct Case { Ease e; float t, expected; };
    // OutBounce at 0.5 lies in the second arc: 7.5625 * (0.5 - 1.5 / 2.75)² + 0.75 = 0.765625.
    // InBounce is one minus that, 0.234375, and InOutBounce at 0.25 is half of it. INTERNAL_Custom
    // returns the time itself here.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::Unset, 0.5f, 0.75f},  // plays as OutQuad
        {Ease::InSine, 0.5f, 0.2928932f}, {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},  {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f}, {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::INTERNAL_Custom, 0.4f, 0.4f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.e, c.t), c.expected, 1e-5f) << Easing::Name(c.e) << " at " << c.t;
}

// Compared exactly, not with a tolerance: a finished tween must land on its end value, and several
// formulas, such as the exponential ones, do not reach 0 or 1 by themselves.
TEST(Easing, EndpointsExactAndTimeClamped) {
    for (int i = 0; i <= static_cast<int>(kLastEase); ++i) {
        auto e = static_cast<Ease>(i);
        if (IsFlash(e)) continue;
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.f);
        // An unusual overshoot and period must not disturb the ends either.
        EXPECT_EQ(Easing::Evaluate(e, 0.f, 3.f, 0.2f), 0.f);
        EXPECT_EQ(Easing::Evaluate(e, 1.f, 3.f, 0.2f), 1.f);
    }
}

TEST(Easing, InIsOutMirroredAndInOutMeetsAtHalf) {
    struct Family { Ease in, out, inOut; };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(Easing::Name(f.inOut)));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // In is Out turned through half a turn: InQuad(0.3) = 0.09 and OutQuad(0.7) = 0.91 add
            // up to 1.
            EXPECT_NEAR(Easing::Evaluate(f.in, t), 1.f - Easing::Evaluate(f.out, 1.f - t), 1e-5f) << t;
            // The InOut form is the In curve squeezed into the first half, the Out curve into the second.
            float half = t < 0.5f ? 0.5f * Easing::Evaluate(f.in, 2 * t) : 0.5f + 0.5f * Easing::Evaluate(f.out, 2 * t - 1);
            if (f.in != Ease::InBack) {  // InOutBack uses a larger overshoot of its own
                EXPECT_NEAR(Easing::Evaluate(f.inOut, t), half, 1e-5f) << t;
            }
        }
        // Both halves must meet here without a jump; this also holds for InOutBack, despite its
        // different overshoot.
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-6f);
    }
    // Elastic is not among the families above, so only its halfway point is checked.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutElastic, 0.5f), 0.5f, 1e-6f);
}

TEST(Easing, BackOvershootsByItsParameter) {
    Range out = Sweep(Ease::OutBack);
    // Peak 1 + 0.0998 at t = 1 - 2s / (3(s + 1)) = 0.580, still above 1 through the 0.6 - 0.8 stretch.
    EXPECT_NEAR(out.max, 1.0998f, 1e-3f);
    // The tolerance is wider than the 0.001 step of the sweep, since the true peak may fall
    // between two samples.
    EXPECT_NEAR(out.argMax, 0.580f, 2e-3f);
    // The curve first passes 1 at t = 1 - s / (s + 1), about 0.37, so 0.4 is already above it, and
    // it then stays above until the end.
    for (float t : {0.4f, 0.6f, 0.7f, 0.8f, 0.95f}) EXPECT_GT(Easing::Evaluate(Ease::OutBack, t), 1.f) << t;
    EXPECT_LT(Sweep(Ease::InBack).min, -0.09f);
    EXPECT_LT(Sweep(Ease::InOutBack).min, -0.09f);
    EXPECT_GT(Sweep(Ease::InOutBack).max, 1.09f);
    EXPECT_GT(Sweep(Ease::OutBack, 4.f).max, out.max + 0.2f);
    EXPECT_NEAR(Sweep(Ease::OutBack, 0.f).max, 1.f, 1e-6f);  // no overshoot is OutCubic
}

// Shows that the defaults stand for particular values by comparing them with those values written
// out, and that changing the amplitude or period has an effect.
TEST(Easing, ElasticAmplitudeAndPeriod) {
    Range out = Sweep(Ease::OutElastic), in = Sweep(Ease::InElastic);
    EXPECT_GT(out.max, 1.2f);
    EXPECT_LT(in.min, -0.2f);
    for (float t : {0.1f, 0.35f, 0.8f}) {
        // Period 0 means the usual 0.3 (0.45 for InOut); an amplitude below 1 counts as 1.
        EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, t, 1.5f, 0.f), Easing::Evaluate(Ease::OutElastic, t, 1.5f, 0.3f), 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(Ease::InElastic, t, 1.5f, 0.f), Easing::Evaluate(Ease::InElastic, t, 1.5f, 0.3f), 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(Ease::InOutElastic, t, 1.5f, 0.f), Easing::Evaluate(Ease::InOutElastic, t, 1.5f, 0.45f), 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, t, 0.2f), Easing::Evaluate(Ease::OutElastic, t, 1.f), 1e-6f);
        // Without this, the comparisons above would also pass if the period were ignored.
        EXPECT_NE(Easing::Evaluate(Ease::OutElastic, t, 1.5f, 0.6f), Easing::Evaluate(Ease::OutElastic, t, 1.5f, 0.3f));
    }
    EXPECT_GT(Sweep(Ease::OutElastic, 3.f).max, out.max);
}

TEST(Easing, FlashesCountByOvershoot) {
    struct Case { Ease e; float t, flashes, expected; };
    // Time is split into as many equal parts as there are flashes, and the value rises in odd
    // parts and falls in even ones. With three flashes, t = 0.5 is 1.5 parts in, halfway down, so
    // 0.5; the end is 1 after three flashes and 0 after two. The In and Out forms shape this ramp
    // with a quadratic.
    const Case cases[] = {
        {Ease::Flash, 0.f, 3, 0.f},    {Ease::Flash, 1.f / 6, 3, 0.5f}, {Ease::Flash, 1.f / 3, 3, 1.f},
        {Ease::Flash, 0.5f, 3, 0.5f},  {Ease::Flash, 2.f / 3, 3, 0.f},  {Ease::Flash, 1.f, 3, 1.f},
        {Ease::Flash, 0.5f, 2, 1.f},   {Ease::Flash, 1.f, 2, 0.f},      {Ease::Flash, 0.4f, 1, 0.4f},
        {Ease::InFlash, 0.5f, 1, 0.25f}, {Ease::OutFlash, 0.5f, 1, 0.75f}, {Ease::InOutFlash, 0.25f, 1, 0.125f},
        {Ease::Flash, 0.5f, Easing::kDefaultOvershoot, 1.f},  // rounds to two flashes
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.e, c.t, c.flashes), c.expected, 1e-5f)
            << Easing::Name(c.e) << " t=" << c.t << " flashes=" << c.flashes;
}

TEST(Easing, ParseNamesAndNumbers) {
    // Every curve must be readable both by its name and by its number, so renumbering the enum
    // changes what stored numbers mean.
    for (int i = 0; i <= static_cast<int>(kLastEase); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Parse(Easing::Name(e)), e);
        EXPECT_EQ(Easing::Parse(std::to_string(i)), e);
    }
    EXPECT_EQ(Easing::Name(Ease::OutBack), "OutBack");
    EXPECT_EQ(Easing::Parse("outback"), Ease::OutBack);
    // Spaces around the name are trimmed, but one inside it makes the text invalid.
    EXPECT_EQ(Easing::Parse(" InOutQuad "), Ease::InOutQuad);
    EXPECT_EQ(Easing::Parse("27"), Ease::OutBack);
    // 37 is one past the last curve, and a name must match in full, so neither a bare family name
    // nor a name with extra characters is accepted.
    for (const char* bad : {"", "Out Back", "OutBack2", "37", "-1", "1.5", "Bounce"})
        EXPECT_FALSE(Easing::Parse(bad).has_value()) << bad;
}
