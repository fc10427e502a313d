/*
 * Checks how formula and condition strings become numbers and booleans: counter names are replaced
 * by their values as plain text, then the resulting text is parsed and evaluated. The formula
 * tests start with cash 1500 and shopCount 3, stored in that order, which the replacement test
 * relies on. The last two tests use the plain fixture and follow a quest's state as counters, its
 * dependency condition and claims change.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/progression/quests/QuestFixture.h"

namespace {

class QuestFormulaTest : public QuestStoreTest {
protected:
    void SetUp() override {
        // The base drops all quest data, so the counters can only be set after it.
        QuestStoreTest::SetUp();
        QuestsController::SetData("cash", 1500);
        QuestsController::SetData("shopCount", 3);
    }
};

// An empty questId asks for global counters only; one that belongs to a quest is then not seen.
struct FormulaCase {
    const char* formula;
    const char* questId;
    int expected;
};

TEST_F(QuestFormulaTest, FormulaValues) {
    // A counter that belongs to one quest is seen only by that quest's formulas.
    QuestsController::QuestData().containers.push_back({"served", 7, "q1"});
    // For example "cash / 1000" becomes "1500 / 1000", gives 1.5 and is cut to 1. "cash *
    // 10000000" gives 15000000000, above 2147483647, and results in 0 rather than the nearest int,
    // while both ends of the int range still pass.
    const FormulaCase cases[] = {
        {"shopCount*10", "", 30},
        {"cash + shopCount", "", 1503},
        {"", "", 0},
        {"42", "", 42},              // constant formula, nothing replaced
        {"2.9", "", 2},              // truncated toward zero
        {"-2.9", "", -2},
        {"cash / 1000", "", 1},
        {"2 ^ 3", "", 8},
        {"-(shopCount)", "", -3},
        {"unknown + 5", "", 5},      // names no counter replaced read 0
        {"served", "q1", 7},
        {"served", "q2", 0},
        {"cash > 1000", "", 1},      // a comparison is 1 or 0
        {"shopCount *", "", 0},      // parse error
        {"(cash", "", 0},
        {"1/0", "", 0},              // not finite
        {"0/0", "", 0},
        {"cash * 10000000", "", 0},  // beyond the int range
        {"-cash * 10000000", "", 0},
        {"2147483647", "", 2147483647},
        {"-2147483648", "", -2147483647 - 1},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(Quests::GetIntResult(c.formula, c.questId), c.expected) << '"' << c.formula << "\" for " << c.questId;
}

struct ConditionCase {
    const char* condition;
    bool expected;
};

TEST_F(QuestFormulaTest, ConditionValues) {
    // An empty or malformed condition passes, but a name that no counter matches reads 0 and
    // fails. Formulas differ here: a parse error there gives 0.
    const ConditionCase cases[] = {
        {"cash >= 1000 and shopCount > 2", true},
        {"cash >= 1000 && shopCount > 3", false},
        {"cash < 10 or shopCount == 3", true},
        {"cash < 10 || shopCount != 3", false},
        {"not cash < 10", true},
        {"!(shopCount == 3)", false},
        {"true xor false", true},
        {"true xor true", false},
        {"", true},              // empty: always
        {"cash >=", true},       // parse error: true
        {"missingQuest", false},  // an unclaimed quest's id reads 0
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(Quests::parseCondition(c.condition, ""), c.expected) << '"' << c.condition << '"';
}

TEST_F(QuestFormulaTest, ReplacementIsPlainTextInStoreOrder) {
    // "cash" was stored before "cashBonus": its replacement runs first, inside the longer name.
    QuestsController::SetData("cashBonus", 5);
    EXPECT_EQ(Quests::ReplaceCounters("cashBonus", ""), "1500Bonus");
    EXPECT_EQ(Quests::GetIntResult("cashBonus", ""), 0);  // "1500Bonus" does not parse
    // Later keys see the text as earlier replacements left it.
    QuestsController::SetData("1500", 9);
    // "cash" first becomes "1500", which the later key "1500" then turns into "9".
    EXPECT_EQ(Quests::ReplaceCounters("cash", ""), "9");
}

TEST_F(QuestFormulaTest, NegativeCounterValues) {
    QuestsController::SetData("debt", -40);
    EXPECT_EQ(Quests::GetIntResult("debt * 2", ""), -80);
    // The text evaluated is "1500 - -40", so the parser has to accept a signed number right after
    // a minus.
    EXPECT_EQ(Quests::GetIntResult("cash - debt", ""), 1540);
    EXPECT_TRUE(Quests::parseCondition("debt < 0", ""));
}

TEST_F(QuestStoreTest, QuestStateFollowsTheWallet) {
    Catalogue().Achievements = {Quest("cash2000", "cash", 2000)};
    const QuestDefiniton& q = Catalogue().Achievements[0];
    QuestsController::SetData("cash", 1500);
    EXPECT_EQ(q.progress(), 1500);
    EXPECT_EQ(q.GetState(), QuestState::Available);
    QuestsController::SetData("cash", 2000);
    // Meeting the goal exactly is enough, 2000 of 2000, and the same quest object shows the new
    // state without any refresh.
    EXPECT_EQ(q.GetState(), QuestState::Claimable);
    EXPECT_TRUE(q.IsVisible());
}

TEST_F(QuestStoreTest, DependencyConditionGatesAvailability) {
    Catalogue().Achievements = {Quest("first", "shopCount", 1), Quest("second", "shopCount", 5, "first")};
    const QuestDefiniton& first = Catalogue().Achievements[0];
    const QuestDefiniton& second = Catalogue().Achievements[1];
    QuestsController::SetData("shopCount", 2);
    EXPECT_EQ(second.GetState(), QuestState::Unavailable);
    EXPECT_FALSE(second.IsVisible());
    // The claim sets a counter named "first" to 1, so the condition "first" of the other quest now
    // reads true.
    first.setClaimed(true);
    // A claim outranks progress: shopCount is still 2 against a goal of 1, yet the state is no
    // longer Claimable.
    EXPECT_EQ(first.GetState(), QuestState::Completed);
    EXPECT_FALSE(first.IsVisible());
    EXPECT_EQ(second.GetState(), QuestState::Available);
    EXPECT_TRUE(second.IsVisible());
}

}  // namespace
