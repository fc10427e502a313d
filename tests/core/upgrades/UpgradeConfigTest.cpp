// Upgrade data assets: the bonus lookup and the player's upgrade list.
#include <gtest/gtest.h>

#include "core/upgrades/PlayerConfig.h"
#include "core/upgrades/UpgradeConfig.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

// Builds a config in memory by writing its data directly, without going through the JSON loader.
// The three trailing flags stay false, as the tests using this helper look at bonuses and types
// alone.
std::shared_ptr<UpgradeConfig> MakeUpgrade(const std::string& id, UpgradeType type, std::vector<float> bonuses) {
    auto u = std::make_shared<UpgradeConfig>();
    u->_data = UpgradeData(id, static_cast<int>(bonuses.size()) - 1, {}, std::move(bonuses), type, false, false, false);
    return u;
}

TEST(UpgradeConfigTest, GetBonusClampsTheLevelToTheTable) {
    auto u = MakeUpgrade("speed", UpgradeType::Speed, {0.f, 0.25f, 0.5f});
    // Levels outside 0 to 2 take the nearest end of the table: -3 answers like level 0 with 0,
    // while 3 and 1000 answer like level 2 with 0.5.
    const std::vector<std::pair<int, float>> cases = {{-3, 0.f}, {0, 0.f}, {1, 0.25f}, {2, 0.5f}, {3, 0.5f}, {1000, 0.5f}};
    for (auto [level, bonus] : cases) EXPECT_FLOAT_EQ(u->GetBonus(level), bonus) << level;
}

TEST(UpgradeConfigTest, AnEmptyBonusTableAnswersZeroWithAWarning) {
    // Must exist before the lookups so that it catches their warning.
    LogCapture log;
    auto u = MakeUpgrade("empty", UpgradeType::Stacking, {});
    // With no entries there is no nearest level to clamp to, so every level tried, whether
    // negative, zero or positive, answers 0.
    for (int level : {-1, 0, 2}) EXPECT_EQ(u->GetBonus(level), 0.f);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front().level, LogLevel::Warning);
    EXPECT_TRUE(log.containsSubstring("empty"));
}

TEST(UpgradeConfigTest, LoadsFromAuthoredTextWithTypeNames) {
    std::string error;
    auto u = AssetFromJsonText<UpgradeConfig>(
        R"({"_data": {"Id": "stack", "MaxLevel": 2, "Prices": [0, 100, 250], "BonusAmounts": [0, 0.5, 1],
            "Type": "Stacking", "Percentage": true}, "_category": "IdleShop"})",
        "test", error);
    ASSERT_TRUE(u) << error;
    EXPECT_EQ(u->Data().Id, "stack");
    EXPECT_EQ(u->Data().Type, UpgradeType::Stacking);
    EXPECT_EQ(u->Data().Prices, (std::vector<int>{0, 100, 250}));
    EXPECT_TRUE(u->Data().Percentage);
    // The text leaves this flag out, so a missing field reads as false and is not an error.
    EXPECT_FALSE(u->Data().Consumable);
    EXPECT_EQ(u->Category(), UpgradeCategory::IdleShop);
    EXPECT_FLOAT_EQ(u->GetBonus(1), 0.5f);

    // An unknown type name fails the whole load instead of falling back to a default type, and the
    // error quotes the name.
    auto bad = AssetFromJsonText<UpgradeConfig>(R"({"_data": {"Type": "Flying"}})", "test", error);
    EXPECT_FALSE(bad);
    EXPECT_NE(error.find("Flying"), std::string::npos) << error;
}

TEST(PlayerConfigTest, GetUpgradeConfigByTypeAnswersTheFirstOfThatType) {
    PlayerConfig config;
    auto first = MakeUpgrade("speed-a", UpgradeType::Speed, {0.f});
    auto second = MakeUpgrade("speed-b", UpgradeType::Speed, {0.f});
    auto stacking = MakeUpgrade("stack", UpgradeType::Stacking, {0.f});
    // The null entry at the front must be skipped, not dereferenced. Speed matches at the third
    // place, ahead of its duplicate, and a type with no entry gives null.
    config._upgrades = {nullptr, stacking, first, second};
    EXPECT_EQ(config.GetUpgradeConfigByType(UpgradeType::Speed), first.get());
    EXPECT_EQ(config.GetUpgradeConfigByType(UpgradeType::Stacking), stacking.get());
    EXPECT_EQ(config.GetUpgradeConfigByType(UpgradeType::StackingSpeed), nullptr);
}

}  // namespace
