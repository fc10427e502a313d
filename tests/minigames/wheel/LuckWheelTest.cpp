#include <gtest/gtest.h>

#include "minigames/wheel/LuckWheel.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/PlayerPrefs.h"
#include "tests/minigames/framework/VisitFixture.h"

using namespace engine;

namespace {

TEST(LuckWheelRulesTest, RestAngleToSegment) {
    struct Case { float z; int n, index; };
    for (Case c : {Case{0, 8, 0}, Case{359, 8, 0}, Case{45, 8, 7}, Case{337, 8, 1}, Case{22.5f, 8, 0}, Case{67.5f, 8, 6},
                   Case{90, 4, 3}, Case{10, 1, 0}, Case{10, 0, -1}})
        EXPECT_EQ(LuckWheel::SegmentIndex(c.z, c.n), c.index) << c.z << " of " << c.n;
}

// The wheel over the game fixture: a game manager with a player, the ads double, an upgrade area as the
// entry zone, no physics body (a spin then settles at once at angle 0, segment 0).
class LuckWheelTest : public minigames_test::VisitTest {
protected:
    void Build(std::vector<LuckWheel::LuckWheelReward> rewards) {
        StartVisits();
        player->AddComponent<PlayerMovementSystem>();
        player->AddComponent<PlayerController>();
        playerCollider = player->AddComponent<BoxCollider>();
        GameObject* root = world.CreateObject("Wheel");
        root->SetActive(false);
        wheel = root->AddComponent<LuckWheel>();
        wheel->rewards = std::move(rewards);
        GameObject* panel = world.CreateObject("Panel", &root->transform());
        wheel->canvasObject.reset(panel);
        GameObject* visuals = world.CreateObject("Visuals", &root->transform());
        wheel->visuals.reset(visuals);
        GameObject* zoneObject = world.CreateObject("Zone", &visuals->transform());
        zoneObject->AddComponent<BoxCollider>()->setIsTrigger(true);
        zone = zoneObject->AddComponent<UpgradeArea>();
        wheel->entryZone.reset(zone);
        root->SetActive(true);
    }
    void SpinToResult() {
        wheel->OnPlayerEntered();
        wheel->onTurnClick();
        Run(0.2f);
        ASSERT_EQ(wheel->state(), LuckWheel::State::Result);
    }
    LuckWheel* wheel = nullptr;
    UpgradeArea* zone = nullptr;
    BoxCollider* playerCollider = nullptr;
};

using Reward = LuckWheel::LuckWheelReward;
using Type = LuckWheel::LuckWheelRewardType;

TEST_F(LuckWheelTest, TheFirstClaimIsFreeAndPaysAMoneyPrizeHalfASecondLater) {
    Build({Reward{Type::MONEY, 500, {}}, Reward{Type::VIP_RUSH, 0, {}}});
    const int before = gm->Cash();
    SpinToResult();
    wheel->onClaimClick();
    EXPECT_TRUE(ads.rewarded.empty()) << "no ad for the free claim";
    EXPECT_EQ(PlayerPrefs::GetInt(LuckWheel::FreeClaimKey, 0), 1);
    Run(0.3f);
    EXPECT_EQ(gm->Cash(), before) << "the bonus lands after its delay";
    Run(0.5f);
    EXPECT_EQ(gm->Cash(), before + 500);
    EXPECT_EQ(wheel->lastPrize(), "MONEY 500");
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed);

    SpinToResult();
    wheel->onClaimClick();
    ASSERT_EQ(ads.rewarded, std::vector<std::string>{LuckWheel::RewardedPlacement}) << "the second visit needs an ad";
    ads.Answer(true);
    Run(1.f);
    EXPECT_EQ(gm->Cash(), before + 1000);
    EXPECT_EQ(wheel->claims(), 2);
}

TEST_F(LuckWheelTest, AnAdAnswerAfterTheWheelClosedGrantsNothing) {
    PlayerPrefs::SetInt(LuckWheel::FreeClaimKey, 1);
    Build({Reward{Type::MONEY, 500, {}}});
    const int before = gm->Cash();
    SpinToResult();
    wheel->onClaimClick();
    ASSERT_FALSE(ads.rewarded.empty());
    ads.Answer(false);
    Run(1.f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed) << "a failed ad closes as after a claim";

    // Closed while the ad was up: the late answer neither pays nor reopens the screen.
    SpinToResult();
    wheel->onClaimClick();
    wheel->OnCloseClick();
    Run(1.f);
    ads.Answer(true);
    Run(1.f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed);

    // Nor does it settle the claim of a later visit.
    SpinToResult();
    wheel->onClaimClick();
    auto stale = std::move(ads.pending);
    wheel->OnCloseClick();
    Run(1.f);
    SpinToResult();
    if (stale) stale(true);
    Run(1.f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Result);
    EXPECT_EQ(gm->Cash(), before);
    EXPECT_EQ(wheel->claims(), 0);
}

TEST_F(LuckWheelTest, AWheelWithoutSegmentsRefusesToSpin) {
    Build({});
    wheel->OnPlayerEntered();
    wheel->onTurnClick();
    Run(0.5f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Open);
    EXPECT_FALSE(wheel->turnWheelRoutine.running());
}

TEST_F(LuckWheelTest, TheZoneOpensTheWheelAfterItsTimedOpeningOncePerEntry) {
    Build({Reward{Type::SALE_DAY, 0, {}}});
    zone->OnTriggerEnter(*playerCollider);
    Run(0.3f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed) << "standing counts double: half a second of its one";
    Run(0.3f);
    ASSERT_EQ(wheel->state(), LuckWheel::State::Open);
    EXPECT_FALSE(zone->gameObject().activeInHierarchy()) << "the mall-side zone goes with the mall visuals";

    wheel->OnCloseClick();
    Run(0.5f);
    ASSERT_EQ(wheel->state(), LuckWheel::State::Closed);
    EXPECT_TRUE(zone->gameObject().activeInHierarchy());
    Run(1.f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed) << "closing does not reopen it under the player";

    zone->OnTriggerExit(*playerCollider);
    zone->OnTriggerEnter(*playerCollider);
    zone->OnTriggerExit(*playerCollider);  // stepped through before the opening
    Run(1.f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed);
    zone->OnTriggerEnter(*playerCollider);
    Run(0.6f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Open) << "a new entry opens it again";
}

TEST_F(LuckWheelTest, EnteringWhileOpenDoesNothing) {
    Build({Reward{Type::SALE_DAY, 0, {}}});
    wheel->OnPlayerEntered();
    ASSERT_TRUE(wheel->isPrepared);
    wheel->OnPlayerEntered();
    EXPECT_EQ(wheel->state(), LuckWheel::State::Open);
    wheel->OnCloseClick();
    Run(0.5f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed);
    EXPECT_FALSE(wheel->isPrepared);
}

}  // namespace
