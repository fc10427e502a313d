// The upgrade area's timing (standing counts double; standing-only never opens while walking), one opening
// per entry, the progress and interruption it reports, and the tutorial's delayed activation.
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "tests/mall/upgrades/UpgradeFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// The tests here play the physics world's part by calling OnTriggerEnter and OnTriggerExit
// themselves with the fixture's box collider. Only the two capsule tests leave contact to the
// world and look at the ignore state instead.
class AreaTest : public UpgradeTest {
protected:
    // Each area gets handlers that write into this fixture's fields, so all areas made in one test
    // share `opened`, `interrupted` and `lastProgress`. A test with several areas has to leave one
    // before it measures the next.
    UpgradeArea* MakeArea(bool standingOnly = false, Vec3 at = {0, 0, 0}) {
        GameObject* g = world.CreateObject("Area");
        g->transform().setPosition(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({2, 2, 2});
        UpgradeArea* area = g->AddComponent<UpgradeArea>();
        area->tickWhenStandingOnly = standingOnly;
        area->UpgradeUITriggered.Add([this] { ++opened; });
        area->ProgressInterrupted.Add([this] { ++interrupted; });
        area->UpgradeUIProgress.Add([this](float p) { lastProgress = p; });
        return area;
    }
    // Seconds from entering until it opens (stepping at 60 frames a second), or -1 within `limit`.
    float TimeToOpen(UpgradeArea& area, float limit = 3.f) {
        // An area from an earlier case may already have raised the shared count. The player is
        // still inside when this returns, so the caller has to send the exit.
        opened = 0;
        area.OnTriggerEnter(*playerCollider);
        // Frames count from 1 because the check follows the step: an opening seen after the 30th
        // step gives 30 / 60 = 0.5 s. The default limit of 3 s allows 180 steps.
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            Step();
            if (opened) return frame / 60.f;
        }
        return -1.f;
    }
    int opened = 0, interrupted = 0;
    float lastProgress = -1;
};

TEST_F(AreaTest, OpeningTimeStandingAndWalking) {
    StartWithPlayer();
    // A negative `lo` marks a case that must not open. The other ranges leave three frames of
    // slack: 0.5 to 0.55 s accepts frames 30 to 33, and 1.0 to 1.05 s accepts 60 to 63.
    struct Case { bool standingOnly; bool moving; float lo, hi; } cases[] = {
        {false, false, 0.5f, 0.55f},  // standing counts double
        {false, true, 1.0f, 1.05f},
        {true, false, 1.0f, 1.05f},
        {true, true, -1.f, -1.f},     // never while walking
    };
    for (const Case& c : cases) {
        UpgradeArea* area = MakeArea(c.standingOnly);
        movement->SetMoving(c.moving);
        const float t = TimeToOpen(*area);
        if (c.lo < 0) {
            EXPECT_EQ(t, -1.f) << "standingOnly=" << c.standingOnly << " moving=" << c.moving;
        } else {
            EXPECT_TRUE(t >= c.lo && t <= c.hi) << "opened after " << t << " s, standingOnly=" << c.standingOnly
                                                << " moving=" << c.moving;
        }
        // The area itself stays alive at the same spot, so only this exit ends its part before the
        // next case.
        area->OnTriggerExit(*playerCollider);
    }
}

TEST_F(AreaTest, OpensOncePerEntryAndReportsProgressAndLeaving) {
    StartWithPlayer();
    UpgradeArea* area = MakeArea();
    area->OnTriggerEnter(*playerCollider);
    Run(0.25f);
    // Standing fills the area in about 0.5 s, so 0.25 s should give a progress near 0.5. The
    // bounds leave room for the frame steps.
    EXPECT_GT(lastProgress, 0.3f);
    EXPECT_LT(lastProgress, 0.6f);
    area->OnTriggerExit(*playerCollider);
    EXPECT_EQ(interrupted, 1);
    Run(1.f);
    EXPECT_EQ(opened, 0);  // left before it filled

    area->OnTriggerEnter(*playerCollider);
    // Long enough for about six openings at 0.5 s each if the area started over while the player
    // stayed.
    Run(3.f);
    EXPECT_EQ(opened, 1);  // standing on does not reopen
    area->OnTriggerExit(*playerCollider);
    area->OnTriggerEnter(*playerCollider);
    Run(1.f);
    EXPECT_EQ(opened, 2);
    // The full time is 1 s, which standing halves to the 0.5 s relied on above.
    EXPECT_FLOAT_EQ(area->ForceOpenAfter(), 1.f);
}

TEST_F(AreaTest, OpeningHandlerThatDestroysTheAreaIsSafe) {
    StartWithPlayer();
    UpgradeArea* area = MakeArea();
    // Added after the counting handler from MakeArea, and it destroys the area from inside the
    // area's own event. The run continues for about half a second after the opening, so a further
    // tick that opened again would show in the count.
    area->UpgradeUITriggered.Add([area] { Destroy(&area->gameObject()); });
    area->OnTriggerEnter(*playerCollider);
    Run(1.f);
    EXPECT_EQ(opened, 1);
}

TEST_F(AreaTest, SwitchedOffUnderThePlayerCountsAsLeft) {
    StartWithPlayer();
    UpgradeArea* area = MakeArea();
    area->OnTriggerEnter(*playerCollider);
    Run(0.2f);
    // No exit is sent here: the area itself has to report the interruption and forget the player.
    // At 0.2 s it is still short of the 0.5 s opening.
    area->SetAreaEnabled(false);
    EXPECT_EQ(interrupted, 1);
    Run(1.f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(area->Player(), nullptr);
}

TEST_F(AreaTest, TutorialDelaysContactUntilThePlayerHasBeenOutside) {
    StartWithPlayer({{"ShowTutorial", "true"}});
    // The capsule is added and placed before the area is made, because the hold is checked
    // straight afterwards with no frame run between.
    auto* capsule = player->AddComponent<CharacterController>();
    player->transform().setPosition({0, 0, 0});
    UpgradeArea* area = MakeArea();
    auto* areaCollider = area->GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::GetIgnoreCollision(*areaCollider, *capsule));
    Run(0.2f);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*areaCollider, *capsule));  // still standing on it
    // The box reaches 1 unit from its centre, so x = 5 leaves the player well outside it.
    player->transform().setPosition({5, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*areaCollider, *capsule));
}

// A venue built under the player: its area waits for a new entry instead of opening at once.
TEST_F(AreaTest, AnAreaThatAppearsUnderThePlayerWaitsForANewEntry) {
    StartWithPlayer();
    auto* capsule = player->AddComponent<CharacterController>();
    player->transform().setPosition({0, 0, 0});
    auto* under = MakeArea()->GetComponent<BoxCollider>();
    // The control case: without the tutorial, an area that appears away from the player must not
    // hold the capsule off at all.
    auto* away = MakeArea(false, {8, 0, 0})->GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::GetIgnoreCollision(*under, *capsule)) << "built under the player";
    EXPECT_FALSE(Physics::GetIgnoreCollision(*away, *capsule));
    Run(0.5f);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*under, *capsule)) << "still standing where it appeared";
    // x = 4 lies between the two areas, whose facing edges are at x = 1 and x = 7, so the player
    // leaves the first without touching the second.
    player->transform().setPosition({4, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*under, *capsule)) << "once out, the next entry counts";
}

}  // namespace
