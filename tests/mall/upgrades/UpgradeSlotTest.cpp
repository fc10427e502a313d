// The shipped player popup's slots: what they show for an owner's level and the remote coefficients,
// what a cash click buys and charges, and that a refused raise charges and reports nothing.
#include "tests/mall/upgrades/UpgradeFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// Puts owners, levels and remote values behind the upgrade popup and checks what its slots show,
// buy and report. A test calls StartWithPlayer first, then makes the popup, gives it an owner and
// works on the slot of one upgrade type, since the popup reuses its slots for whichever owner it
// shows. The table below feeds the text checks; the other tests click or answer advertisements
// themselves. Results are read from the owner's level, the player's cash, the analytics events and
// UpgradeTally, so a half-done purchase shows up as a mismatch between them.
struct SlotCase {
    const char* name;
    std::vector<int> prices;
    // Goes into the owner as it is, so it may lie above the maximum level of 3.
    int level;
    // Remote values as text. An empty map leaves the defaults, which the rows show as a price
    // factor of 1 and a discount of 0.2.
    std::map<std::string, std::string> remote;
    // "MAX" here also makes the test expect the slot's max marker to be active.
    const char* cash;
    const char* ad;
    // Follows the cash price and not the advertisement price: a free cash price hides the offer,
    // while a discount of 0 on a price of 100 still shows it.
    bool adShown;
};

// The fixture is already a gtest test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SlotTexts : public UpgradeTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTexts, ShowPricesForTheLevel) {
    const SlotCase& c = GetParam();
    StartWithPlayer(c.remote);
    UpgradePopup* popup = MakePopup();
    // The maximum level is fixed at 3 whatever the length of the price table, which lets a row
    // have fewer prices than levels.
    auto speed = MakeUpgrade("Speed", UpgradeType::Speed, c.prices, {0, 0.1f, 0.2f, 0.3f}, 3);
    TestOwner* owner = MakeOwner({speed, MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 1}, {0, 1}),
                                  MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 1}, {0, 1})});
    // Written straight into the owner's map and not through a raise, so no limit is applied on the
    // way in. It has to be there before showClass fills the texts.
    owner->levels[UpgradeType::Speed] = c.level;
    popup->showClass(*owner);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    EXPECT_EQ(CashText(slot), c.cash);
    EXPECT_EQ(AdText(slot), c.ad);
    EXPECT_EQ(AdShown(slot), c.adShown);
    EXPECT_EQ(slot._maxParent->activeSelf(), std::string(c.cash) == "MAX");
}

// The price of the next level is the entry at level + 1. For "Coefficient" that is 100 * 1.5 =
// 150, and the advertisement price is taken from the scaled value: 150 * 0.2 = 30. Both steps
// truncate: 20 * 1.15 gives 23, then 23 * 0.2 = 4.6 gives 4. "ShortTable" is at level 1 of 3 but
// has no entry 2, so it reads as MAX instead of reading past the table.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, SlotTexts,
    ::testing::Values(
        SlotCase{"Coefficient", {0, 100, 250, 400}, 0, {{"GeneralUpgradePriceCoefficient", "1.5"}}, "150", "30", true},
        // Remote factors with no exact binary form: prices in single precision.
        SlotCase{"InexactCoefficient", {0, 20, 400, 900}, 0, {{"GeneralUpgradePriceCoefficient", "1.15"}}, "23", "4", true},
        SlotCase{"InexactCoefficientOnAThousand", {0, 1000}, 0, {{"GeneralUpgradePriceCoefficient", "1.55"}}, "1550", "310", true},
        SlotCase{"InexactDiscount", {0, 20, 400, 900}, 0, {{"UpgradeRewardedDiscountCoefficient", "0.7"}}, "20", "14", true},
        SlotCase{"HalfDiscount", {0, 100, 250, 400}, 0, {{"UpgradeRewardedDiscountCoefficient", "0.5"}}, "100", "50", true},
        SlotCase{"DiscountOfOneIsDefault", {0, 100, 250, 400}, 0, {{"UpgradeRewardedDiscountCoefficient", "1"}}, "100", "20", true},
        SlotCase{"ZeroDiscountIsFree", {0, 100, 250, 400}, 0, {{"UpgradeRewardedDiscountCoefficient", "0"}}, "100", "免费", true},
        SlotCase{"ZeroPrice", {0, 0, 250, 400}, 0, {}, "免费", "免费", false},
        SlotCase{"NegativePrice", {0, -50, 250, 400}, 0, {}, "免费", "免费", false},
        SlotCase{"NegativeCoefficient", {0, 100, 250, 400}, 0, {{"GeneralUpgradePriceCoefficient", "-3"}}, "免费", "免费", false},
        SlotCase{"AtMax", {0, 100, 250, 400}, 3, {}, "MAX", "MAX", true},
        SlotCase{"AboveMax", {0, 100, 250, 400}, 9, {}, "MAX", "MAX", true},
        SlotCase{"ShortTable", {0, 100}, 1, {}, "MAX", "MAX", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, BonusAndLevelTexts) {
    StartWithPlayer();
    UpgradePopup* popup = MakePopup();
    auto speed = MakeUpgrade("Speed", UpgradeType::Speed, {0, 100, 250, 400}, {0, 0.1f, 0.2f, 0.25f}, 3);
    // The kind flags choose the format of the bonus text, so they are set before showClass writes
    // it.
    speed->_data.Percentage = true;
    auto stacking = MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 10, 20}, {0, 30, 60});
    stacking->_data.Consumable = true;
    TestOwner* owner = MakeOwner({speed, stacking, MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 1}, {0, 1})});
    // Level 2 shows the bonus of the next level, entry 3, which is 0.25 and reads as 25%.
    owner->levels[UpgradeType::Speed] = 2;
    popup->showClass(*owner);
    UpgradeSlot& s = *popup->GetSlotByType(UpgradeType::Speed);
    EXPECT_EQ(s._upgradeBonusText->text, "25%");
    // The shown level counts from one, so a stored 2 reads as 3.
    EXPECT_EQ(s._levelText->text, "关卡 3");
    EXPECT_EQ(popup->GetSlotByType(UpgradeType::Stacking)->_upgradeBonusText->text, "30 sec");
}

TEST_F(UpgradeTest, CashClickBuysOneLevelAndChargesThePrice) {
    // These upgrades belong to the player, so the game manager itself is the owner whose level and
    // cash change.
    StartWithPlayer({}, {MakeUpgrade("Speed", UpgradeType::Speed, {0, 150, 400}, {0, 0.15f, 0.3f}),
                         MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 200}, {0, 0.2f}),
                         MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 300}, {0, 0.2f})});
    UpgradePopup* popup = MakePopup();
    // OpenPlayerUpgradeUI opens the popup the manager holds, so the popup must be handed over
    // before that call.
    gm->_playerUpgradePopup.reset(&popup->gameObject());
    SetCash(1000);
    gm->OpenPlayerUpgradeUI();
    ASSERT_TRUE(popup->Open());
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    int bought = 0;
    // Starts at -1 because 0 is the expected value: a handler that never ran can't pass for one
    // that saw an empty log.
    int loggedBefore = -1;
    int cashThen = -1;
    // Raised once the level is raised and paid for, before the purchase is logged.
    slot.UpgradeBought.Add([&] {
        ++bought;
        loggedBefore = Bought("Player_Speed_Bought");
        cashThen = gm->Cash();
    });
    ClickCash(slot);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::Speed), 1);
    EXPECT_EQ(gm->Cash(), 850);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(loggedBefore, 0);
    EXPECT_EQ(cashThen, 850);
    // The slot moves on to the next price without being reopened: level 1 now reads entry 2.
    EXPECT_EQ(CashText(slot), "400");
    EXPECT_EQ(Bought("Player_Speed_Bought"), 1);
    // The event carries the level reached by the purchase, 1, and not the level it started from.
    EXPECT_EQ(*analytics->events.back().Parameters->Find("level"), "1");
    EXPECT_EQ(UpgradeTally::Get().bought(), 1);

    // Short of the next price: the button is not interactable and a click that still arrives buys nothing.
    SetCash(399);
    // The price is 400, so 399 is one short. Time has to pass for the button to follow the new
    // cash before it is read.
    Run(0.05f);
    EXPECT_FALSE(slot._upgradeButton->interactable);
    ClickCash(slot);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::Speed), 1);
    EXPECT_EQ(gm->Cash(), 399);
}

// A player level stored below zero reads as 0 with a warning, so the row offers its first level (it does
// not stand locked for good) and one purchase makes it level 1. The purchase's "time" is the stored
// session time saturated: 3e9 seconds is past the int range.
TEST_F(UpgradeTest, ANegativeStoredPlayerLevelIsBoughtFromZero) {
    // Both preferences are stored before StartWithPlayer, because the level is read, and its
    // warning logged, during the start.
    PlayerPrefs::SetInt("InfoDesk_Speed", -5);
    PlayerPrefs::SetFloat("pelk-sdk-session-time", 3e9f);
    StartWithPlayer({}, {MakeUpgrade("Speed", UpgradeType::Speed, {0, 150, 400}, {0, 0.15f, 0.3f}),
                         MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 200}, {0, 0.2f}),
                         MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 300}, {0, 0.2f})});
    EXPECT_EQ(LinesStartingWith("[PLAYER] InfoDesk_Speed: stored level -5 is below zero, using 0").size(), 1u);
    UpgradePopup* popup = MakePopup();
    gm->_playerUpgradePopup.reset(&popup->gameObject());
    SetCash(1000);
    gm->OpenPlayerUpgradeUI();
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    EXPECT_EQ(CashText(slot), "150");
    ClickCash(slot);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::Speed), 1);
    EXPECT_EQ(gm->Cash(), 850);
    ASSERT_EQ(Bought("Player_Speed_Bought"), 1);
    EXPECT_EQ(*analytics->events.back().Parameters->Find("time"), "2147483647");
    gm->SaveState();
    // The default of -9 tells a key that is missing from a level that was saved, and the 1 shows
    // that the negative value has been overwritten.
    EXPECT_EQ(PlayerPrefs::GetInt("InfoDesk_Speed", -9), 1);
}

// Tries four purchases, cash and advertisement for each of two refusing owners. Cash is plentiful
// and the prices are 100, so the refusal is the only thing that can stop them.
TEST_F(UpgradeTest, RefusedRaiseChargesAndReportsNothing) {
    // The upgrade is named Rush but has the type Speed: the type picks the slot, while the name
    // goes into the event, which is why the check below looks for Player_Rush_Bought.
    auto rush = MakeUpgrade("Rush", UpgradeType::Speed, {0, 100}, {0, 30});
    rush->_data.Consumable = true;  // the player's owner refuses consumables
    StartWithPlayer({}, {rush, MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                         MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})});
    UpgradePopup* popup = MakePopup();
    SetCash(1000);
    popup->showClass(*gm);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    int bought = 0;
    slot.UpgradeBought.Add([&] { ++bought; });
    ClickCash(slot);
    // Called directly, so neither the button's state nor an advertisement stands between the test
    // and the refusal.
    slot.BuyWithAd();

    // A box that declines every raise, through both purchases.
    TestOwner* box = MakeOwner({MakeUpgrade("Speed", UpgradeType::Speed, {0, 100}, {0, 1}),
                                MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                                MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})});
    box->refuse = true;
    popup->showClass(*box);
    ClickCash(slot);
    slot.BuyWithAd();

    EXPECT_EQ(gm->Cash(), 1000);
    EXPECT_EQ(bought, 0);
    // Counts can't cancel each other out, so a sum of 0 means that none of the four events was
    // logged.
    EXPECT_EQ(Bought("Player_Rush_Bought") + Bought("Player_Rush_Bought_Ad") + Bought("Box_Speed_Bought") +
                  Bought("Box_Speed_Bought_Ad"),
              0);
    EXPECT_EQ(UpgradeTally::Get().bought(), 0);
}

TEST_F(UpgradeTest, OneClickOneLevelAcrossOwners) {
    StartWithPlayer();
    UpgradePopup* popup = MakePopup();
    // Builds new upgrades on each call, so the two owners share no upgrade object and a level
    // can't leak from one to the other that way.
    auto table = [] {
        return std::vector{MakeUpgrade("Speed", UpgradeType::Speed, {0, 100, 200, 300}, {0, 1, 2, 3}),
                           MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                           MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})};
    };
    TestOwner* a = MakeOwner(table(), "A");
    TestOwner* b = MakeOwner(table(), "B");
    SetCash(10000);
    // Opened for each owner twice: the click must not have gathered a handler per opening.
    popup->showClass(*a);
    popup->showClass(*b);
    popup->showClass(*a);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    ClickCash(slot);
    // The click goes to the owner shown last. A handler left over from an earlier opening would
    // raise A twice or raise B as well.
    EXPECT_EQ(a->levels[UpgradeType::Speed], 1);
    EXPECT_EQ(b->levels[UpgradeType::Speed], 0);
    popup->showClass(*b);
    ClickCash(slot);
    EXPECT_EQ(a->levels[UpgradeType::Speed], 1);
    EXPECT_EQ(b->levels[UpgradeType::Speed], 1);
    // Two purchases at 100 each, one per owner; a doubled click would charge more.
    EXPECT_EQ(gm->Cash(), 10000 - 200);
    EXPECT_EQ(Bought("A_Speed_Bought"), 1);
    EXPECT_EQ(Bought("B_Speed_Bought"), 1);
}

TEST_F(UpgradeTest, OwnerDestroyedWhileOpenBuysNothing) {
    StartWithPlayer();
    UpgradePopup* popup = MakePopup();
    TestOwner* owner = MakeRowsOwner();
    SetCash(1000);
    popup->showClass(*owner);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    Destroy(&owner->gameObject());
    // Time is run on so that the owner is gone before the clicks. The slot belongs to the popup
    // and stays valid.
    Run(0.05f);
    ClickCash(slot);
    slot.BuyWithAd();
    EXPECT_EQ(gm->Cash(), 1000);
    // The popup must report no owner here and not hand out a pointer to the destroyed one.
    EXPECT_EQ(popup->Owner(), nullptr);
}

TEST_F(UpgradeTest, RewardedPurchaseUsesTheCategoryPlacementAndPaysOnSuccessOnly) {
    StartWithPlayer();
    UpgradePopup* popup = MakePopup();
    // The category of the upgrade decides the placement asked for: IdleShop leads to
    // upgrade_income_rewarded.
    TestOwner* owner = MakeOwner({MakeUpgrade("Speed", UpgradeType::Speed, {0, 100, 200}, {0, 1, 2}, -1, UpgradeCategory::IdleShop),
                                  MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                                  MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})});
    SetCash(1000);
    popup->showClass(*owner);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    Run(0.05f);  // the button hears that an advertisement is ready
    slot._upgradeRewardedButton->Press();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].first, "upgrade_income_rewarded");
    // The fake service keeps each request as a placement and its callback; calling the callback
    // plays the end of the advertisement, here without a reward.
    ads->rewarded[0].second(false);
    EXPECT_EQ(owner->levels[UpgradeType::Speed], 0);
    Run(0.05f);  // a finished request makes the button ask again
    slot._upgradeRewardedButton->Press();
    ASSERT_EQ(ads->rewarded.size(), 2u);
    // One entry per raise: the length shows how often the event fired and the value how many
    // purchases were logged by then.
    std::vector<int> loggedAtRaise;
    slot.UpgradeBought.Add([&] { loggedAtRaise.push_back(Bought("Box_Speed_Bought_Ad")); });
    ads->rewarded[1].second(true);
    ads->rewarded[1].second(true);  // a second report of the same advertisement buys nothing more
    EXPECT_EQ(owner->levels[UpgradeType::Speed], 1);
    // The advertisement lowers the price but doesn't remove it: 100 * 0.2 = 20 is still paid in
    // cash.
    EXPECT_EQ(gm->Cash(), 1000 - 20);
    EXPECT_EQ(Bought("Box_Speed_Bought_Ad"), 1);
    EXPECT_EQ(loggedAtRaise, std::vector<int>{0}) << "raised once, before the purchase is logged";
}

// The advertisement button waits for its advertisement: with none ready it takes no press, however much
// cash there is, and becomes pressable once the ads service has one.
TEST_F(UpgradeTest, TheAdButtonWaitsForAnAdvertisement) {
    StartWithPlayer();
    ads->rewardedAvailable = false;
    UpgradePopup* popup = MakePopup();
    TestOwner* owner = MakeRowsOwner();
    SetCash(1000);
    popup->showClass(*owner);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    Run(0.5f);
    EXPECT_FALSE(slot._upgradeRewardedButton->interactable);
    // The cash button doesn't depend on the ads service, which shows that the slot itself is live.
    EXPECT_TRUE(slot._upgradeButton->interactable);
    ads->rewardedAvailable = true;
    // Only the service's flag has changed, so the button needs time to ask again.
    Run(1.2f);
    EXPECT_TRUE(slot._upgradeRewardedButton->interactable);
}

// With "InterstitialForUpgrade" the button waits for an interstitial; the forced interstitial buys whatever
// its result and moves the interstitial timer to the after-rewarded quiet period.
TEST_F(UpgradeTest, AnInterstitialPurchaseWaitsForAnInterstitialAndBuysWhateverItsResult) {
    StartWithPlayer({{"InterstitialForUpgrade", "true"}});
    ads->interstitialAvailable = false;
    UpgradePopup* popup = MakePopup();
    TestOwner* owner = MakeRowsOwner({0, 100, 200});
    SetCash(1000);
    popup->showClass(*owner);
    UpgradeSlot& slot = *popup->GetSlotByType(UpgradeType::Speed);
    Run(0.5f);
    EXPECT_FALSE(slot._upgradeRewardedButton->interactable) << "a rewarded video being ready is not enough";
    ads->interstitialAvailable = true;
    Run(1.2f);
    ASSERT_TRUE(slot._upgradeRewardedButton->interactable);
    slot._upgradeRewardedButton->Press();
    EXPECT_EQ(adPacing->asked, std::vector<std::string>{"upgrade_interstitial forced"});
    // The pacing fake holds the answer until the test gives it, so nothing has been decided at
    // this point.
    ASSERT_TRUE(adPacing->interstitialAnswer);
    // A failed interstitial still buys, unlike a failed rewarded video, and at the same discounted
    // price of 20.
    adPacing->interstitialAnswer(false);
    EXPECT_EQ(owner->levels[UpgradeType::Speed], 1);
    EXPECT_EQ(gm->Cash(), 1000 - 20);
    EXPECT_EQ(adPacing->purchaseResets, 1);
    // The whole purchase went through the interstitial; no rewarded video was requested beside it.
    EXPECT_TRUE(ads->rewarded.empty());
}

}  // namespace
