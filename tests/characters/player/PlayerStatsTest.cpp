/*
 * Checks how upgrade levels, remote base values and saved preferences turn into the player's
 * maximum speed, carrying capacity and stacking multiplier. Levels live in the controller's map:
 * setting one only changes the map, UpdateStats derives the statistics from it, and SaveState and
 * LoadState exchange it with the preferences. The manager's Upgrade raises a level and recomputes
 * in one call. Two parameterized suites feed the remote bases in through the fixture constructor,
 * because the player reads them when it is made ready.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PlayerTestSupport.h"
#include "platform/runtime/PlayerPrefs.h"

using namespace engine;
using namespace playertest;

namespace {
class PlayerStatsTest : public PlayerFixture {
protected:
    // The map is passed down the constructors because the services start in the base one. The
    // empty default lets plain tests build the fixture without arguments.
    explicit PlayerStatsTest(std::map<std::string, std::string> remote = {}) : PlayerFixture(std::move(remote)) {}
    // The index is the position in the list, at first 0 for Speed, 1 for Stacking and 2 for
    // StackingSpeed; it shifts when a test erases an entry. The pointer is borrowed from the
    // config.
    UpgradeConfig* Upgrade(int i) const { return config->_upgrades[static_cast<size_t>(i)].get(); }
};
}  // namespace

TEST_F(PlayerStatsTest, LevelsBecomeSpeedCapacityAndStackingSpeed) {
    struct Case {
        int speed, stacking, stackingSpeed;
        float maxSpeed;
        int capacity;
        float multiplier;
    };
    // Speed is 4 x (1 + bonus) and capacity is 5 x (1 + bonus) rounded down, while the multiplier
    // is 1 - bonus. Level 2 gives 4 x 1.5 = 6, 5 x 2 = 10 and 1 - 0.3 = 0.7. In the last row 7 and
    // 9 count as level 3 and -2 as level 0.
    const Case cases[] = {
        {0, 0, 0, 4, 5, 1},
        {1, 1, 1, 5, 7, 0.9f},      // floor(1.5 x 5) = 7
        {2, 2, 2, 6, 10, 0.7f},
        {3, 3, 3, 8, 15, 0.5f},
        {7, 9, -2, 8, 15, 1},       // levels past either end of the tables are clamped to them
    };
    Player p = MakePlayer();
    Steps(1);
    for (const Case& c : cases) {
        const float before = p.movement->MaxSpeed();
        p.controller->SetLevelForUpgrade(Upgrade(0), c.speed);
        p.controller->SetLevelForUpgrade(Upgrade(1), c.stacking);
        p.controller->SetLevelForUpgrade(Upgrade(2), c.stackingSpeed);
        EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), before) << "setting a level recomputes nothing";
        p.controller->UpdateStats();
        const std::string at = std::to_string(c.speed) + "/" + std::to_string(c.stacking);
        EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), c.maxSpeed) << at;
        EXPECT_EQ(p.inventory->Capacity(), c.capacity) << at;
        EXPECT_FLOAT_EQ(p.controller->StackingSpeedMultiplier(), c.multiplier) << at;
    }
}

TEST_F(PlayerStatsTest, AMissingUpgradeLeavesItsStatisticAsItWas) {
    Player p = MakePlayer();
    Steps(1);
    p.controller->SetLevelForUpgrade(Upgrade(0), 2);
    p.controller->SetLevelForUpgrade(Upgrade(1), 2);
    p.controller->SetLevelForUpgrade(Upgrade(2), 2);
    p.controller->UpdateStats();
    // The list loses its stacking upgrade and gains one of a type the player has no statistic for.
    config->_upgrades.erase(config->_upgrades.begin() + 1);
    // It goes to the end, so after the erase the list reads Speed, StackingSpeed, Hire and index 2
    // below is the new entry.
    config->_upgrades.push_back(MakeUpgrade("Hire", UpgradeType::HireEmployee, {0, 1}));
    p.controller->LoadState();
    // 3 is neither the base of 5 nor the 10 that level 2 gave, so any recomputation would show.
    p.inventory->SetCapacity(nullptr, 3);
    p.controller->UpdateStats();
    EXPECT_EQ(p.inventory->Capacity(), 3) << "no Stacking upgrade: capacity untouched";
    EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), 4) << "reloaded levels are 0 (nothing was saved)";
    EXPECT_EQ(p.controller->GetLevelForUpgrade(Upgrade(0)), 0);
    ASSERT_EQ(p.controller->UpgradeMap().size(), 3u);
    EXPECT_EQ(p.controller->UpgradeMap()[2].upgrade->Data().Id, "Hire") << "kept and saved like the others";
    // Without any list nothing changes.
    gm->_playerConfig.reset();
    p.movement->SetMaxSpeed(9);
    p.controller->UpdateStats();
    EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), 9);
}

TEST_F(PlayerStatsTest, LevelsAreSavedAndLoadedUnderTheInfoDeskKeys) {
    // Stored before the player is made, because levels are read when it starts. A key is the
    // storage key, an underscore and the upgrade's id.
    PlayerPrefs::SetInt("InfoDesk_Speed", 2);
    PlayerPrefs::SetInt("InfoDesk_StackingSpeed", 1);
    Player p = MakePlayer();
    Steps(1);
    EXPECT_EQ(p.controller->StorageKey(), "InfoDesk");
    EXPECT_EQ(p.controller->GetLevelForUpgrade(Upgrade(0)), 2) << "loaded at start";
    EXPECT_EQ(p.controller->GetLevelForUpgrade(Upgrade(1)), 0) << "missing key reads 0";
    EXPECT_EQ(p.controller->GetLevelForUpgrade(Upgrade(2)), 1);
    p.controller->SetLevelForUpgrade(Upgrade(1), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("InfoDesk_Stacking")) << "setting a level does not save";
    p.controller->SaveState();
    // The fallback of -1 tells a key that was not written from one saved as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("InfoDesk_Speed", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("InfoDesk_Stacking", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("InfoDesk_StackingSpeed", -1), 1);
    // A later load (the manager's initialization) replaces the map with what is stored.
    p.controller->SetLevelForUpgrade(Upgrade(0), 0);
    p.controller->LoadState();
    EXPECT_EQ(p.controller->GetLevelForUpgrade(Upgrade(0)), 2);
    // A player made again (a restart) reads the same levels.
    world.Destroy(p.root);
    Steps(1);
    Player again = MakePlayer();
    Steps(1);
    EXPECT_EQ(again.controller->GetLevelForUpgrade(Upgrade(1)), 3);
}

TEST_F(PlayerStatsTest, CarryingStaysOnUntilTheLastItemLeaves) {
    Player p = MakePlayer();
    Steps(1);
    // The events are raised by hand, without real items. The number is the count in the stack
    // after the change, and it alone decides: 1 keeps the carrying pose and 0 ends it.
    p.stack->ItemAdded.Invoke(nullptr, 1);
    p.stack->ItemAdded.Invoke(nullptr, 2);
    EXPECT_TRUE(p.animator->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(p.animator->GetFloat("CarryWeight"), 1);
    p.stack->ItemRemoved.Invoke(nullptr, 1);
    EXPECT_TRUE(p.animator->GetBool("Carrying")) << "one item left";
    EXPECT_FLOAT_EQ(p.animator->GetFloat("CarryWeight"), 1);
    p.stack->ItemRemoved.Invoke(nullptr, 0);
    EXPECT_FALSE(p.animator->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(p.animator->GetFloat("CarryWeight"), 0);
}

TEST_F(PlayerStatsTest, TheManagerAnswersTheUpgradeContractForThePlayer) {
    // Added before the player exists, so its level map includes the consumable from the start.
    config->_upgrades.push_back(MakeUpgrade("Boost", UpgradeType::HireEmployee, {0, 30}, 3, true));
    Player p = MakePlayer();
    Steps(1);
    EXPECT_EQ(gm->GetUpgrades().size(), 4u);
    EXPECT_EQ(gm->GetUpgrade(UpgradeType::Stacking), Upgrade(1));
    EXPECT_EQ(gm->GetUpgrade(UpgradeType::IdleShopCapacity), nullptr);
    EXPECT_EQ(gm->GetName(), "Player");
    EXPECT_EQ(gm->GetObject(), p.root);
    // Five calls against a maximum of 3: the last two must change nothing. The speed is then 4 x
    // (1 + 1) = 8.
    for (int i = 0; i < 5; ++i) gm->Upgrade(UpgradeType::Speed);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::Speed), 3) << "stops at MaxLevel";
    EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), 8) << "stats recomputed after each upgrade";
    gm->Upgrade(UpgradeType::HireEmployee);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::HireEmployee), 0) << "a consumable is not raised";
    gm->Upgrade(UpgradeType::IdleShopGeneration);  // none of that type: nothing happens
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::IdleShopGeneration), 0);
    // With the player gone the contract answers without it.
    world.Destroy(p.root);
    Steps(1);
    gm->Upgrade(UpgradeType::Stacking);
    EXPECT_EQ(gm->GetUpgradeLevel(UpgradeType::Stacking), 0);
}

namespace {
// One set of remote values with the bases the player should end up with.
struct BaseCase {
    std::map<std::string, std::string> remote;
    float speed;
    int stacking;
    const char* warnedKey;  // null: no warning
};

class PlayerBaseValuesTest : public PlayerStatsTest, public ::testing::WithParamInterface<BaseCase> {
protected:
    // GetParam is static and is set before the test object is built, so it can be read here, ahead
    // of the fixture's own construction.
    PlayerBaseValuesTest() : PlayerStatsTest(GetParam().remote) {}
};
}  // namespace

TEST_P(PlayerBaseValuesTest, RemoteBasesFallBackToTheDefaultsWhenUnusable) {
    const BaseCase& c = GetParam();
    Player p = MakePlayer();
    Steps(1);
    EXPECT_FLOAT_EQ(p.controller->BaseSpeed(), c.speed);
    EXPECT_EQ(p.controller->BaseStacking(), c.stacking);
    // The speed level stays 0, so the maximum speed equals the base, while stacking level 1
    // multiplies capacity by 1.5: a base of 8 gives 12 and the default 5 gives 7.
    p.controller->SetLevelForUpgrade(Upgrade(1), 1);
    p.controller->UpdateStats();
    EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), c.speed);
    EXPECT_EQ(p.inventory->Capacity(), static_cast<int>(1.5f * c.stacking));
    const auto warnings = LinesStartingWith("[PLAYER]");
    if (c.warnedKey) {
        ASSERT_EQ(warnings.size(), 1u);
        // The rows give the key with its quotes, so the warning must name exactly that key and not
        // a longer one containing it.
        EXPECT_NE(warnings[0].find(c.warnedKey), std::string::npos) << warnings[0];
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

// Zero is a valid base and is taken without a warning. Negative, NaN and infinite values fall back
// to 4 and 5, and only the unusable key is warned about.
INSTANTIATE_TEST_SUITE_P(
    Remote, PlayerBaseValuesTest,
    ::testing::Values(BaseCase{{}, 4, 5, nullptr}, BaseCase{{{"PlayerBaseSpeed", "6"}, {"PlayerBaseCapacity", "8"}}, 6, 8, nullptr},
                      BaseCase{{{"PlayerBaseSpeed", "0"}, {"PlayerBaseCapacity", "0"}}, 0, 0, nullptr},
                      BaseCase{{{"PlayerBaseSpeed", "-3"}}, 4, 5, "\"PlayerBaseSpeed\""},
                      BaseCase{{{"PlayerBaseSpeed", "nan"}}, 4, 5, "\"PlayerBaseSpeed\""},
                      BaseCase{{{"PlayerBaseSpeed", "inf"}}, 4, 5, "\"PlayerBaseSpeed\""},
                      BaseCase{{{"PlayerBaseCapacity", "-1"}}, 4, 5, "\"PlayerBaseCapacity\""}));

// A remote base past what the capacity can hold, alone or times the stacking bonus, stops at the int
// maximum: the player can still pick things up (a wrapped capacity is negative and takes nothing).
namespace {
// The base stays text, as remote values are, and capacity is the expected result after the level's
// bonus.
struct HugeBaseCase {
    const char* base;
    int stackingLevel;
    int capacity;
};

class PlayerHugeBaseTest : public PlayerStatsTest, public ::testing::WithParamInterface<HugeBaseCase> {
protected:
    PlayerHugeBaseTest() : PlayerStatsTest({{"PlayerBaseCapacity", GetParam().base}}) {}
};
}  // namespace

TEST_P(PlayerHugeBaseTest, CapacitySaturates) {
    const HugeBaseCase& c = GetParam();
    Player p = MakePlayer();
    Steps(1);
    p.controller->SetLevelForUpgrade(Upgrade(1), c.stackingLevel);
    p.controller->UpdateStats();
    EXPECT_EQ(p.inventory->Capacity(), c.capacity);
    EXPECT_GT(p.inventory->AvailableSpace(), 0);
}

// Level 3 triples the base: 1100000000 x 3 = 3300000000 is past the int maximum of 2147483647 and
// is held there, while 700000000 x 3 = 2100000000 still fits. Both unsaturated results are exact
// even in float, so rounding cannot blur the comparison.
INSTANTIATE_TEST_SUITE_P(Remote, PlayerHugeBaseTest,
                         ::testing::Values(HugeBaseCase{"2147483647", 0, std::numeric_limits<int>::max()},
                                           HugeBaseCase{"1100000000", 3, std::numeric_limits<int>::max()},
                                           HugeBaseCase{"1100000000", 0, 1100000000},
                                           HugeBaseCase{"700000000", 3, 2100000000}));
