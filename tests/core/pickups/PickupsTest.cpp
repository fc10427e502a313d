#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/boosts/BoostsFixture.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/MoneyBag.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Layers.h"

using namespace engine;

namespace {

// A 24 x 24 walkable floor with one venue whose box spans x 4..10, z -3..3; `blocked` covers the whole
// floor with something a pickup must not land on.
std::string FloorScene(bool blocked) {
    std::string blocker = blocked ? R"(,
        {"name": "Counter", "layer": "MoneyBagObstacle", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]})"
                                  : "";
    return R"({"objects": [{"name": "Mall", "id": "mall", "components": [
        {"type": "NavMeshSurface", "collectObjects": 2, "agentRadius": 0.4, "agentHeight": 1.8},
        {"type": "Mall", "_id": "m", "_navMeshSurface": "mall"}],
      "children": [
        {"name": "Ground", "layer": "NavMeshFloor", "components": [
          {"type": "NavMeshSourceShape", "center": [0, -0.05, 0], "size": [24, 0.1, 24]},
          {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [24, 1, 24]}]},
        {"name": "Venue", "position": [7, 0, 0], "components": [
          {"type": "TestShop", "id": "v"},
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 6]}]})" +
           blocker + "]}]}";
}

class PickupsTest : public boosts_test::BoostsTest {
protected:
    GameManager* LaunchOn(bool blocked) {
        resources.WriteScene("FloorA", FloorScene(blocked));
        Launch({{"MinMoneyBagInterval", "60"}});
        return gm;
    }
    std::vector<MoneyBag*> Bags() const { return world.FindObjectsOfType<MoneyBag>(); }
    std::vector<Collectible*> Collectibles() const {
        std::vector<Collectible*> out;
        for (Collectible* c : world.FindObjectsOfType<Collectible>())
            if (!dynamic_cast<MoneyBag*>(c)) out.push_back(c);
        return out;
    }
};

TEST(MoneyBagTest, SkinFollowsTheMultiplierAndRewardsRoundUpWithinTheIntRange) {
    struct Case {
        float multiplier;
        int skin;
        int rewardOf100;
    };
    // 1.1, 1.6, 1.7 and 2.2 are not exact in binary: their single-precision products with 100 round to the
    // whole number, where a double product lies just above it and would round up one coin more.
    const Case cases[] = {{1.f, 0, 100}, {1.5f, 0, 150}, {2.f, 1, 200}, {3.5f, 1, 350}, {4.f, 2, 400}, {5.f, 2, 500},
                          {1.01f, 0, 101}, {1.1f, 0, 110}, {1.6f, 1, 160}, {1.7f, 1, 170}, {2.2f, 1, 220}};
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyBag::GetMoneyBagIndex(c.multiplier), c.skin) << c.multiplier;
        EXPECT_EQ(GameManager::MultipliedBagReward(c.multiplier, 100), c.rewardOf100) << c.multiplier;
    }
    EXPECT_EQ(GameManager::MultipliedBagReward(1.1f, 130), 143);
    EXPECT_EQ(GameManager::MultipliedBagReward(5.f, 2'000'000'000), std::numeric_limits<int>::max());
}

// The bag's reward is the coefficient times the customers' earnings in single precision, cut to a whole
// number and at least 100.
TEST_F(PickupsTest, TheBagRewardTakesTheCoefficientInSinglePrecisionAndPaysAtLeast100) {
    LaunchOn(false);
    struct Case {
        const char* coefficient;
        int earnings;  // the customers' earnings so far, rising from case to case
        int reward;
    };
    const Case cases[] = {
        {"1.15", 0, 100},      // nothing earned yet
        {"0.7", 100, 100},     // 70, below the least reward
        {"1.15", 100, 115},    // a double product, 114.99..., would cut to 114
        {"1.3", 140, 182},     // 181 in double
        {"1.15", 300, 345},    // 344 in double
        {"0.7", 300, 210},     // 209 in double
        {"2", 2'000'000'000, std::numeric_limits<int>::max()},  // held at the int range, not wrapped
    };
    int earned = 0;
    for (const Case& c : cases) {
        if (c.earnings > earned) gm->EarnMoney(c.earnings - earned, EarningType::Customer, Vec3{}, 0.f);
        earned = c.earnings;
        remote->values["MoneyBagRewardCoefficient"] = c.coefficient;
        EXPECT_EQ(gm->CalculateMoneyBagReward(), c.reward) << c.coefficient << " x " << c.earnings;
    }
    gm->EarnMoney(500, EarningType::IdleShop, Vec3{}, 0.f);
    remote->values["MoneyBagRewardCoefficient"] = "1";
    EXPECT_EQ(gm->CalculateMoneyBagReward(), 2'000'000'000) << "only the customers' earnings count";
}

TEST_F(PickupsTest, ABagLandsOnFreeFloorNearThePointAndAVenueHoldsOneAtATime) {
    LaunchOn(false);
    floors_test::TestShop* venue = Venue();
    gm->SpawnMoneyBag(Vec3{7, 1, 0}, venue, nullptr, false);
    ASSERT_EQ(Bags().size(), 1u);
    EXPECT_TRUE(HasLine("Spawn bag"));
    EXPECT_TRUE(gm->HasMoneyBagOut(venue));
    gm->SpawnMoneyBag(Vec3{7, 1, 0}, venue, nullptr, true);
    EXPECT_EQ(Bags().size(), 1u) << "the venue has its bag out";
    gm->SpawnMoneyBag(Vec3{-5, 1, 0}, nullptr, nullptr, false);
    EXPECT_EQ(Bags().size(), 1u) << "within the minimum interval";
    Run(1.f);
    const Vec3 at = Bags()[0]->transform().position();
    EXPECT_NEAR((Vec3{at.x, 0, at.z} - Vec3{7, 0, 0}).magnitude(), 2.25f, 0.3f);
    EXPECT_GE(at.x, 4.f) << "inside the venue it was asked in";
    EXPECT_LE(at.x, 10.f);
}

// Pickups placed in one frame each get a spot of their own: the search counts the spots already given to
// pickups still hopping there, so they do not pile up on the first free one.
TEST_F(PickupsTest, BagsPlacedTogetherLandApart) {
    LaunchOn(false);
    gm->OnPurchaseAttempt("Bags", {{"Bags", "item-small-money-bag", 6}}, true);
    Run(1.5f);
    const std::vector<MoneyBag*> bags = Bags();
    ASSERT_EQ(bags.size(), 6u);
    for (size_t i = 0; i < bags.size(); ++i)
        for (size_t j = i + 1; j < bags.size(); ++j) {
            Vec3 d = bags[i]->transform().position() - bags[j]->transform().position();
            d.y = 0;
            EXPECT_GE(d.magnitude(), 1.2f) << "bags " << i << " and " << j;
        }
}

// A save owing more bought bags than the mall holds at once places a bounded number; the rest stay in the
// key across a save and a restart and come one by one as the placed ones are taken.
TEST_F(PickupsTest, BoughtBagsBeyondTheBoundWaitInTheSaveAndComeAsOthersAreTaken) {
    constexpr size_t owed = GameManager::MaxStoreBagsOut + 15;
    std::string stored;
    for (size_t i = 0; i < owed; ++i) stored += (i ? ";0:" : "0:") + std::to_string(1000 + i);
    LaunchOn(false);
    PlayerPrefs::SetString(StoreMoneyBags::Key, stored);
    Relaunch();  // with the templates in place, as the game scene has them
    Run(1.5f);
    EXPECT_EQ(Bags().size(), GameManager::MaxStoreBagsOut);
    EXPECT_EQ(PlayerPrefs::GetString(StoreMoneyBags::Key), stored);

    MoneyBag* first = Bags().front();
    const int reward = first->PredefinedRewardAmount();
    first->Collected.Invoke(*first);
    bagPrompt->Answer(1);
    Run(1.5f);
    EXPECT_EQ(gm->Cash(), reward);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut)) << "the next one came";
    EXPECT_EQ(gm->StoreBags().Count(), owed - 1);

    gm->SaveState();
    for (MoneyBag* bag : Bags()) Destroy(&bag->gameObject());
    Relaunch();
    Run(1.5f);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut));
    EXPECT_EQ(gm->StoreBags().Count(), owed - 1);
    const std::string kept = PlayerPrefs::GetString(StoreMoneyBags::Key);
    EXPECT_EQ(static_cast<size_t>(std::count(kept.begin(), kept.end(), ':')), owed - 1);

    // A grant while the mall is full waits too.
    gm->OnPurchaseAttempt("Bags", {{"Bags", "item-small-money-bag", 3}}, true);
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut));
    EXPECT_EQ(gm->StoreBags().Count(), owed + 2);
}

// A bought bag appears above the player and hops to its spot: it opens its prompt when the player walks to
// it, not the moment it appears over them (each bag taken brings the next one there).
TEST_F(PickupsTest, ABoughtBagAppearingOverThePlayerWaitsForANewEntry) {
    LaunchOn(false);
    player->setLayer(LayerMask::NameToLayer("Player"));
    player->transform().setPosition({-4, 0, -4});
    auto* body = player->AddComponent<CharacterController>();  // as the game's player has it
    body->setRadius(0.4f);
    body->setHeight(1.8f);
    body->setCenter({0, 0.9f, 0});
    gm->OnPurchaseAttempt("Bag", {{"Bag", "item-small-money-bag", 1}}, true);
    Run(1.5f);
    ASSERT_EQ(Bags().size(), 1u);
    EXPECT_TRUE(bagPrompt->shown.empty()) << "opened where it appeared";
    player->transform().setPosition(Bags()[0]->transform().position());
    Run(0.2f);
    ASSERT_EQ(bagPrompt->shown.size(), 1u) << "walking to it opens it";
    EXPECT_TRUE(bagPrompt->shown[0].freeClaim);
}

TEST_F(PickupsTest, AMallWithNoFreeSpotGivesUpAndPushesTheBagAway) {
    LaunchOn(true);
    config->CollectibleObjectSearchTryCount = 0;  // counts as 1
    gm->SpawnMoneyBag(Vec3{0, 1, 0}, nullptr, nullptr, true);
    Run(0.2f);
    EXPECT_TRUE(Bags().empty()) << "still searching";
    Run(1.f);
    ASSERT_EQ(Bags().size(), 1u);
    EXPECT_FALSE(LinesStartingWith("[PICKUPS] No free spot near").empty());
    EXPECT_FALSE(LinesStartingWith("[PICKUPS] CollectibleObjectSearchTryCount 0 counts as 1").empty());
}

TEST_F(PickupsTest, RefusedBagsRaiseTheMultiplierAndACollectedOneResetsIt) {
    LaunchOn(false);
    PlayerPrefs::SetInt("MB_Free_Claim", 1);
    const float expected[] = {1.5f, 2.f, 2.5f, 3.f, 3.5f, 4.f, 4.5f, 5.f, 5.f};
    for (float next : expected) {
        const float now = gm->MoneyBagMultiplier();
        gm->SpawnMoneyBag(Vec3{-5, 1, 0}, nullptr, nullptr, true);
        ASSERT_EQ(Bags().size(), 1u);
        MoneyBag* bag = Bags()[0];
        EXPECT_EQ(bag->PredefinedRewardAmount(), GameManager::MultipliedBagReward(now, 100));
        EXPECT_EQ(bag->SkinIndex(), MoneyBag::GetMoneyBagIndex(now));
        bag->Collected.Invoke(*bag);
        ASSERT_TRUE(bagPrompt->IsShowing());
        EXPECT_FALSE(bagPrompt->shown.back().freeClaim);
        bagPrompt->Answer(-1);
        EXPECT_FLOAT_EQ(gm->MoneyBagMultiplier(), next);
        Run(0.6f);  // despawned
        ASSERT_TRUE(Bags().empty());
    }
    gm->SpawnMoneyBag(Vec3{-5, 1, 0}, nullptr, nullptr, true);
    MoneyBag* bag = Bags()[0];
    bag->Collected.Invoke(*bag);
    bagPrompt->Answer(1);
    EXPECT_FLOAT_EQ(gm->MoneyBagMultiplier(), 1.f);
    EXPECT_EQ(analytics->Count("MoneyBagCollected_Rewarded"), 1);
    Run(0.1f);
    EXPECT_EQ(gm->Cash(), 500);
}

TEST_F(PickupsTest, ADismissedPromptLeavesTheBagToBeCollectedAgain) {
    LaunchOn(false);
    gm->SpawnMoneyBag(Vec3{-5, 1, 0}, nullptr, nullptr, true);
    MoneyBag* bag = Bags()[0];
    bag->Collected.Invoke(*bag);
    EXPECT_TRUE(bagPrompt->shown.back().freeClaim) << "the first bag is free";
    EXPECT_EQ(bagPrompt->shown.back().bagIndex, std::optional<int>(0));
    bagPrompt->Answer(0);
    EXPECT_FALSE(bag->collected());
    bag->Collected.Invoke(*bag);
    EXPECT_EQ(bagPrompt->shown.size(), 1u) << "a moment after the last prompt closed";
    Run(PromptQueue::Gap + 0.1f);
    EXPECT_EQ(bagPrompt->shown.size(), 2u) << "listened to again";
    bagPrompt->Answer(1);
    EXPECT_EQ(PlayerPrefs::GetInt("MB_Free_Claim", 0), 1);
    EXPECT_EQ(analytics->Count("MoneyBagCollected_Free"), 1);
}

// A bag picked up while a bonus prompt shows waits for it; a bag that goes before its turn opens nothing.
class BagUnderBonusTest : public PickupsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BagUnderBonusTest, ABagPickedUpUnderAnotherPromptWaitsItsTurn) {
    const bool bagGoes = GetParam();
    LaunchOn(false);
    gm->ActivateCustomerRush(0.5f);
    Run(0.6f);
    ASSERT_TRUE(bonusPrompt->IsShowing());
    gm->SpawnMoneyBag(Vec3{-5, 1, 0}, nullptr, nullptr, true);
    MoneyBag* bag = Bags()[0];
    bag->Collected.Invoke(*bag);
    EXPECT_TRUE(bagPrompt->shown.empty()) << "opened over the bonus prompt";
    if (bagGoes) Destroy(&bag->gameObject());
    Run(0.1f);
    bonusPrompt->Answer(-1);
    Run(PromptQueue::Gap - 0.1f);
    EXPECT_TRUE(bagPrompt->shown.empty()) << "opened straight after the bonus prompt";
    Run(0.2f);
    EXPECT_EQ(bagPrompt->shown.size(), bagGoes ? 0u : 1u);
    EXPECT_EQ(gm->MallPrompts().showing(), !bagGoes);
    if (!bagGoes) bagPrompt->Answer(1);
    EXPECT_EQ(analytics->Count("MoneyBagCollected_Free"), bagGoes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BagStaysOrGoes, BagUnderBonusTest, ::testing::Bool());

TEST_F(PickupsTest, AnExpiredCollectibleFreesItsVenue) {
    LaunchOn(false);
    config->_moneyBagTimer = 2;
    floors_test::TestShop* venue = Venue();
    gm->SpawnCollectible(CollectibleType::VIPDay, Vec3{7, 1, 0}, venue, nullptr, false);
    ASSERT_EQ(Collectibles().size(), 1u);
    EXPECT_TRUE(gm->HasCollectibleOut(venue));
    gm->SpawnCollectible(CollectibleType::CustomerRush, Vec3{7, 1, 0}, venue, nullptr, false);
    EXPECT_EQ(Collectibles().size(), 1u);
    Run(2.7f);
    EXPECT_TRUE(Collectibles().empty());
    EXPECT_FALSE(gm->HasCollectibleOut(venue));
    gm->SpawnCollectible(CollectibleType::CustomerRush, Vec3{7, 1, 0}, venue, nullptr, false);
    EXPECT_EQ(Collectibles().size(), 1u);
}

// The floor goes while its venue's bag lies there and its prompt is open; the answer still pays.
TEST_F(PickupsTest, PickupsGoingWithTheirFloorClearTheMarksAndALateAnswerStillPays) {
    LaunchOn(false);
    floors_test::TestShop* venue = Venue();
    const MallShop* venueKey = venue;
    gm->SpawnMoneyBag(Vec3{7, 1, 0}, venue, nullptr, false);
    gm->SpawnCollectible(CollectibleType::FillShelves, Vec3{-5, 1, 0}, venue, nullptr, true);
    MoneyBag* bag = Bags()[0];
    bag->Collected.Invoke(*bag);
    ASSERT_TRUE(bagPrompt->IsShowing());
    const int reward = bag->PredefinedRewardAmount();
    bool unloaded = false;
    gm->UnloadActiveFloor([&] { unloaded = true; });
    Run(0.5f);
    ASSERT_TRUE(unloaded);
    EXPECT_TRUE(Bags().empty());
    EXPECT_EQ(gm->MoneyBagsOut(), 0);
    EXPECT_FALSE(gm->HasMoneyBagOut(venueKey));
    EXPECT_FALSE(gm->HasCollectibleOut(venueKey));
    bagPrompt->Answer(1);
    Run(0.1f);
    EXPECT_EQ(gm->Cash(), reward);
}

TEST_F(PickupsTest, AcceptedCollectiblesStartTheirBoost) {
    LaunchOn(false);
    config->_vipDayDuration = 90;
    config->_customerRushDuration = 45;
    struct Case {
        CollectibleType type;
        const char* event;
    };
    const Case cases[] = {{CollectibleType::VIPDay, "VIPDayCollected_Free"},
                          {CollectibleType::CustomerRush, "CustomerRushCollected_Free"},
                          {CollectibleType::DoubleIncome, "DoubleIncomeCollected_Free"},
                          {CollectibleType::FillShelves, "FillShelvesCollected_Free"}};
    for (const Case& c : cases) {
        gm->SpawnCollectible(c.type, Vec3{-5, 1, 0}, nullptr, nullptr, true);
        std::vector<Collectible*> list = Collectibles();
        ASSERT_EQ(list.size(), 1u);
        list[0]->Collected.Invoke(*list[0]);
        EXPECT_EQ(bagPrompt->shown.back().placement, std::string(CollectibleTypeName(c.type)) + "_collectible_rewarded");
        EXPECT_FALSE(bagPrompt->shown.back().title.empty());
        bagPrompt->Answer(1);
        EXPECT_EQ(analytics->Count(c.event), 1);
        Run(0.6f);
        EXPECT_TRUE(Collectibles().empty());
    }
    EXPECT_TRUE(gm->IsVIPDayActive());
    EXPECT_TRUE(gm->IsCustomerRushActive());
    EXPECT_NEAR(gm->DoubleIncomeRemainingTime().TotalSeconds(), 90.0 - 1.2, 0.5) << "double income lasts a VIP day";
    EXPECT_EQ(Venue()->filled, 1);
    EXPECT_EQ(analytics->Count("VIPDayRejectedFree"), 0);
}

}  // namespace
