/*
 * Pins down the quest store: the exact JSON saved, what each change does to the list of counters,
 * and how the daily quests are drawn. A counter with an empty questId is global, one with an id
 * belongs to that quest, and a claim is a global counter of value 1 under the quest's own id. The
 * roll tests seed the shared generator before each draw, so their results repeat. The final test
 * works without the fixture, on the shipped catalogue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/utils/ShuffleIList.h"
#include "platform/expr/Expression.h"
#include "tests/progression/quests/QuestFixture.h"

namespace {

TEST_F(QuestStoreTest, StoredRecordTextIsExact) {
    QuestsController::SetData("shopCount", 3);
    QuestsController::SetData("cash", 1500);
    // The whole text is compared, so field names, field order and the counters' insertion order
    // are all fixed: shopCount was set first and stays first.
    EXPECT_EQ(Stored(),
              R"({"dailyQuests":[],"containers":[{"key":"shopCount","intValue":3,"questId":""},)"
              R"({"key":"cash","intValue":1500,"questId":""}]})");
}

TEST_F(QuestStoreTest, FreshInstallHasNoRecordUntilTheFirstChange) {
    Catalogue().dailyQuestPerDay = 1;
    Catalogue().Daily = {Daily("d1", 1)};
    EXPECT_TRUE(QuestsController::QuestData().dailyQuests.empty());  // no roll on a fresh install
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(QuestsController::QuestDataKey));
    // SetData saves at once, with no separate call, and the daily list it writes is still empty.
    QuestsController::SetData("cash", 10);
    EXPECT_EQ(Stored(), R"({"dailyQuests":[],"containers":[{"key":"cash","intValue":10,"questId":""}]})");
    Relaunch();
    EXPECT_EQ(QuestsController::QuestData().dailyQuests, std::vector<std::string>{"d1"});  // the next launch rolls
}

TEST_F(QuestStoreTest, RecordWithoutDailyListLoads) {
    // The record has to be stored before QuestData is first asked for, as that is when it is read.
    // The catalogue is empty, so the roll on loading adds no dailies.
    engine::PlayerPrefs::SetString(QuestsController::QuestDataKey,
                                   R"({"containers":[{"key":"cash","intValue":77,"questId":""}]})");
    EXPECT_TRUE(QuestsController::QuestData().dailyQuests.empty());
    EXPECT_EQ(Quests::GetIntResult("cash", ""), 77);
}

TEST_F(QuestStoreTest, SetDataOverwritesAQuestScopedCounterOfThatKey) {
    QuestsController::QuestData().containers.push_back({"served", 4, "q1"});
    // SetData looks for the key alone and ignores the owner: the entry of q1 gets the 9 and keeps
    // its questId, and no global counter is added.
    QuestsController::SetData("served", 9);
    ASSERT_EQ(QuestsController::QuestData().containers.size(), 1u);
    EXPECT_EQ(QuestsController::QuestData().containers[0].intValue, 9);
    EXPECT_EQ(QuestsController::QuestData().containers[0].questId, "q1");
}

TEST_F(QuestStoreTest, AddDataCountsForAvailableQuestsOnly) {
    Catalogue().Achievements = {Quest("open", "served", 5), Quest("locked", "served", 5, "never"),
                                Quest("done", "served", 1)};
    Catalogue().Achievements[2].setClaimed(true);
    // Each available quest gets a count of its own under the shared key, so 2 and 1 add up to 3
    // for "open". "locked" waits on the name "never", which reads 0, and "done" is already
    // claimed.
    QuestsController::AddData("served", 2);
    QuestsController::AddData("served", 1);
    EXPECT_EQ(Catalogue().Achievements[0].progress(), 3);
    EXPECT_EQ(Catalogue().Achievements[1].progress(), 0);
    EXPECT_EQ(Catalogue().Achievements[2].progress(), 0);
    // The global counters are untouched.
    EXPECT_EQ(Quests::GetIntResult("served", ""), 0);
}

TEST_F(QuestStoreTest, ClaimWipesTheQuestsCountersAndSetsItsIdToOne) {
    Catalogue().Achievements = {Quest("served5", "served", 5)};
    QuestDefiniton& q = Catalogue().Achievements[0];
    QuestsController::AddData("served", 5);
    EXPECT_EQ(q.GetState(), QuestState::Claimable);
    q.setClaimed(false);  // does nothing
    EXPECT_EQ(q.GetState(), QuestState::Claimable);
    // The claim removes the "served" counter owned by this quest and adds the global counter
    // served5 with value 1, so one entry is left in the record.
    q.setClaimed(true);
    EXPECT_TRUE(q.isClaimed());
    EXPECT_EQ(q.GetState(), QuestState::Completed);
    EXPECT_EQ(Stored(), R"({"dailyQuests":[],"containers":[{"key":"served5","intValue":1,"questId":""}]})");
    EXPECT_EQ(Quests::GetIntResult("served5 * 3", ""), 3);
    // Claims are kept across launches.
    Relaunch();
    // The quest is fetched again because q refers into the catalogue that Relaunch unloaded.
    EXPECT_EQ(Catalogue().Achievements[0].GetState(), QuestState::Completed);
}

TEST_F(QuestStoreTest, ClaimNeedsAValueOfExactlyOne) {
    Catalogue().Achievements = {Quest("q", "0", 1)};
    QuestsController::SetData("q", 2);
    EXPECT_FALSE(Catalogue().Achievements[0].isClaimed());
}

// ---- daily roll ------------------------------------------------------------------------------

class DailyRollTest : public QuestStoreTest {
protected:
    // Seeding right before the reset ties the draw to the seed alone, whatever was drawn earlier.
    // The list is returned by value, so it can be compared with that of a later roll.
    std::vector<std::string> Roll(int seed) {
        ShuffleIList::rng().Seed(static_cast<uint64_t>(seed));
        QuestsController::ResetDailyQuests();
        return QuestsController::QuestData().dailyQuests;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& id) {
        return std::find(v.begin(), v.end(), id) != v.end();
    }
};

struct RollCase {
    int perDay;
    std::vector<DailyQuestDefiniton> daily;
    size_t expectedCount;
};

TEST_F(DailyRollTest, TakesDistinctVisibleQuestsUpToThePerDayCount) {
    // The expected count is the smaller of perDay and the number of visible quests with a positive
    // weight, with a negative perDay taken as 0. In the case with weights 0, -3 and 1, two places
    // are open but only "c" can be drawn, giving 1.
    const std::vector<RollCase> cases = {
        {3, {Daily("a", 5), Daily("b", 1)}, 2},
        {3, {Daily("a", 5), Daily("b", 1, "false")}, 1},
        {1, {Daily("a", 5), Daily("b", 1)}, 1},
        {0, {Daily("a", 1)}, 0},
        {-1, {Daily("a", 1)}, 0},
        {2, {Daily("a", 0), Daily("b", -3), Daily("c", 1)}, 1},
        {2, {}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Catalogue().dailyQuestPerDay = cases[i].perDay;
        Catalogue().Daily = cases[i].daily;
        std::vector<std::string> today = Roll(7);
        EXPECT_EQ(today.size(), cases[i].expectedCount) << "case " << i;
        // A quest of weight 5 has several lots in the draw, so this fails if its other lots stay
        // in after it is picked.
        for (const std::string& id : today)
            EXPECT_EQ(std::count(today.begin(), today.end(), id), 1) << "case " << i;
    }
}

TEST_F(DailyRollTest, SameSeedSameDraw) {
    Catalogue().dailyQuestPerDay = 2;
    Catalogue().Daily = {Daily("a", 1), Daily("b", 1), Daily("c", 1), Daily("d", 1)};
    std::vector<std::string> first = Roll(1234);
    EXPECT_EQ(Roll(1234), first);
    bool differs = false;
    // Two seeds may agree by chance. Two places and four equal quests allow 4 * 3 = 12 ordered
    // lists, so up to 20 seeds are tried before the seed is held to have no effect.
    for (int seed = 0; seed < 20 && !differs; ++seed) differs = Roll(seed) != first;
    EXPECT_TRUE(differs);
}

TEST_F(DailyRollTest, WeightsAreLots) {
    Catalogue().dailyQuestPerDay = 1;
    Catalogue().Daily = {Daily("heavy", 3), Daily("light", 1)};
    int heavy = 0;
    const int runs = 400;
    for (int seed = 0; seed < runs; ++seed) heavy += Has(Roll(seed), "heavy");
    // "heavy" holds 3 of the 4 lots, so about 300 of 400 rolls should pick it; the bounds are 260
    // and 340. The seeds are fixed, so the count does not vary from run to run.
    EXPECT_GT(heavy, runs * 65 / 100);
    EXPECT_LT(heavy, runs * 85 / 100);
}

TEST_F(DailyRollTest, RollWipesDailyCountersAndClaimsOnly) {
    Catalogue().dailyQuestPerDay = 1;
    Catalogue().Achievements = {Quest("ach", "served", 9)};
    Catalogue().Daily = {Daily("d1", 1)};
    auto& list = QuestsController::QuestData().containers;
    // One entry of each kind: a daily's counter, an achievement's counter, a daily's claim and a
    // global counter. Pushing into the list does not save, so the text compared below comes from
    // the roll's own save.
    list.push_back({"served", 2, "d1"});
    list.push_back({"served", 3, "ach"});
    list.push_back({"d1", 1, ""});
    list.push_back({"cash", 50, ""});
    Roll(3);
    EXPECT_EQ(Stored(), R"({"dailyQuests":["d1"],"containers":[{"key":"served","intValue":3,"questId":"ach"},)"
                        R"({"key":"cash","intValue":50,"questId":""}]})");
}

// The record holds no date: loading an existing record is what triggers the roll, however soon
// after the last one.
TEST_F(DailyRollTest, EveryLaunchRollsAgain) {
    Catalogue().dailyQuestPerDay = 1;
    Catalogue().Daily = {Daily("d1", 1)};
    QuestsController::SetData("cash", 1);
    Catalogue().Daily[0].setClaimed(true);
    EXPECT_TRUE(Catalogue().Daily[0].isClaimed());
    Relaunch();
    // The roll on loading wipes yesterday's claim and draws the quest again.
    EXPECT_FALSE(Catalogue().Daily[0].isClaimed());
    EXPECT_EQ(QuestsController::QuestData().dailyQuests, std::vector<std::string>{"d1"});
}

TEST_F(DailyRollTest, VisibilityIsJudgedAfterTheWipe) {
    // A daily quest that depends on another daily's claim: the wipe comes first, so it is not drawn.
    Catalogue().dailyQuestPerDay = 2;
    Catalogue().Daily = {Daily("d1", 1), Daily("d2", 1, "d1")};
    // Acts as a claim of d1, which makes d2 visible until the roll. The wipe removes it, d2's
    // condition reads 0 again, and one of the two places stays empty.
    QuestsController::SetData("d1", 1);
    EXPECT_EQ(Roll(5), std::vector<std::string>{"d1"});
}

}  // namespace

namespace {

// The shipped catalogue: it loads, and its ids and counter names never contain one another (the
// counter replacement is plain text).
TEST(QuestCatalogueTest, ShippedCatalogueLoadsAndNamesAreDistinct) {
    // There is no fixture here, so the test clears the state itself; the Data() call after Unload
    // then loads the shipped catalogue.
    engine::PlayerPrefs::SetStore(nullptr);
    QuestsController::Unload();
    const QuestsContainer& c = QuestsController::Data().questsContainer;
    ASSERT_FALSE(c.Achievements.empty());
    ASSERT_FALSE(c.Daily.empty());
    EXPECT_GT(c.dailyQuestPerDay, 0);
    std::vector<std::string> names = {"cash", "shopCount"};
    for (auto& q : c.Achievements) names.push_back(q.id);
    for (auto& q : c.Daily) names.push_back(q.id);
    // Both orders of each pair are tried, since containment runs one way: "cash2000" contains
    // "cash" but not the reverse. Two equal ids fail as well, as a string contains itself.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < names.size(); ++j)
            if (i != j) {
                EXPECT_EQ(names[i].find(names[j]), std::string::npos) << names[i] << " contains " << names[j];
            }
    // Every formula and condition parses.
    auto check = [](const QuestDefiniton& q) {
        // The raw text is evaluated without replacing counters, because only whether it parses
        // matters here, not its value.
        EXPECT_TRUE(engine::Expression::EvaluateNumber(q.formula).ok) << q.id;
        if (!q.dependencyCondition.empty()) {
            EXPECT_TRUE(engine::Expression::EvaluateLogic(q.dependencyCondition).ok) << q.id;
        }
    };
    for (auto& q : c.Achievements) check(q);
    for (auto& q : c.Daily) check(q);
    // No TearDown runs for this test, so the shipped data is dropped by hand.
    QuestsController::Unload();
}

}  // namespace
