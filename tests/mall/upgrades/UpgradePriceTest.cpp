// The price rules as a table: the next level's base, the scale, the discount and the bonus text, with
// the authored and remote values that used to pay the player or read past the table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mall/upgrades/UpgradePrice.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
const float kNaN = std::nanf("");
const float kInf = std::numeric_limits<float>::infinity();

struct PriceCase {
    const char* name;
    std::vector<int> prices;
    int maxLevel;
    int level;
    float factor;
    bool atMax;
    int price;  // Scaled(next base, factor) when not at max
};

class PriceTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTable, NextLevelPrice) {
    const PriceCase& c = GetParam();
    UpgradeData data("U", c.maxLevel, c.prices, {}, UpgradeType::Speed, false, false, false);
    EXPECT_EQ(upgrade_price::AtMax(data, c.level), c.atMax) << c.name;
    const auto base = upgrade_price::NextBase(data, c.level);
    ASSERT_EQ(base.has_value(), !c.atMax) << c.name;
    if (base) {
        EXPECT_EQ(upgrade_price::Scaled(*base, c.factor), c.price) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, PriceTable,
    ::testing::Values(PriceCase{"coefficient 1.5 truncates", {0, 100, 250}, 2, 0, 1.5f, false, 150},
                      PriceCase{"a third truncates toward zero", {0, 100}, 1, 0, 0.333f, false, 33},
                      // Factors with no exact binary form: the single-precision product lands on the whole
                      // number a double product falls just short of.
                      PriceCase{"1.15 on 20 in floats", {0, 20}, 1, 0, 1.15f, false, 23},
                      PriceCase{"1.55 on 1000 in floats", {0, 1000}, 1, 0, 1.55f, false, 1550},
                      PriceCase{"1.15 on 300 in floats", {0, 300}, 1, 0, 1.15f, false, 345},
                      PriceCase{"1.1 on 9 truncates in floats", {0, 9}, 1, 0, 1.1f, false, 9},
                      PriceCase{"negative table entry is free", {0, -100, 250}, 2, 0, 1.f, false, 0},
                      PriceCase{"negative factor is free", {0, 100}, 1, 0, -2.f, false, 0},
                      PriceCase{"NaN factor uses 1", {0, 100}, 1, 0, kNaN, false, 100},
                      PriceCase{"infinite factor uses 1", {0, 100}, 1, 0, kInf, false, 100},
                      PriceCase{"huge product saturates", {0, 2000000000}, 1, 0, 1e30f, false, kIntMax},
                      PriceCase{"price 0 stays 0", {0, 0}, 1, 0, 3.f, false, 0},
                      PriceCase{"level at max", {0, 100, 250}, 2, 2, 1.f, true, 0},
                      PriceCase{"stored level above max", {0, 100, 250}, 2, 7, 1.f, true, 0},
                      PriceCase{"table shorter than MaxLevel", {0, 100}, 5, 1, 1.f, true, 0},
                      PriceCase{"empty table", {}, 3, 0, 1.f, true, 0},
                      PriceCase{"negative stored level", {0, 100}, 1, -3, 1.f, true, 0},
                      PriceCase{"largest level does not overflow", {0, 100}, kIntMax, kIntMax - 1, 1.f, true, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(UpgradeDiscount, CoefficientRules) {
    struct Case { float d; int price; int expected; } cases[] = {
        {0.2f, 150, 30}, {1.f, 150, 30}, {2.f, 150, 30}, {kNaN, 150, 30}, {0.5f, 150, 75},
        {0.f, 150, 0},   {-1.f, 150, 0}, {0.2f, 0, 0},
        // Not exact in binary: the single-precision product, where a double one would give 13, 699 and 6;
        // a fraction left in floats still truncates (2.1 is 2).
        {0.7f, 20, 14},  {0.7f, 1000, 700}, {0.7f, 10, 7}, {0.3f, 7, 2},
        {0.9f, kIntMax, static_cast<int>(0.9f * static_cast<float>(kIntMax))},
    };
    for (const Case& c : cases) EXPECT_EQ(upgrade_price::Discounted(c.price, c.d), c.expected) << "d=" << c.d << " price=" << c.price;
}

TEST(UpgradeBonusText, KindsAndMissingEntries) {
    UpgradeData percentage("P", 3, {0, 1, 2, 3}, {0, 0.25f, 0.15f, 0.5f}, UpgradeType::Speed, false, true, false);
    UpgradeData consumable("C", 2, {0, 1, 2}, {0, 30, 45}, UpgradeType::Speed, true, false, false);
    UpgradeData plain("N", 2, {0, 1, 2}, {1, 1.5f, 2}, UpgradeType::IdleShopCapacity, false, false, false);
    EXPECT_EQ(upgrade_price::BonusText(percentage, 0), "25%");
    EXPECT_EQ(upgrade_price::BonusText(percentage, 1), "15%");  // not 15.000001
    EXPECT_EQ(upgrade_price::BonusText(consumable, 0), "30 sec");
    EXPECT_EQ(upgrade_price::BonusText(plain, 0), "1.5");
    EXPECT_EQ(upgrade_price::BonusText(plain, 2), "");   // no entry past the table
    EXPECT_EQ(upgrade_price::BonusText(plain, -5), "");
}

}  // namespace
