/*
 * Checks five small UI behaviours in two ways. The visibility and distance rules are static
 * functions tried with plain values. The pulse, swipe and float components are put on objects in a
 * bare World, stepped with fixed frame times, and judged by what they do to the transform.
 * Settings are assigned before the first step, and the pulse is also switched off and on so that
 * it starts over with them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "ui/behaviours/DistanceSensitiveDynamicText.h"
#include "ui/behaviours/HideOffScreen.h"
#include "ui/behaviours/PulseRotate.h"
#include "ui/behaviours/SimpleFloat.h"
#include "ui/behaviours/SwipeToStart.h"

using namespace engine;

namespace {

TEST(HideOffScreen, SwitchesWithAMargin) {
    struct Case {
        bool visible;
        Vec2 at;
        bool next;
    };
    // On a 1080 by 1920 canvas a visible element goes at x 1581, 501 past the right edge, but
    // stays at 1580. On the left it is hidden at -1501, while a hidden one comes back only from
    // -700; at -701 it stays hidden. The gap keeps an element near the edge from flickering.
    const Case cases[] = {
        {true, {1581, 500}, false}, {true, {1580, 500}, true},   {true, {-1501, 500}, false},
        {true, {500, -1501}, false}, {true, {500, 2121}, false},  {true, {500, 2120}, true},
        {false, {-1600, 500}, false}, {false, {-701, 500}, false}, {false, {-700, 500}, true},
        {false, {1580, 500}, true},  {false, {500, -1500}, false}, {false, {500, 2120}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HideOffScreen::NextVisible(c.visible, c.at, 1080, 1920), c.next) << c.visible << " " << c.at.x << "," << c.at.y;
}

TEST(DistanceSensitiveDynamicText, FiveUnitsIsFar) {
    EXPECT_TRUE(DistanceSensitiveDynamicText::IsNear(4.999f));
    EXPECT_FALSE(DistanceSensitiveDynamicText::IsNear(5));
    EXPECT_FALSE(DistanceSensitiveDynamicText::IsNear(7));
}

class BehaviourWorld : public ::testing::Test {
protected:
    void Run(float seconds, float dt = 1.f / 60.f) {
        // Adding 0.5 rounds to the nearest frame; a bare cast would cut a quotient such as 5.9999
        // down to 5.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Step(dt);
    }
    RectTransform* Element() {
        GameObject* g = world.CreateObject("Element");
        return &RectTransform::Ensure(*g);
    }
    World world;
};

TEST_F(BehaviourWorld, PulseRotatesForTwiceTheRestOfTheHalfPulse) {
    RectTransform* element = Element();
    auto* pulse = element->gameObject().AddComponent<PulseRotate>();
    pulse->target.reset(element);
    pulse->pulseHalfDuration = 0.5f;
    pulse->rotateStart = 0.2f;
    pulse->rotateMagnitude = 10;
    pulse->triggerInterval = 1;
    // The curve is flat at 1, so with magnitude 10 the rotated frames stand clear of the 1-degree
    // threshold used below.
    pulse->rotationCurve = AnimationCurve::Linear(0, 1, 1, 1);
    // Rotation starts 0.2 s into a half pulse of 0.5 s: 2 * (0.5 - 0.2) = 0.6 s, or 36 frames at
    // 60 a second.
    EXPECT_FLOAT_EQ(pulse->RotationTime(), 0.6f);
    pulse->setEnabled(false);
    pulse->setEnabled(true);
    int rotatedFrames = 0;
    for (int i = 0; i < 120; ++i) {  // the first pulse and part of the wait after it
        world.Step(1.f / 60);
        if (std::fabs(element->transform().localEulerAngles().z) > 1) ++rotatedFrames;
    }
    EXPECT_NEAR(rotatedFrames, 36, 1) << "0.6 s at 60 frames a second";
    // Disabling must put back the resting scale and angle, wherever the pulse was.
    pulse->setEnabled(false);
    EXPECT_EQ(element->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_NEAR(element->transform().localEulerAngles().z, 0, 1e-3f);
}

// Zero-length loops must still yield: each pass takes a frame instead of spinning the frame forever.
TEST_F(BehaviourWorld, ZeroLengthLoopsWaitAFramePerPass) {
    RectTransform* swiped = Element();
    auto* swipe = swiped->gameObject().AddComponent<SwipeToStart>();
    swipe->duration = 0;
    swipe->startVector = {0, 0};
    swipe->endVector = {100, 0};
    RectTransform* pulsed = Element();
    auto* pulse = pulsed->gameObject().AddComponent<PulseRotate>();
    pulse->target.reset(pulsed);
    pulse->setEnabled(false);
    pulse->setEnabled(true);
    // Returning from here is the real check: a loop that never yielded would hang inside a Step.
    Run(0.5f);
    EXPECT_TRUE(world.time().frameCount > 0);
    swipe->isSwiping = false;
    Run(0.1f);
    SUCCEED();
}

TEST_F(BehaviourWorld, SwipeRepeatsFromTheStart) {
    RectTransform* element = Element();
    auto* swipe = element->gameObject().AddComponent<SwipeToStart>();
    swipe->startVector = {0, 0};
    swipe->endVector = {100, 0};
    swipe->duration = 1;
    Run(0.55f);
    const float midway = element->anchoredPosition().x;
    // The wide band leaves room for easing. The next run lasts exactly one duration, so the
    // element should be at the same point of the following pass.
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 80);
    Run(1.0f);
    EXPECT_NEAR(element->anchoredPosition().x, midway, 5) << "the second pass is where the first was";
}

TEST_F(BehaviourWorld, SineFloatRepeatsEveryPiWithFrequencyTwo) {
    GameObject* g = world.CreateObject("Arrow");
    auto* f = g->AddComponent<SimpleFloat>();
    f->_floatMag = 0.5f;
    f->_floatFreq = 2;
    // With frequency 2 the sine's period is 2 * pi / 2 = pi. The half-period shift below must
    // differ, since a shorter period could also repeat after pi.
    for (float t : {0.3f, 1.1f, 2.0f}) EXPECT_NEAR(f->Offset(t), f->Offset(t + 3.14159265f), 1e-4f) << t;
    EXPECT_GT(std::fabs(f->Offset(0.3f) - f->Offset(0.3f + 1.5707963f)), 0.1f) << "not a shorter period";
    Run(0.5f);
    EXPECT_NEAR(g->transform().localPosition().y, f->Offset(world.time().time), 0.02f);
    f->SetMagnitudeFactor(0);
    Run(0.1f);
    EXPECT_NEAR(g->transform().localPosition().y, 0, 1e-5f);
}

TEST_F(BehaviourWorld, CurveFloatSquashesScale) {
    GameObject* g = world.CreateObject("Arrow");
    auto* f = g->AddComponent<SimpleFloat>();
    f->_floatingCurve = AnimationCurve::Linear(0, 0, 1, 0);  // v = 0: squashed to the minimum
    f->_animateScale = true;
    EXPECT_TRUE(f->HasCurve());
    f->SetFollowCurve(true);
    Run(0.1f);
    // Only the height is squashed, down to 0.2; the width keeps its scale.
    EXPECT_NEAR(g->transform().localScale().y, 0.2f, 1e-5f);
    EXPECT_NEAR(g->transform().localScale().x, 1, 1e-5f);
}

}  // namespace
