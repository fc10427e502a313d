#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/boosts/BoostsFixture.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/MoneyBag.h"
#include "platform/runtime/DateTime.h"

using namespace engine;

namespace {

using boosts_test::BoostsTest;

TEST_F(BoostsTest, RushRunsItsCourseWithBannerVenueEffectsAndAFreeFirstBonus) {
    Launch();
    floors_test::TestShop* venue = Venue();
    ASSERT_NE(venue, nullptr);
    gm->ActivateCustomerRush(60.f);
    EXPECT_TRUE(gm->IsCustomerRushActive());
    EXPECT_TRUE(hud->rushShown);
    EXPECT_TRUE(hud->rushFocus) << "focus while CustomerRush_Free_Claim is absent";
    EXPECT_TRUE(hud->rushActive);
    EXPECT_TRUE(venue->rushParticles);
    EXPECT_NEAR(gm->CustomerRushRemainingTime().TotalSeconds(), 60.0, 0.1);
    EXPECT_TRUE(HasLine("Customer Rush for: 60 seconds"));

    int finished = 0;
    Connection c = gm->CustomerRushFinished.Add([&] { ++finished; });
    Run(60.1f);
    EXPECT_FALSE(gm->IsCustomerRushActive());
    EXPECT_FALSE(hud->rushActive);
    EXPECT_FALSE(venue->rushParticles);
    EXPECT_TRUE(HasLine("Customer Rush ended"));
    ASSERT_EQ(bonusPrompt->shown.size(), 1u);
    EXPECT_EQ(bonusPrompt->shown[0].amount, 100) << "no customer earnings still offer 100";
    EXPECT_EQ(bonusPrompt->shown[0].placement, "rush_income_rewarded");
    EXPECT_TRUE(bonusPrompt->shown[0].freeClaim);
    EXPECT_EQ(finished, 0) << "finished only after the answer";

    bonusPrompt->Answer(1);
    Run(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gm->Cash(), 100);
    EXPECT_EQ(analytics->Count("CustomerRushBonusCollected"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("CustomerRush_Reward_Free_Claim"));
    EXPECT_TRUE(PlayerPrefs::HasKey("CustomerRush_Free_Claim"));

    // The second rush's bonus needs an ad; a refusal pays nothing but still finishes.
    gm->ActivateCustomerRush(5.f);
    EXPECT_FALSE(hud->rushFocus || !hud->rushShown) << "no focus once the claim key is there";
    Run(5.1f);
    ASSERT_EQ(bonusPrompt->shown.size(), 2u);
    EXPECT_FALSE(bonusPrompt->shown[1].freeClaim);
    bonusPrompt->Answer(-1);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(gm->Cash(), 100);
    EXPECT_EQ(analytics->Count("CustomerRushBonusRejected"), 1);
}

TEST_F(BoostsTest, VipDayMakesVenuesVipAndRestartingDropsTheOldEnd) {
    Launch();
    floors_test::TestShop* venue = Venue();
    gm->ActivateVIPDay(30.f);
    EXPECT_TRUE(venue->vipDay);
    EXPECT_TRUE(gm->IsVIPDayActive());
    EXPECT_TRUE(hud->vipShown && hud->vipActive);
    Run(20.f);
    gm->ActivateVIPDay(30.f);  // restarts: the first end never comes
    Run(15.f);
    EXPECT_TRUE(gm->IsVIPDayActive()) << "the restart runs its own 30 s";
    EXPECT_TRUE(bonusPrompt->shown.empty());
    Run(15.2f);
    EXPECT_FALSE(gm->IsVIPDayActive());
    EXPECT_EQ(CountLines("VIP Day ended"), 1);
    ASSERT_EQ(bonusPrompt->shown.size(), 1u);
    EXPECT_EQ(bonusPrompt->shown[0].placement, "vip_income_rewarded");
    EXPECT_TRUE(HasLine("[TUTORIAL] VipDay freeClaim: True"));
}

// The rush and the VIP day share one prompt: an ending while the other's bonus is open waits its turn.
TEST_F(BoostsTest, ASecondBonusWaitsForTheOpenOneInsteadOfDismissingIt) {
    Launch();
    int rushDone = 0, vipDone = 0;
    Connection a = gm->CustomerRushFinished.Add([&] { ++rushDone; });
    Connection b = gm->VipDayFinished.Add([&] { ++vipDone; });
    gm->ActivateCustomerRush(10.f);
    gm->ActivateVIPDay(12.f);
    Run(12.2f);
    ASSERT_EQ(bonusPrompt->shown.size(), 1u) << "the VIP bonus must not replace the open rush bonus";
    EXPECT_EQ(analytics->Count("CustomerRushBonusRejected"), 0);
    bonusPrompt->Answer(1);
    Run(PromptQueue::Gap - 0.1f);
    EXPECT_EQ(bonusPrompt->shown.size(), 1u) << "the next prompt waits a moment after the first has closed";
    Run(0.2f);
    ASSERT_EQ(bonusPrompt->shown.size(), 2u);
    EXPECT_EQ(bonusPrompt->shown[1].placement, "vip_income_rewarded");
    bonusPrompt->Answer(1);
    EXPECT_EQ(rushDone, 1);
    EXPECT_EQ(vipDone, 1);
    EXPECT_EQ(analytics->Count("CustomerRushBonusCollected"), 1);
    EXPECT_EQ(analytics->Count("VIPDayBonusCollected"), 1);
    EXPECT_EQ(gm->Cash(), 200);
}

// Without a bonus prompt to show, the boost ends all the same and no answer is reported for an offer
// nobody saw.
TEST_F(BoostsTest, ABonusWithNoPromptToShowIsNeitherCollectedNorRejected) {
    Launch();
    gm->_bonusEventMoneyPopup.reset();
    int vipDone = 0;
    Connection c = gm->VipDayFinished.Add([&] { ++vipDone; });
    gm->ActivateVIPDay(0.5f);
    Run(1.f);
    EXPECT_EQ(vipDone, 1);
    EXPECT_EQ(analytics->Count("VIPDayBonusRejected"), 0);
    EXPECT_EQ(analytics->Count("VIPDayBonusCollected"), 0);
    EXPECT_TRUE(HasLine("[BOOSTS] No bonus prompt to offer 100 (vip_income_rewarded)"));
}

// The manager going while a bonus prompt is open and another waits: the late answer pays nobody and the
// waiting one never opens.
TEST_F(BoostsTest, AnAnswerAfterTheManagerWentPaysNothing) {
    Launch();
    gm->ActivateCustomerRush(0.5f);
    gm->ActivateVIPDay(0.6f);
    Run(0.8f);
    ASSERT_EQ(bonusPrompt->shown.size(), 1u);
    Destroy(&gm->gameObject());
    Step();
    bonusPrompt->Answer(1);
    Run(PromptQueue::Gap + 0.2f);
    EXPECT_EQ(bonusPrompt->shown.size(), 1u);
    EXPECT_EQ(analytics->Count("CustomerRushBonusCollected"), 0);
}

TEST_F(BoostsTest, BannerClickSpendsATicketOrAsksForAnAd) {
    Launch();
    config->_customerRushDuration = 60;
    CurrentGame::setRushTicket(2);
    gm->OnCustomerRushClick();
    EXPECT_EQ(CurrentGame::rushTicket(), 1);
    EXPECT_TRUE(gm->IsCustomerRushActive());
    EXPECT_TRUE(ads->asked.empty());

    config->_vipDayDuration = 60;
    gm->OnVIPDayClick();
    ASSERT_EQ(ads->asked, std::vector<std::string>{"vip_rewarded"});
    EXPECT_FALSE(gm->IsVIPDayActive());
    ads->pending(false);
    EXPECT_FALSE(gm->IsVIPDayActive()) << "a refused ad starts nothing";
    gm->OnVIPDayClick();
    ads->pending(true);
    EXPECT_TRUE(gm->IsVIPDayActive());
    EXPECT_EQ(analytics->Count("MainUI_VIPDay_Activated"), 1);
}

TEST_F(BoostsTest, DoubleIncomeBoughtWhileRunningAddsToWhatIsLeftAcrossARestart) {
    Launch();
    gm->ActivateDoubleIncome(30.f * 60.f);
    EXPECT_TRUE(hud->doubleIncomeShown);
    EXPECT_TRUE(HasLine("Double Income Bonus for: 1800 seconds"));
    Run(60.f);
    gm->ActivateDoubleIncome(10.f * 60.f);
    // 29 min left + 10 min.
    EXPECT_NEAR(gm->DoubleIncomeRemainingTime().TotalSeconds(), 39 * 60.0, 1.0);
    DateTime stored;
    ASSERT_TRUE(DateTime::TryParseBinaryText(PlayerPrefs::GetString(GameManager::DoubleIncomeExpirationKey), stored));
    EXPECT_NEAR((stored - DateTime::Now()).TotalSeconds(), 39 * 60.0, 1.0);

    // Closed 10 min in, reopened 5 min later: it runs on for the 25 min left of the 40.
    Run(9.f * 60.f);
    Relaunch();
    clock->Advance(TimeSpan::FromMinutes(5));
    Relaunch();
    EXPECT_TRUE(gm->IsDoubleIncomeActive());
    EXPECT_NEAR(gm->DoubleIncomeRemainingTime().TotalSeconds(), 25 * 60.0, 2.0);
    Run(24.f * 60.f);
    EXPECT_TRUE(gm->IsDoubleIncomeActive()) << "the added time is not lost";
    Run(61.f);
    EXPECT_FALSE(gm->IsDoubleIncomeActive());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameManager::DoubleIncomeExpirationKey));
    EXPECT_FALSE(hud->doubleIncomeShown);
}

TEST_F(BoostsTest, FreeEventSetsExactlyOneFlagAndABoostStartClearsIt) {
    Launch({{"FreeEventThreshold", "5"}});
    gm->ResetFreeEventTimer();
    Run(5.2f);
    EXPECT_TRUE(HasLine("FREE EVENT!"));
    EXPECT_NE(gm->IsCustomerRushFree(), gm->IsVIPDayFree());
    gm->ActivateCustomerRush(1.f);
    EXPECT_FALSE(gm->IsCustomerRushFree() || gm->IsVIPDayFree());
}

// While the free event's flag is set the banner reads "免费": its press starts that boost without a ticket
// or an advertisement, and clears the flags.
TEST_F(BoostsTest, APressDuringTheFreeEventStartsItsBoostForNothing) {
    Launch({{"FreeEventThreshold", "5"}});
    config->_customerRushDuration = 60;
    config->_vipDayDuration = 60;
    CurrentGame::setRushTicket(1);
    CurrentGame::setVipDayTicket(1);
    gm->ResetFreeEventTimer();
    Run(5.2f);
    const bool rush = gm->IsCustomerRushFree();
    ASSERT_NE(rush, gm->IsVIPDayFree());
    if (rush) gm->OnCustomerRushClick();
    else gm->OnVIPDayClick();
    EXPECT_TRUE(rush ? gm->IsCustomerRushActive() : gm->IsVIPDayActive());
    EXPECT_EQ(CurrentGame::rushTicket(), 1);
    EXPECT_EQ(CurrentGame::vipDayTicket(), 1);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_FALSE(gm->IsCustomerRushFree() || gm->IsVIPDayFree());
}

// A ticket count stored below zero is damage: it starts at 0, with a warning naming its key, and a press
// of its banner asks for an advertisement instead of spending from it.
TEST_F(BoostsTest, ANegativeStoredTicketCountStartsAtZero) {
    PlayerPrefs::SetInt("rushTicket", -3);
    PlayerPrefs::SetInt("vipDayTicket", -1);
    Launch();
    config->_customerRushDuration = 60;
    EXPECT_EQ(CurrentGame::rushTicket(), 0);
    EXPECT_EQ(CurrentGame::vipDayTicket(), 0);
    EXPECT_TRUE(HasLine("[BOOSTS] Stored rushTicket -3 is below zero; starting from 0"));
    EXPECT_TRUE(HasLine("[BOOSTS] Stored vipDayTicket -1 is below zero; starting from 0"));
    gm->OnCustomerRushClick();
    EXPECT_EQ(ads->asked, std::vector<std::string>{"rush_rewarded"});
    EXPECT_FALSE(gm->IsCustomerRushActive());
    EXPECT_EQ(CurrentGame::rushTicket(), 0);
    gm->OnPurchaseAttempt("Rush", {{"Rush", "item-customer-rush", 2}}, true);
    EXPECT_EQ(CurrentGame::rushTicket(), 2) << "a grant counts from 0";
    Relaunch();
    EXPECT_TRUE(LinesStartingWith("[BOOSTS] Stored").size() == 2u) << "warned once, at the first launch";
}

// Entries of the bought-bags key that cannot be read are dropped and struck from the key, so a later launch
// reads it cleanly; the readable ones keep their order.
TEST_F(BoostsTest, UnreadableBoughtBagEntriesAreStruckOnce) {
    PlayerPrefs::SetString(StoreMoneyBags::Key, "0:900;junk;0:-5;;0:1000");
    Launch();
    EXPECT_TRUE(HasLine("[STORE] 3 stored money bag entries cannot be read; dropped"));
    EXPECT_EQ(PlayerPrefs::GetString(StoreMoneyBags::Key), "0:900;0:1000");
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), 2);
    for (MoneyBag* bag : world.FindObjectsOfType<MoneyBag>()) Destroy(&bag->gameObject());
    Relaunch();
    EXPECT_EQ(CountLines("[STORE] 3 stored money bag entries cannot be read; dropped"), 1);
    EXPECT_EQ(PlayerPrefs::GetString(StoreMoneyBags::Key), "0:900;0:1000");

    PlayerPrefs::SetString(StoreMoneyBags::Key, "x:1");  // nothing readable: the key goes
    Relaunch();
    EXPECT_FALSE(PlayerPrefs::HasKey(StoreMoneyBags::Key));
}

struct GrantCase {
    const char* id;
    int amount;
    int rushTickets;
    int vipTickets;
    int bags;
    int cash;
    bool doubleIncome;
};

TEST_F(BoostsTest, StoreGrantsByItemId) {
    const GrantCase cases[] = {
        {"item-customer-rush", -1, 0, 0, 0, 0, false},  // a broken catalogue amount counts as 0
        {"item-customer-rush", 0, 0, 0, 0, 0, false},
        {"item-customer-rush", 3, 3, 0, 0, 0, false},
        {"item-vip-rush", 3, 0, 3, 0, 0, false},
        {"item-cash", -1, 0, 0, 0, 0, false},
        {"item-cash", 3, 0, 0, 0, 3, false},
        {"item-small-money-bag", -1, 0, 0, 1, 0, false},
        {"item-small-money-bag", 0, 0, 0, 1, 0, false},
        {"item-big-money-bag", 3, 0, 0, 3, 0, false},
        {"item-unknown", 3, 0, 0, 0, 0, false},
        {"", 3, 0, 0, 0, 0, false},
        {"item-double-income", 3, 0, 0, 0, 0, true},  // last: it runs on past the cases after it
    };
    Launch();
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " x " + std::to_string(c.amount));
        CurrentGame::setRushTicket(0);
        CurrentGame::setVipDayTicket(0);
        const int cashBefore = gm->Cash();
        const int bagsBefore = gm->MoneyBagsOut();
        gm->OnPurchaseAttempt("Offer", {{"Item", c.id, c.amount}}, true);
        Run(1.2f);  // cash lands after 1 s; the bag search gives up within its rings
        EXPECT_EQ(CurrentGame::rushTicket(), c.rushTickets);
        EXPECT_EQ(CurrentGame::vipDayTicket(), c.vipTickets);
        EXPECT_EQ(gm->MoneyBagsOut() - bagsBefore, c.bags);
        EXPECT_EQ(gm->Cash() - cashBefore, c.cash);
        EXPECT_EQ(gm->IsDoubleIncomeActive(), c.doubleIncome);
        if (c.doubleIncome) {
            EXPECT_NEAR(gm->DoubleIncomeRemainingTime().TotalSeconds(), 180.0 - 1.2, 0.5);
        }
    }
    EXPECT_TRUE(HasLine("Offer Purchased"));
    EXPECT_TRUE(HasLine("Item Added To Inventory"));
}

TEST_F(BoostsTest, FailedAttemptGrantsNothingAndNoAdsHidesTheButton) {
    Launch();
    gm->OnPurchaseAttempt("Pack", {{"Rush", "item-customer-rush", 3}}, false);
    EXPECT_EQ(CurrentGame::rushTicket(), 0);
    EXPECT_FALSE(HasLine("Pack Purchased"));
    gm->OnPurchaseAttempt("No Ads", {{"No Ads", "item-no-ads", 1}}, true);
    EXPECT_FALSE(hud->noAdsShown);
}

TEST_F(BoostsTest, StoreBagsCarryAPresetRewardAndAFreeClaim) {
    Launch();
    gm->OnPurchaseAttempt("Bag", {{"Bag", "item-big-money-bag", 1}}, true);
    Run(1.f);
    ASSERT_EQ(gm->MoneyBagsOut(), 1);
    std::vector<MoneyBag*> bags = world.FindObjectsOfType<MoneyBag>();
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_TRUE(bags[0]->HasPredefinedReward());
    EXPECT_TRUE(bags[0]->ForceFreeClaim());
    EXPECT_GE(bags[0]->PredefinedRewardAmount(), 18000);
    EXPECT_LE(bags[0]->PredefinedRewardAmount(), 21999);
}

// Every bag of a large offer is owed: ten are out at a time, the rest wait in the saved list, and a bag
// collected makes room for the next.
TEST_F(BoostsTest, ALargeBagOfferKeepsEveryBag) {
    Launch();
    gm->OnPurchaseAttempt("Sack", {{"Bags", "item-small-money-bag", 60}}, true);
    Run(1.f);
    EXPECT_EQ(gm->StoreBags().Count(), 60u);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut));
    const std::string owed = PlayerPrefs::GetString(StoreMoneyBags::Key);
    EXPECT_EQ(std::count(owed.begin(), owed.end(), ';'), 59) << owed;

    MoneyBag* first = world.FindObjectsOfType<MoneyBag>().front();
    first->Collected.Invoke(*first);
    bagPrompt->Answer(1);
    Run(1.f);
    EXPECT_EQ(gm->StoreBags().Count(), 59u);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut)) << "the next owed bag is placed";
}

// A count no offer could mean (a broken remote catalogue) is bounded by what a save can list, and said.
TEST_F(BoostsTest, ABagCountInTheBillionsIsBoundedWithAWarning) {
    Launch();
    gm->OnPurchaseAttempt("Broken", {{"Bags", "item-big-money-bag", std::numeric_limits<int>::max()}}, true);
    Run(1.f);
    EXPECT_EQ(gm->StoreBags().Count(), 100000u);
    EXPECT_EQ(gm->MoneyBagsOut(), static_cast<int>(GameManager::MaxStoreBagsOut));
    EXPECT_TRUE(HasLine("[STORE] Broken: Bags (item-big-money-bag) asks for 2147483647 bags, more than a save can "
                        "list; keeping 100000"));
}

// Bought bags are owed until collected: a restart or a floor round places them again, with their rewards.
TEST_F(BoostsTest, BoughtBagsComeBackAfterARestartAndAFloorRoundUntilCollected) {
    Launch();
    gm->OnPurchaseAttempt("Bags", {{"Bags", "item-small-money-bag", 2}}, true);
    Run(1.f);
    ASSERT_EQ(gm->MoneyBagsOut(), 2);
    const std::string owed = PlayerPrefs::GetString(StoreMoneyBags::Key);
    ASSERT_FALSE(owed.empty());
    auto rewards = [&] {
        std::multiset<int> out;
        for (MoneyBag* bag : world.FindObjectsOfType<MoneyBag>()) out.insert(bag->PredefinedRewardAmount());
        return out;
    };
    const std::multiset<int> bought = rewards();

    // A restart: the world and its bags are gone, the save is not.
    for (MoneyBag* bag : world.FindObjectsOfType<MoneyBag>()) Destroy(&bag->gameObject());
    Relaunch();
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), 2);
    EXPECT_EQ(rewards(), bought);
    EXPECT_EQ(PlayerPrefs::GetString(StoreMoneyBags::Key), owed);

    // A floor round: the bags go with floor 0 and come back with it.
    ASSERT_TRUE(gm->SwitchFloor(1, 0, nullptr));
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), 0);
    ASSERT_TRUE(gm->SwitchFloor(0, 0, nullptr));
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), 2);
    EXPECT_EQ(rewards(), bought);

    // Collected, a bag is owed no more.
    MoneyBag* first = world.FindObjectsOfType<MoneyBag>().front();
    const int reward = first->PredefinedRewardAmount();
    const int cash = gm->Cash();
    first->Collected.Invoke(*first);
    bagPrompt->Answer(1);
    Run(1.f);
    EXPECT_EQ(gm->Cash() - cash, reward);
    EXPECT_EQ(gm->StoreBags().Count(), 1u);
    for (MoneyBag* bag : world.FindObjectsOfType<MoneyBag>()) Destroy(&bag->gameObject());
    Relaunch();
    Run(1.f);
    EXPECT_EQ(gm->MoneyBagsOut(), 1);
}

// A grant past the int range is applied as far as it goes, with a warning naming the offer and item.
TEST_F(BoostsTest, AGrantThatOverflowsIsSaturatedAndNamed) {
    Launch();
    CurrentGame::setRushTicket(std::numeric_limits<int>::max() - 1);
    gm->OnPurchaseAttempt("Huge Pack", {{"Rush", "item-customer-rush", 5}, {"Cash", "item-cash", 7},
                                         {"Long", "item-double-income", std::numeric_limits<int>::max()}},
                          true);
    EXPECT_EQ(CurrentGame::rushTicket(), std::numeric_limits<int>::max());
    EXPECT_TRUE(HasLine("[STORE] Huge Pack: Rush (item-customer-rush) overflows at 2147483651; kept at the top"));
    EXPECT_TRUE(gm->IsDoubleIncomeActive());
    EXPECT_GT(gm->DoubleIncomeRemainingTime().TotalDays(), 365.0);
    Run(1.5f);
    EXPECT_EQ(gm->Cash(), 7) << "the rest of the offer is granted on";
    gm->OnPurchaseAttempt("Odd", {{"Thing", "item-unknown", 1}}, true);
    EXPECT_TRUE(HasLine("[STORE] Odd: Thing (item-unknown) is not an item this game grants"));
}

// The cash of a grant lands a second after the purchase; a quit in between must keep it, once.
TEST_F(BoostsTest, AQuitHalfASecondAfterACashGrantKeepsTheCashOnce) {
    Launch();
    gm->OnPurchaseAttempt("Cash", {{"Cash", "item-cash", 500}}, true);
    Run(0.5f);
    EXPECT_EQ(gm->Cash(), 0);
    Relaunch();
    EXPECT_EQ(gm->Cash(), 500);
    Run(2.f);
    gm->SaveState();
    EXPECT_EQ(CurrentGame::money(), 500);

    // Landed before the save: counted once.
    gm->OnPurchaseAttempt("Cash", {{"Cash", "item-cash", 500}}, true);
    Run(1.5f);
    gm->SaveState();
    EXPECT_EQ(CurrentGame::money(), 1000);
}

}  // namespace
