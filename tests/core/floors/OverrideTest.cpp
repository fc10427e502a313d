/*
 * Feeds floor and price overrides as JSON text, either straight to FromJson or through the
 * settings passed to Start, and checks the outcome. A text that cannot be used gives a null config
 * and a reason; at start-up that becomes a warning quoting the text, and the built-in values stay.
 * A good text replaces the floor list or supplies the prices, seen through the game manager. The
 * expected messages are spelled out in full, so a change of wording in the parsers or warnings has
 * to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/floors/PriceConfig.h"
#include "platform/runtime/Format.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;
using floors_test::FloorsTest;

namespace {

// The text is quoted as it came, without escaping its own quotation marks. For a long override the
// caller passes the shortened form.
std::string FloorWarning(const std::string& json, const std::string& error) {
    return "[PELK][FLOORS] Broken floor config: \"" + json + "\". Exception: " + error;
}
std::string PriceWarning(const std::string& json, const std::string& error) {
    return "[PELK][PRICES] Broken price config: \"" + json + "\". Exception: " + error;
}

struct BrokenCase {
    std::string json;
    std::string error;
};

TEST_F(FloorsTest, BrokenFloorOverridesKeepTheBuiltInList) {
    // Floors are numbered from 0, so "floor 1" is the second entry: FloorB passes and Rooftop is
    // refused. A missing sceneName reads as an empty name and fails the same scene check, and an
    // object without "floors" is treated like an empty list.
    const BrokenCase cases[] = {
        {"{floors", "not valid JSON"},
        {"[]", "expected a JSON object"},
        {R"({"floors":[]})", "the override holds no floors"},
        {R"({"other":1})", "the override holds no floors"},
        {R"({"floors":[{"sceneName":"FloorB"},{"sceneName":"Rooftop"}]})",
         "floor 1 names the unknown scene \"Rooftop\""},
        {R"({"floors":[{"floorId":"x"}]})", "floor 0 names the unknown scene \"\""},
        {R"({"floors":{}})", "FloorConfigOverride: field 'floors': expected a list"},
        {R"({"floors":[{"sceneName":"FloorB","_unlockGoal":"five"}]})",
         "FloorConfigOverride: field '_unlockGoal': expected a number"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh string for each case, so a message left from the one before cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(FloorConfig::FromJson(c.json, error), nullptr);
        // FromJson needs the world's build list for the scene check, as the start-up has it.
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(FloorsTest, BrokenFloorOverrideWarnsAtStartUp) {
    const std::string json = R"({"floors":[{"floorId":"a","sceneName":"Attic"}]})";
    Start({{"FloorConfigOverride", json}});
    EXPECT_TRUE(HasLine(FloorWarning(json, "floor 0 names the unknown scene \"Attic\"")));
    EXPECT_FALSE(HasLine("[PELK][FLOORS] Floor config overridden!"));
    // One unknown scene refuses the whole override, leaving the three built-in floors.
    EXPECT_EQ(gm->floors()->Count(), 3);
    EXPECT_EQ(gm->CurrentMall()->Id(), "FirstMall") << "the game starts on the built-in floor 0";
}

TEST_F(FloorsTest, FloorOverrideReplacesTheList) {
    const std::string json =
        R"({"floors":[{"floorId":"b","unlockTitle":"Go {0}","_unlockGoal":2,"_altUnlockGoal":1,)"
        R"("unlockFormula":"shopCount","underConstruction":false,"name":"B first","sceneName":"FloorB"},)"
        R"({"floorId":"a","name":"A second","sceneName":"FloorA","underConstruction":true}]})";
    Start({{"FloorConfigOverride", json}});
    EXPECT_TRUE(HasLine("[PELK][FLOORS] Floor config overridden!"));
    ASSERT_EQ(gm->floors()->Count(), 2);
    EXPECT_EQ(gm->floors()->Item(0).name, "B first");
    // The {0} in the title is filled with _unlockGoal, 2, and not with _altUnlockGoal, 1.
    EXPECT_EQ(gm->floors()->Item(0).GetUnlockTitle(), "Go 2");
    EXPECT_TRUE(gm->floors()->Item(1).UnderConstruction());
    ASSERT_NE(gm->CurrentMall(), nullptr);
    // The list order decides where the game starts: FloorB is now floor 0, and its mall is
    // SecondMall.
    EXPECT_EQ(gm->CurrentMall()->Id(), "SecondMall");
}

// Price parsing checks no scene names, so this test needs no world or fixture.
TEST(PriceOverrideTest, ErrorsNameTheProblem) {
    const BrokenCase cases[] = {
        {"{", "not valid JSON"},
        {"7", "expected a JSON object"},
        {R"({"_mallOverrides":[{"_id":3}]})", "PriceConfigOverride: field '_id': expected a text"},
    };
    for (const BrokenCase& c : cases) {
        std::string error;
        EXPECT_EQ(PriceConfig::FromJson(c.json, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(FloorsTest, BrokenPriceOverrideWarnsAtStartUp) {
    const std::string broken = R"({"_mallOverrides":[{"_shopOverrides":[{"_tierPriceOverride":[1,"x"]}]}]})";
    Start({{"PriceConfigOverride", broken}});
    // The bad value sits three lists deep, and the message names only the innermost field.
    EXPECT_TRUE(HasLine(PriceWarning(broken, "PriceConfigOverride: field '_tierPriceOverride': expected a number")));
    EXPECT_FALSE(HasLine("[PELK][PRICES] Price config overridden!"));
    EXPECT_EQ(GameManager::PriceOverrides(), nullptr) << "the scene set none";
}

// A megabyte of broken override is quoted by its first 200 characters and its length, at every launch.
TEST_F(FloorsTest, AHugeBrokenOverrideIsQuotedByItsStartAndLength) {
    // One brace plus 2^20 = 1048576 letters makes 1048577 characters. The quoted part keeps the
    // brace and 199 letters, 200 in all.
    const std::string huge = "{" + std::string(1 << 20, 'x');
    const std::string quoted = "{" + std::string(199, 'x') + "... (1048577 characters)";
    Start({{"FloorConfigOverride", huge}, {"PriceConfigOverride", huge}});
    EXPECT_TRUE(HasLine(FloorWarning(quoted, "not valid JSON")));
    EXPECT_TRUE(HasLine(PriceWarning(quoted, "not valid JSON")));
    // The limit covers each logged line, so the full text may not slip out through some other
    // message either.
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 1000u) << line.text.substr(0, 80);
}

TEST_F(FloorsTest, PriceOverrideLooksVenuesUpByMallAndVenueId) {
    const std::string json =
        R"({"_mallOverrides":[{"_id":"SecondMall","_shopOverrides":[{"_id":"Market","_individualSellPriceOverride":1}]},)"
        R"({"_id":"FirstMall","_shopOverrides":[{"_id":"Cafe","_individualSellPriceOverride":9}]}]})";
    Start({{"PriceConfigOverride", json}});
    EXPECT_TRUE(HasLine("[PELK][PRICES] Price config overridden!"));
    Mall* mall = gm->CurrentMall();
    ASSERT_NE(mall, nullptr);
    // The venue is passed without its mall: the mall is found from the venue's parent, and its id
    // picks the group of overrides to search.
    const ShopOverride* cafe = GameManager::GetShopPriceOverride(mall->GetShopById("Cafe"));
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->IndividualSellPriceOverride(), 9);
    EXPECT_EQ(GameManager::GetShopPriceOverride(mall->GetShopById("Market")), nullptr) << "Market is overridden in SecondMall";
    // A venue whose parent carries no mall has no overrides.
    floors_test::TestShop* loose = world.CreateObject("Loose")->AddComponent<floors_test::TestShop>();
    // FirstMall does have an override for "Cafe", so a matching venue id is not enough without the
    // mall.
    loose->id = "Cafe";
    EXPECT_EQ(GameManager::GetShopPriceOverride(loose), nullptr);
    EXPECT_EQ(GameManager::GetShopPriceOverride(nullptr), nullptr);
}

}  // namespace
