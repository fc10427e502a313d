// Paying into a site from the wallet while the player stands on it.
#include "tests/mall/sites/SiteFixture.h"

using namespace engine;
using namespace sites_test;

namespace {

TEST_F(SiteTest, AccelerationFollowsThousandsOfTheRemainder) {
    // With speed 10 and a consume multiplier of 1: 1000 remaining accelerates by 10/s², 1001 by 20/s².
    StartGame();
    SetCash(100000);
    ContructionSite* small = MakeSite("Small", 1000);
    ContructionSite* large = MakeSite("Large", 1001);
    for (ContructionSite* s : {small, large}) {
        s->Initialize("m");
        StandOn(*s);
    }
    Run(2.f, kDt);
    // Paid after 2 s: 10·2 + a·2²/2 (less a frame of rounding).
    const int paidSmall = 1000 - small->GetRemainingAmount();
    const int paidLarge = 1001 - large->GetRemainingAmount();
    EXPECT_NEAR(paidSmall, 40, 3);
    EXPECT_NEAR(paidLarge, 60, 3);
    EXPECT_EQ(gm->Cash(), 100000 - paidSmall - paidLarge);
    EXPECT_EQ(Summary("sites.cashPaid"), std::to_string(paidSmall + paidLarge));
    EXPECT_TRUE(small->Dirty());
}

TEST_F(SiteTest, ShortWalletPaysWhatItHoldsThenShakes) {
    StartGame();
    SetCash(50);
    ContructionSite* site = MakeSite("Gate", 100);
    site->_consumeSpeed = 200;
    std::vector<int> deployed;
    site->ResourceDeployed.Add([&](ContructionSite&, int remaining) { deployed.push_back(remaining); });
    site->Initialize("m");
    StandOn(*site);
    Run(1.f, kDt);
    EXPECT_EQ(gm->Cash(), 0);
    EXPECT_EQ(site->GetRemainingAmount(), 50);
    ASSERT_FALSE(deployed.empty());
    EXPECT_EQ(deployed.back(), 50);
    EXPECT_TRUE(site->Shaking());
    EXPECT_TRUE(site->Paying());  // it keeps running until the player leaves
}

TEST_F(SiteTest, LongWaitWithEmptyWalletStillPaysLaterCash) {
    // A huge site and a long wait: the carried fraction must not outgrow what an int can hold.
    StartGame();
    ContructionSite* site = MakeSite("Hall", 1000000);
    site->_consumeSpeed = 1000;
    site->Initialize("m");
    StandOn(*site);
    Run(120.f, 0.1f);
    EXPECT_EQ(site->GetRemainingAmount(), 1000000);
    SetCash(10);
    Run(0.2f, 0.1f);
    EXPECT_EQ(gm->Cash(), 0);
    EXPECT_EQ(site->GetRemainingAmount(), 999990);
}

TEST_F(SiteTest, MovingPausesWithoutRestartingTheDelay) {
    StartGame();
    SetCash(1000);
    ContructionSite* site = MakeSite("Gate", 900);
    site->_consumeDelay = 1.f;
    site->_consumeSpeed = 100;
    site->Initialize("m");
    StandOn(*site);
    Run(0.9f, kDt);
    EXPECT_EQ(gm->Cash(), 1000);  // still within the delay
    Run(0.3f, kDt);
    const int afterDelay = gm->Cash();
    EXPECT_LT(afterDelay, 1000);

    movement->SetMoving(true);
    Run(1.f, kDt);
    EXPECT_EQ(gm->Cash(), afterDelay);
    movement->SetMoving(false);
    Run(0.2f, kDt);
    EXPECT_LT(gm->Cash(), afterDelay);  // no new delay

    Leave(*site);
    EXPECT_FALSE(site->Paying());
    const int afterLeave = gm->Cash();
    StandOn(*site);
    Run(0.9f, kDt);
    EXPECT_EQ(gm->Cash(), afterLeave);  // re-entering waits the delay again
}

TEST_F(SiteTest, OthersOnTheTriggerAreIgnored) {
    StartGame();
    SetCash(1000);
    ContructionSite* site = MakeSite("Gate", 100);
    site->Initialize("m");
    GameObject* customer = world.CreateObject("Customer");
    site->OnTriggerEnter(*customer->AddComponent<BoxCollider>());
    Run(1.f, kDt);
    EXPECT_FALSE(site->Paying());
    EXPECT_EQ(gm->Cash(), 1000);
}

TEST_F(SiteTest, SiteDestroyedMidPayment) {
    StartGame();
    SetCash(1000);
    ContructionSite* site = MakeSite("Gate", 900);
    site->_consumeSpeed = 50;
    site->Initialize("m");
    StandOn(*site);
    Run(0.5f, kDt);
    ASSERT_TRUE(site->Paying());
    Destroy(mallObject);
    mallObject = nullptr;
    Step(kDt);  // the site goes at the end of this frame
    const int cash = gm->Cash();
    Run(1.f, kDt);
    EXPECT_EQ(gm->Cash(), cash);
}

TEST_F(SiteTest, PlayerDestroyedMidPayment) {
    StartGame();
    SetCash(1000);
    ContructionSite* site = MakeSite("Gate", 900);
    site->_consumeSpeed = 50;
    site->Initialize("m");
    StandOn(*site);
    Run(0.5f, kDt);
    Destroy(player);
    Run(0.5f, kDt);
    EXPECT_FALSE(site->Paying());
}

}  // namespace
