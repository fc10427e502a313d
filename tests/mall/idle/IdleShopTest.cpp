// An idle box in a game: saved and loaded across a wall-clock gap, a clock set back, broken stored values,
// collecting into the wallet, its upgrades, and its label.
#include "core/gamemanager/GameManager.h"
#include "mall/idle/IdleShop.h"
#include "mall/idle/IdleShopIndicator.h"
#include "mall/idle/IdleTally.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/mall/upgrades/UpgradeFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

// Drives an IdleShop inside a running test world and checks what it stores, holds, pays and shows.
// MakeBox wires up a box, and because saved values are keyed by the id, a second box with the same
// id takes over what the first one saved. Moving the clock between SaveState and the next load
// stands for time with the game closed, while Run stands for time in play. Enter and Exit call the
// zone's trigger handlers with the player's collider, so a visit needs no walking.
class IdleTest : public UpgradeTest {
protected:
    void SetUp() override { StartWithPlayer(); }

    // The object stays inactive while its config, zone and label are attached and is switched on
    // last, so activation does not meet a half-wired box.
    IdleShop* MakeBox(const std::string& id = "Lobby", int cap = 300, int rate = 2) {
        auto config = std::make_shared<IdleShopConfig>();
        config->_id = id;
        config->_maxCash = cap;
        config->_generationRate = rate;
        // The last list holds the multipliers by level: level 0 keeps the base, level 1 turns a
        // cap of 300 into 450.
        config->_upgrades = {MakeUpgrade("Capacity", UpgradeType::IdleShopCapacity, {0, 200, 500}, {1, 1.5f, 2}),
                             MakeUpgrade("Generation", UpgradeType::IdleShopGeneration, {0, 250, 600}, {1, 1.5f, 2})};
        GameObject* g = world.CreateObject(id);
        g->SetActive(false);
        IdleShop* box = g->AddComponent<IdleShop>();
        box->_id = id;
        box->_config = config;
        GameObject* zoneObject = world.CreateObject("Zone", &g->transform());
        zoneObject->AddComponent<BoxCollider>()->setIsTrigger(true);
        box->_interactionZone.reset(zoneObject->AddComponent<UpgradeArea>());
        GameObject* labelObject = world.CreateObject("Label", &g->transform());
        IdleShopIndicator* label = labelObject->AddComponent<IdleShopIndicator>();
        GameObject* amount = world.CreateObject("Amount", &labelObject->transform());
        label->_text.reset(amount->AddComponent<Text>());
        GameObject* caption = world.CreateObject("Caption", &labelObject->transform());
        label->_earningsText.reset(caption->AddComponent<Text>());
        label->_indicatorParent.reset(&labelObject->transform());
        box->_indicator.reset(label);
        g->SetActive(true);
        return box;
    }
    void Enter(IdleShop& box) { box._interactionZone->OnTriggerEnter(*playerCollider); }
    void Exit(IdleShop& box) { box._interactionZone->OnTriggerExit(*playerCollider); }
};

TEST_F(IdleTest, FillsWhileClosedFromTheSavedDate) {
    // At a rate of 2 per second, 100 s give 200, 1000 s would give 2000 but stop at the cap of
    // 300, and -100 s take 200 from an empty box.
    struct Case { float seconds; float expected; } cases[] = {{100, 200}, {1000, 300}, {-100, -200}};
    for (const Case& c : cases) {
        // Wipes the previous case's amount and date, which are stored under the same id.
        PlayerPrefs::DeleteAll();
        IdleShop* box = MakeBox();
        box->_accumulated = 0;
        box->SaveState();
        Destroy(&box->gameObject());
        clock->Advance(TimeSpan::FromSeconds(c.seconds));  // negative: the clock set back
        IdleShop* again = MakeBox();
        again->LoadState();
        EXPECT_FLOAT_EQ(again->_accumulated, c.expected) << c.seconds << " s";
        Enter(*again);  // a box at or below zero pays nothing
        Destroy(&again->gameObject());
        Run(0.02f);
    }
    EXPECT_TRUE(HasLine("Candy shop started with: 200 dollars."));
    // Checked once for all three cases; the boxes here go through LoadState but not Setup.
    EXPECT_EQ(gm->Cash(), 0);
}

// A box drained below zero (a clock set back, a phone that boots at 1970, a damaged stored amount) pays
// nothing on the player's visit but is emptied by it, so it fills again from about zero.
TEST_F(IdleTest, AVisitEmptiesADrainedBoxAndItFillsAgain) {
    // One hour back costs 3600 × 2 = 7200; the 1970 clock is about 1.77e9 s back, which drains
    // about 3.54e9.
    struct Case { const char* what; float gold; double clockBack; float drained; } cases[] = {
        {"saved at 12:00, launched at 11:00", 0, 3600, -7200},
        {"a clock at 1970", 50, (DateTime(2026, 3, 1) - DateTime(1970, 1, 1)).TotalSeconds(), -3.5e9f},
        {"a stored -3.4e38", -3.4e38f, 0, -3.4e38f},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        IdleShop* box = MakeBox();
        box->_accumulated = c.gold;
        box->SaveState();
        Destroy(&box->gameObject());
        clock->Advance(TimeSpan::FromSeconds(-c.clockBack));
        IdleShop* again = MakeBox();
        again->Setup();
        // The bound is negative, so 0.99 moves it towards zero: for -7200 it is -7128, and the
        // loaded amount must lie below that.
        EXPECT_LT(again->_accumulated, c.drained * 0.99f) << c.what;
        EXPECT_LE(again->Amount(), 0) << c.what;
        const int cash = gm->Cash();
        Enter(*again);
        EXPECT_EQ(gm->Cash(), cash) << c.what;
        // Taking out the ceiling leaves a fraction between -1 and 0, hence the tolerance of 1.
        EXPECT_NEAR(again->_accumulated, 0, 1.f) << c.what << ": emptied by the visit";
        EXPECT_EQ(analytics->Count("Idle_Lobby_Collected"), 0) << c.what;
        Run(1.f);
        EXPECT_NEAR(again->_accumulated, 2.5f, 1.f) << c.what << ": filling again";
        Exit(*again);
        Destroy(&again->gameObject());
        Run(0.02f);
        // Undoes the setback so that the next case starts from the normal date.
        clock->Advance(TimeSpan::FromSeconds(c.clockBack));
    }
}

TEST_F(IdleTest, BrokenStoredValuesLoadSafely) {
    PlayerPrefs::SetFloat("Idle_Lobby_Gold", std::nanf(""));
    PlayerPrefs::SetString("Idle_Lobby_SaveDate", "yesterday");
    IdleShop* box = MakeBox();
    box->LoadState();
    EXPECT_FLOAT_EQ(box->_accumulated, 0);  // no filling from an unreadable date
    // Only the amount is repaired; the date is still unreadable, so 40 loads with no fill added.
    PlayerPrefs::SetFloat("Idle_Lobby_Gold", 40);
    box->LoadState();
    EXPECT_FLOAT_EQ(box->_accumulated, 40);
}

TEST_F(IdleTest, CollectingPaysTheCeilingIntoTheWallet) {
    IdleShop* box = MakeBox();
    box->Setup();
    // The ceiling of 10.2 is 11, so 11 is paid and the box is left owing 0.8.
    box->_accumulated = 10.2f;
    Enter(*box);
    EXPECT_EQ(gm->Cash(), 11);
    EXPECT_NEAR(box->_accumulated, -0.8f, 1e-4f);
    EXPECT_EQ(analytics->Count("Idle_Lobby_Collected"), 1);
    EXPECT_EQ(*analytics->events.back().Parameters->Find("amount"), "11");
    EXPECT_EQ(IdleTally::Get().collected(), 11);
    Exit(*box);
    Enter(*box);  // empty now: nothing paid, nothing logged
    EXPECT_EQ(gm->Cash(), 11);
    EXPECT_EQ(analytics->Count("Idle_Lobby_Collected"), 1);

    box->Setup();  // set up again: still one collection per entry
    // Set directly, so the next entry adds exactly 5 to the 11 already in the wallet.
    box->_accumulated = 5;
    Exit(*box);
    Enter(*box);
    EXPECT_EQ(gm->Cash(), 16);
}

TEST_F(IdleTest, UpgradesMultiplyCapAndRateAndStopAtMax) {
    IdleShop* box = MakeBox();
    box->Setup();
    EXPECT_EQ(box->MaxCash(), 300);
    box->Upgrade(UpgradeType::IdleShopCapacity);
    box->Upgrade(UpgradeType::IdleShopGeneration);
    EXPECT_EQ(box->MaxCash(), 450);
    EXPECT_FLOAT_EQ(box->GenerationRate(), 3);
    // Capacity is already at level 1 and the table ends at level 2, so the first call raises it
    // and the other four change nothing.
    for (int i = 0; i < 5; ++i) box->Upgrade(UpgradeType::IdleShopCapacity);
    EXPECT_EQ(box->GetUpgradeLevel(UpgradeType::IdleShopCapacity), 2);
    box->Upgrade(UpgradeType::Speed);  // not the box's
    box->SaveState();
    // The default of -1 tells a key that was not written from a stored level 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Idle_Lobby_Capacity", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Idle_Lobby_Generation", -1), 1);
}

TEST_F(IdleTest, FillsInPlayAndTheLabelShowsFull) {
    IdleShop* box = MakeBox();
    box->Setup();
    // Filling in play follows the cap, not the rate: 300 over 120 s is 2.5 per second, which the
    // label rounds up to 3.
    Run(1.f);
    EXPECT_NEAR(box->_accumulated, 2.5f, 0.05f);
    EXPECT_EQ(box->_indicator->_earningsText->text, "赚得:");
    EXPECT_EQ(box->_indicator->_text->text, "3/300");
    // 121 s in all would give 302.5, so the box stops at 300 and the label drops its "/300" part.
    Run(120.f, 0.1f);
    EXPECT_EQ(box->_indicator->_earningsText->text, "满了");
    EXPECT_EQ(box->_indicator->_text->text, "300");
    EXPECT_TRUE(box->_indicator->isAnimating);
}

}  // namespace
