/*
 * Parses one price override and walks it from mall to venue to single price, checking that each
 * lookup finds the right entry or null. The later tests cover the tier table's limits and texts
 * that must be refused. No world or game manager is involved, only PriceConfig and the objects it
 * holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/floors/PriceConfig.h"

namespace {

// Corridor and Market each appear twice with different prices, so a lookup that took the last
// match would return 999 or 99 instead of 0 or 12. SecondMall has nothing but an id, for the case
// of missing lists.
const char* kOverride = R"({"_mallOverrides":[
  {"_id":"FirstMall",
   "_constSiteOverrides":[{"_id":"Corridor","_overrideRewarded":1,"_overridePrice":0},
                          {"_id":"Corridor","_overridePrice":999}],
   "_shopOverrides":[
     {"_id":"Market","_tierPriceOverride":[100,250,400],"_individualSellPriceOverride":12,
      "_constSiteOverrides":[{"_id":"Shelf1","_overridePrice":50}],
      "_upgradePriceOverrides":[{"_type":1,"_scaleFactor":1.5},{"_type":4,"_scaleFactor":0.5}],
      "_resourcePriceOverrides":[{"_resourceName":"Apple","_overridePrice":7}],
      "_idleToyMaxCashOverride":300},
     {"_id":"Market","_individualSellPriceOverride":99}]},
  {"_id":"SecondMall"}]})";

TEST(PriceConfigTest, ReadsTheOverrideByFieldName) {
    std::string error;
    auto config = PriceConfig::FromJson(kOverride, error);
    // The checks below follow pointers into config, so it has to stay alive to the end of the
    // test; a failed parse stops here and prints its reason.
    ASSERT_TRUE(config) << error;
    ASSERT_EQ(config->MallOverrides().size(), 2u);

    const MallOverride* mall = config->GetConfigByID("FirstMall");
    ASSERT_TRUE(mall);
    // First match wins.
    ASSERT_TRUE(mall->GetConstructionOverrideByID("Corridor"));
    EXPECT_EQ(mall->GetConstructionOverrideByID("Corridor")->OverrideRewarded(), 1);
    // Zero is a price the override really sets. Whether an override exists is told by the pointer,
    // not by the value.
    EXPECT_EQ(mall->GetConstructionOverrideByID("Corridor")->OverridePrice(), 0);

    const ShopOverride* market = mall->GetShopOverrideByID("Market");
    ASSERT_TRUE(market);
    EXPECT_EQ(market->IndividualSellPriceOverride(), 12);
    EXPECT_EQ(market->IdleToyMaxCashOverride(), 300);
    ASSERT_TRUE(market->GetConstructionOverrideByID("Shelf1"));
    EXPECT_EQ(market->GetConstructionOverrideByID("Shelf1")->OverridePrice(), 50);
    ASSERT_TRUE(market->GetResourceOverrideByName("Apple"));
    EXPECT_EQ(market->GetResourceOverrideByName("Apple")->OverridePrice(), 7);
    // Names are matched with regard to case.
    EXPECT_FALSE(market->GetResourceOverrideByName("apple"));
    // The type is compared with each entry's _type and is not a position in the list: 4 finds the
    // second of two entries, and 0 finds nothing although the list has a first entry.
    ASSERT_TRUE(market->GetUpgradeOverrideByType(static_cast<UpgradeType>(4)));
    EXPECT_FLOAT_EQ(market->GetUpgradeOverrideByType(static_cast<UpgradeType>(4))->ScaleFactor(), 0.5f);
    EXPECT_FALSE(market->GetUpgradeOverrideByType(static_cast<UpgradeType>(0)));

    // Lists the JSON lacks read as empty, and lookups in them find nothing.
    const MallOverride* second = config->GetConfigByID("SecondMall");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ShopOverrides().empty());
    EXPECT_FALSE(second->GetShopOverrideByID("Market"));
    EXPECT_FALSE(second->GetConstructionOverrideByID("Corridor"));
    EXPECT_FALSE(config->GetConfigByID("ThirdMall"));
}

TEST(PriceConfigTest, TierPriceOutsideTheTableIsMinusOne) {
    ShopOverride o;
    o._tierPriceOverride = {100, 250, 400};
    // Three prices make tiers 0 to 2 valid, so 2 gives 400 and 3 gives -1. The far values on both
    // sides check that the range is tested before the table is read.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 100}, {2, 400}, {3, -1}, {1000, -1}, {-1000, -1}};
    for (auto [tier, expected] : cases) EXPECT_EQ(o.GetTierPriceOverride(tier), expected) << "tier " << tier;
    // With an empty table even tier 0 is out of range.
    EXPECT_EQ(ShopOverride{}.GetTierPriceOverride(0), -1);
}

TEST(PriceConfigTest, BrokenTextsAreRefusedWithAReason) {
    // The cases run from text that is not JSON, through a wrong outermost type, to wrong types
    // ever deeper inside.
    const char* broken[] = {
        "",
        "{",
        "[1,2]",
        R"({"_mallOverrides":{}})",
        R"({"_mallOverrides":[{"_id":5}]})",
        R"({"_mallOverrides":[{"_shopOverrides":[{"_tierPriceOverride":["a"]}]}]})",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_FALSE(PriceConfig::FromJson(text, error)) << text;
        // Any reason will do here; the exact wording is not compared.
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
