// The trail: where its ends lie, how many dots it lays, their falloff near the player and the pulse.
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "progression/tutorial/TutorialBreadCrumbs.h"
#include "tests/progression/tutorial/TutorialFixture.h"

using namespace engine;
using namespace tutorial_test;

namespace {

// Two venues side by side: A spans x -10..0, B spans x 0..10 (z -5..5); each one's door is its origin.
const char* kTwoVenues = R"({"objects": [
  {"name": "Mall", "components": [{"type": "Mall", "_id": "FirstMall"}],
   "children": [
     {"name": "A", "position": [-5, 0, -6], "components": [
        {"type": "BoxCollider", "size": [10, 2, 10], "center": [0, 1, 6], "isTrigger": true},
        {"type": "Restaurant", "_id": "A"}]},
     {"name": "B", "position": [5, 0, -6], "components": [
        {"type": "BoxCollider", "size": [10, 2, 10], "center": [0, 1, 6], "isTrigger": true},
        {"type": "Restaurant", "_id": "B"}]}]}]})";

class BreadCrumbsTest : public TutorialTest {
protected:
    BreadCrumbsTest() { resources.WriteScene("FloorA", kTwoVenues); }
    TutorialBreadCrumbs& Crumbs() {
        if (!crumbs) crumbs = world.CreateObject("Crumbs")->AddComponent<TutorialBreadCrumbs>();
        return *crumbs;
    }
    int ActiveDots() {
        int n = 0;
        for (const Ref<GameObject>& d : Crumbs().Dots()) n += d && d->activeSelf();
        return n;
    }
    TutorialBreadCrumbs* crumbs = nullptr;
};

struct EndCase {
    const char* name;
    Vec3 target, player, far;
};

TEST_F(BreadCrumbsTest, TheFarEndIsTheTargetOrTheDoorOfTheVenueToLeaveOrEnter) {
    Start();
    const EndCase cases[] = {
        {"both in A", {-7, 0.5f, 2}, {-3, 0.5f, 1}, {-7, 0.5f, 2}},
        {"both outside", {0, 0.5f, 20}, {3, 0.5f, 30}, {0, 0.5f, 20}},
        {"target in A, player in B: out of B", {-7, 0.5f, 2}, {3, 0.5f, 1}, {5, 0, -6}},
        {"target in A, player outside: to A's door", {-7, 0.5f, 2}, {0, 0.5f, 20}, {-5, 0, -6}},
        // Points as the steps give them, the player on the floor: venues are told apart on the ground.
        {"a pickup resting below the floor of A, player in A", {-7, -0.14f, 2}, {-3, 0, 1}, {-7, -0.14f, 2}},
        {"a pickup at floor level in A, player in A", {-7, -0.001f, 2}, {-3, 0, 1}, {-7, -0.001f, 2}},
        {"a raised label in A, player in A", {-7, 2.6f, 2}, {-3, 0, 1}, {-7, 2.6f, 2}},
        {"a pickup resting below the floor of A, player in B", {-7, -0.14f, 2}, {3, 0, 1}, {5, 0, -6}},
        // A player in the door (a new player at the spawn point, say) is led on to the target.
        {"target in A, player in A's door", {-7, 0, 2}, {-5, 0, -5.4f}, {-7, 0, 2}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Crumbs().SetTarget(c.target);
        auto [near, far] = Crumbs().FindCorners(c.player);
        EXPECT_EQ(near, c.player);
        EXPECT_EQ(far, c.far);
    }
}

TEST_F(BreadCrumbsTest, ADoorReachedStaysBehindThePlayerUntilTheTargetMoves) {
    Start();
    player->transform().setPosition(Vec3{-5, 0, -5.4f});  // in A's door
    Crumbs().SetTarget(Vec3{-7, 0, 2});
    Crumbs().Toggle(true);
    Run(0.25f);
    // Along the outside of A, past its door's reach: the trail does not call the player back to it.
    player->transform().setPosition(Vec3{-7, 0, -7.5f});
    Run(0.25f);
    EXPECT_EQ(Crumbs().FindCorners(player->transform().position()).second, Vec3(-7, 0, 2));
    // The next target is a way of its own: its door counts again.
    Crumbs().SetTarget(Vec3{-3, 0, 3});
    Run(0.25f);
    EXPECT_EQ(Crumbs().FindCorners(player->transform().position()).second, Vec3(-5, 0, -6));
    Crumbs().Toggle(false);
}

TEST_F(BreadCrumbsTest, DotsRunFromTheFarEndToThePlayerAtTheNodeDistance) {
    Start();
    TutorialBreadCrumbs& c = Crumbs();
    c._nodeDistance = 1;
    c._scaleDownThreshold = 0;
    c.Toggle(true);
    c.SetCorners({0, 0, 0}, {0, 0, 4.5f});
    c.PlaceDots({0, 0, 0});
    // The far end, 1 to 4 units from it, and the player end.
    ASSERT_EQ(c.VisibleDots(), 6);
    EXPECT_EQ(c.Dots()[0]->transform().position(), (Vec3{0, 0, 4.5f}));
    EXPECT_NEAR(c.Dots()[1]->transform().position().z, 3.5f, 1e-5f);
    EXPECT_EQ(c.Dots()[5]->transform().position(), (Vec3{0, 0, 0}));
    // A shorter trail hides the pool's spare dots; the pool never shrinks.
    c.PlaceDots({0, 0, 3});
    EXPECT_EQ(c.VisibleDots(), 3);
    EXPECT_EQ(ActiveDots(), 3);
    EXPECT_EQ(c.Dots().size(), 6u);
    c.Toggle(false);
    EXPECT_EQ(ActiveDots(), 0);
    EXPECT_EQ(c.VisibleDots(), 0);
}

TEST_F(BreadCrumbsTest, ANodeDistanceOfZeroOrLessIsBoundedAndWarned) {
    Start();
    for (float distance : {0.f, -1.f}) {
        SCOPED_TRACE(distance);
        TutorialBreadCrumbs& c = Crumbs();
        c._nodeDistance = distance;
        c.Toggle(true);
        c.SetCorners({0, 0, 0}, {0, 0, 2});
        c.PlaceDots({0, 0, 0});
        // The far end, 0.2 to 1.8 units from it, and the player end.
        EXPECT_EQ(c.VisibleDots(), 11);
        c.Toggle(false);
    }
    EXPECT_EQ(CountLines("[TUTORIAL] Breadcrumb node distance 0.000000 is not positive; using 0.2"), 1);
    // A very long trail stops at the cap.
    TutorialBreadCrumbs& c = Crumbs();
    c._nodeDistance = 0.2f;
    c.Toggle(true);
    c.SetCorners({0, 0, 0}, {0, 0, 5000});
    c.PlaceDots({0, 0, 0});
    EXPECT_EQ(c.VisibleDots(), TutorialBreadCrumbs::MaxDots);
}

TEST_F(BreadCrumbsTest, DotsNearThePlayerShrinkAlongTheFalloffCurve) {
    Start();
    TutorialBreadCrumbs& c = Crumbs();
    c._nodeDistance = 0.5f;
    c._nodeScales = 2;
    c._scaleDownThreshold = 1;
    c._scaleFallOffCurve = AnimationCurve::Linear(0, 0, 1, 1);
    c.pulseDuration = 0;  // no pulse
    c.Toggle(true);
    c.SetCorners({0, 0, 0}, {0, 0, 3});
    c.PlaceDots({0, 0, 0});
    const auto& dots = c.Dots();
    const int n = c.VisibleDots();
    ASSERT_GE(n, 3);
    EXPECT_NEAR(dots[0]->transform().localScale().x, 2, 1e-5f) << "far from the player: full scale";
    // The dot 0.5 units from the player: half of _nodeScales.
    EXPECT_NEAR(dots[static_cast<size_t>(n - 2)]->transform().localScale().x, 1, 1e-5f);
    EXPECT_NEAR(dots[static_cast<size_t>(n - 1)]->transform().localScale().x, 0, 1e-5f);
}

TEST_F(BreadCrumbsTest, ThePulseSwellsTheDotsAtItsCursor) {
    Start();
    TutorialBreadCrumbs& c = Crumbs();
    c._nodeDistance = 1;
    c._scaleDownThreshold = 0;
    c._pulseScalePunch = 3;
    c._stepSize = 1;
    c.Toggle(true);
    c.SetCorners({0, 0, 0}, {0, 0, 9});  // 10 dots
    c.SetPulseCursor(0);
    c.PlaceDots({0, 0, 0});
    ASSERT_EQ(c.VisibleDots(), 10);
    EXPECT_EQ(c.Dots()[0]->transform().localScale(), (Vec3{3, 1, 3})) << "the centre gets the full punch";
    EXPECT_EQ(c.Dots()[5]->transform().localScale(), (Vec3{1, 1, 1})) << "outside the pulse's width";
    // With no pulse sweep time the routine never moves the cursor and nothing swells.
    c.Toggle(false);
    c.pulseDuration = 0;
    c.Toggle(true);
    c.SetCorners({0, 0, 0}, {0, 0, 9});
    c.SetPulseCursor(0);
    Run(0.5f);
    c.PlaceDots({0, 0, 0});
    EXPECT_EQ(c.Dots()[0]->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(BreadCrumbsTest, ThePulseRunsFromThePlayerTowardTheTargetAndRepeats) {
    Start();
    TutorialBreadCrumbs& c = Crumbs();
    c.pulseDuration = 1;
    c.pulseInterval = 2;
    c.Toggle(true);
    Run(0.5f);
    EXPECT_NEAR(c.PulseCursor(), 0.5f, 0.05f);
    Run(1.0f);
    EXPECT_LT(c.PulseCursor(), 0);
    Run(0.6f);
    EXPECT_GT(c.PulseCursor(), 0.8f) << "a new sweep after the interval";
}

}  // namespace
