/*
 * Takes the prize wheel from closed to open to result and back, and checks what each path pays.
 * Tests that use Build get a bare wheel, then enter, spin and claim through its methods, running
 * time in between because settling, paying and closing are not immediate. Ads are answered by hand
 * through a double, so an answer can come late or belong to an earlier visit. The rest covers the
 * angle-to-segment rule, the authored wheel of one floor, the timed entry zone and the world
 * labels drawn while the wheel is open.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "minigames/wheel/LuckWheel.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/minigames/framework/VisitFixture.h"

using namespace engine;

namespace {

TEST(LuckWheelRulesTest, RestAngleToSegment) {
    struct Case { float z; int n, index; };
    // Segments count against the rotation and the nearest one wins: with 8 of 45 degrees, 337 is
    // 7.49 steps, rounds to 7 and gives segment 8 - 7 = 1. Exact halves go to the even step: 22.5
    // is 0.5 and rounds to 0, while 67.5 is 1.5, rounds to 2 and gives 6. No segments give -1.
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
        // Kept inactive until the rewards, panel, visuals and zone are assigned, so the wheel does
        // not come alive half wired.
        root->SetActive(false);
        wheel = root->AddComponent<LuckWheel>();
        wheel->rewards = std::move(rewards);
        GameObject* panel = world.CreateObject("Panel", &root->transform());
        wheel->canvasObject.reset(panel);
        GameObject* visuals = world.CreateObject("Visuals", &root->transform());
        wheel->visuals.reset(visuals);
        // Placed under the visuals, so hiding those while the wheel is open switches the zone off
        // too.
        GameObject* zoneObject = world.CreateObject("Zone", &visuals->transform());
        zoneObject->AddComponent<BoxCollider>()->setIsTrigger(true);
        zone = zoneObject->AddComponent<UpgradeArea>();
        wheel->entryZone.reset(zone);
        root->SetActive(true);
    }
    // Needs a closed wheel and at least one reward. A failed ASSERT leaves just this helper, so
    // the calling test would still run on.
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
    // The bare wheel stops on segment 0, so the money prize comes up on each spin and the second
    // reward is never drawn.
    Build({Reward{Type::MONEY, 500, {}}, Reward{Type::VIP_RUSH, 0, {}}});
    const int before = gm->Cash();
    SpinToResult();
    EXPECT_EQ(wheel->lastPrize(), "MONEY 500") << "the prize is named before the claim";
    EXPECT_EQ(LuckWheel::PrizeCaption(Reward{Type::MONEY, 500, {}}), "¥500") << "the player reads the amount, not the log's type name";
    wheel->onClaimClick();
    EXPECT_TRUE(ads.rewarded.empty()) << "no ad for the free claim";
    // The used free claim is kept in the preferences, and it is written at the claim, before the
    // money arrives.
    EXPECT_EQ(PlayerPrefs::GetInt(LuckWheel::FreeClaimKey, 0), 1);
    // The two runs check 0.3 s and 0.8 s after the claim, on either side of the half-second delay.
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
    // Two prizes of 500; the claim count covers the free one and the one paid for with an ad.
    EXPECT_EQ(gm->Cash(), before + 1000);
    EXPECT_EQ(wheel->claims(), 2);
}

TEST_F(LuckWheelTest, AnAdAnswerAfterTheWheelClosedGrantsNothing) {
    // Marks the free claim as used before the wheel exists, so each claim in this test has to ask
    // for an ad.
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
    // Moving the answer out of the double keeps it alive past this visit, so it can be delivered
    // once the next visit has its own result.
    auto stale = std::move(ads.pending);
    wheel->OnCloseClick();
    Run(1.f);
    SpinToResult();
    if (stale) stale(true);
    Run(1.f);
    // Still waiting at its result: an accepted answer would have paid and closed the wheel, as in
    // the test above.
    EXPECT_EQ(wheel->state(), LuckWheel::State::Result);
    // Three claims were tried, with one refusal and two late approvals, and none of them paid or
    // was counted.
    EXPECT_EQ(gm->Cash(), before);
    EXPECT_EQ(wheel->claims(), 0);
}

// Floor 0's wheel as authored: for each prize of the table, the wheel at that prize's rest angle has the
// label naming it under the pointer, on the close camera's side and readable from it.
TEST_F(LuckWheelTest, TheAuthoredSegmentsFollowThePrizeTableAndFaceTheCloseCamera) {
    StartVisits();
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/scenes/Floor0.json");
    const nlohmann::json floor = nlohmann::json::parse(in);
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    // Copies just the wheel out of the floor, so the test scene loads without the rest of the
    // mall.
    for (const auto& o : floor["objects"])
        if (o.value("name", "") == "Wheel") scene["objects"].push_back(o);
    ASSERT_EQ(scene["objects"].size(), 1u);
    resources.WriteScene("WheelFloor", scene.dump());
    world.scenes().SetBuildList({"Boot", "Game", "WheelFloor"});
    world.scenes().LoadSceneNow("WheelFloor", LoadSceneMode::Additive);
    Step();
    LuckWheel* authored = world.FindObjectOfType<LuckWheel>(true);
    ASSERT_NE(authored, nullptr);
    GameObject* body = authored->body.get();
    GameObject* camera = authored->luckWheelCam.get();
    GameObject* pointer = nullptr;
    for (Transform* c : authored->transform().children())
        if (c->gameObject().name() == "Pointer") pointer = &c->gameObject();
    ASSERT_TRUE(body && camera && pointer);
    body->SetActive(true);
    const Vec3 cam = camera->transform().position();
    // The camera looks along its local z axis, so turning the unit z vector by its rotation gives
    // the viewing direction.
    const Vec3 camForward = camera->transform().rotation() * Vec3{0, 0, 1};
    const int n = static_cast<int>(authored->rewards.size());
    // The rest angles below use whole-number division, which is exact for 8 segments of 45
    // degrees.
    ASSERT_EQ(n, 8);
    for (int i = 0; i < n; ++i) {
        const LuckWheel::LuckWheelReward& prize = authored->rewards[static_cast<size_t>(i)];
        // The inverse of SegmentIndex: prize 1 of 8 rests at 7 * 45 = 315 degrees. The remainder
        // keeps prize 0 at 0 instead of 360.
        const float rest = static_cast<float>(((n - i) % n) * 360 / n);
        ASSERT_EQ(LuckWheel::SegmentIndex(rest, n), i);
        body->transform().setLocalRotation(Quat::Euler(0, 0, rest));
        // Finds the label closest to the pointer. World positions are read anew for each prize
        // because the disc has just been turned.
        Text* nearest = nullptr;
        float best = 1e9f;
        for (Text* t : body->GetComponentsInChildren<Text>()) {
            const float d = Vec3::Distance(t->transform().position(), pointer->transform().position());
            if (d < best) best = d, nearest = t;
        }
        ASSERT_NE(nearest, nullptr);
        // Money labels on the disc carry the bare number, while PrizeCaption would put the
        // currency sign in front of it.
        const std::string expected = prize.type == Type::MONEY ? Format::ToText(prize.amount) : LuckWheel::PrizeCaption(prize);
        EXPECT_EQ(nearest->text, expected) << "segment " << i << " under the pointer";
        const Vec3 labelForward = nearest->transform().rotation() * Vec3{0, 0, 1};
        // A label reads correctly when it faces the same way the camera looks, not towards it;
        // 0.99 allows about 8 degrees of tilt.
        EXPECT_GT(Vec3::Dot(labelForward, camForward), 0.99f) << "segment " << i << ": the label reads from the close camera";
        EXPECT_LT(Vec3::Distance(nearest->transform().position(), cam), Vec3::Distance(body->transform().position(), cam))
            << "segment " << i << ": the label is on the camera's side of the disc";
    }
}

TEST_F(LuckWheelTest, AWheelWithoutSegmentsRefusesToSpin) {
    // With an empty table SegmentIndex has no valid answer, so the turn click must be refused
    // before a routine starts.
    Build({});
    wheel->OnPlayerEntered();
    wheel->onTurnClick();
    Run(0.5f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Open);
    EXPECT_FALSE(wheel->turnWheelRoutine.running());
}

TEST_F(LuckWheelTest, TheZoneOpensTheWheelAfterItsTimedOpeningOncePerEntry) {
    Build({Reward{Type::SALE_DAY, 0, {}}});
    // The trigger callbacks are called directly, so no player has to be moved and no physics
    // contact is needed.
    zone->OnTriggerEnter(*playerCollider);
    Run(0.3f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed) << "standing counts double: half a second of its one";
    // Now 0.6 s after the entry, just past the half second that the opening takes.
    Run(0.3f);
    ASSERT_EQ(wheel->state(), LuckWheel::State::Open);
    EXPECT_FALSE(zone->gameObject().activeInHierarchy()) << "the mall-side zone goes with the mall visuals";

    wheel->OnCloseClick();
    Run(0.5f);
    ASSERT_EQ(wheel->state(), LuckWheel::State::Closed);
    EXPECT_TRUE(zone->gameObject().activeInHierarchy());
    // Longer than the opening takes, with the player's collider never having left: a reopening
    // needs an exit and a new entry.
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
    // The repeated call must leave the open visit as it is; isPrepared marks a visit in progress
    // and is cleared once the wheel has closed.
    wheel->OnPlayerEntered();
    EXPECT_EQ(wheel->state(), LuckWheel::State::Open);
    wheel->OnCloseClick();
    Run(0.5f);
    EXPECT_EQ(wheel->state(), LuckWheel::State::Closed);
    EXPECT_FALSE(wheel->isPrepared);
}

}  // namespace

// The close-up shows the wheel alone: a mall label is left out of the drawing while the wheel is open
// (the wheel's own labels stay), and comes back when it closes or when the wheel goes with its floor.
TEST_F(LuckWheelTest, TheMallsLabelsAreHiddenWhileTheWheelIsOpen) {
    Build({Reward{Type::MONEY, 500, {}}, Reward{Type::VIP_RUSH, 0, {}}});
    Camera* cam = minigames_test::MakeLabelCamera(world);
    minigames_test::MakeWorldLabel(world, "SiteLabel", *cam);
    // Being parented under the wheel is what makes this one of the wheel's own labels.
    minigames_test::MakeWorldLabel(world, "SegmentLabel", *cam, &wheel->transform());
    // Steps one frame first, so a change of the wheel's state has reached the labels before the
    // drawn ones are listed. The names are compared in order.
    auto drawn = [&] {
        Step();
        return minigames_test::DrawnWorldLabels(world);
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawn(), (Names{"SiteLabel", "SegmentLabel"}));
    wheel->OnPlayerEntered();
    ASSERT_NE(wheel->state(), LuckWheel::State::Closed);
    EXPECT_EQ(drawn(), (Names{"SegmentLabel"}));
    wheel->OnCloseClick();
    Run(1.f);
    ASSERT_EQ(wheel->state(), LuckWheel::State::Closed);
    EXPECT_EQ(drawn(), (Names{"SiteLabel", "SegmentLabel"}));

    wheel->OnPlayerEntered();
    EXPECT_EQ(drawn(), (Names{"SegmentLabel"}));
    // Destroyed without OnCloseClick, so the hiding must be undone by the wheel's removal as well.
    // Its child label goes with it, which leaves just the mall's.
    world.Destroy(&wheel->gameObject());  // its floor unloaded under the open close-up
    EXPECT_EQ(drawn(), (Names{"SiteLabel"}));
}
