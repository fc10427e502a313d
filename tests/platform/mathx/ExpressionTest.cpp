/*
 * Feeds literal texts to the evaluator's two static entry points, one giving a number and one a
 * truth value, and compares the results with tables of expected answers. The tables fix operator
 * precedence, the value 0 for unknown names, and which texts are refused. Parse failure and
 * non-finite results are separate outcomes: the first clears ok, the second leaves ok set. The
 * last test works on the cache, which is static and so shared by the tests in one process, and
 * empties it before counting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/expr/Expression.h"

using namespace engine;

TEST(Expression, NumberFormulas) {
    struct Case { const char* text; double expected; };
    // Power binds tighter than the minus sign, so -2^2 is -(2^2) = -4. Comparisons and true count
    // as 1, which makes true + true 2. Unknown names are 0, so "order * 2 + 5" gives 0 * 2 + 5 =
    // 5, and a reader that split off the leading "or" would fail there.
    const Case cases[] = {
        {"3*10", 30},           // "shopCount*10" once the counter is replaced
        {"2.9", 2.9},           {"-2.9", -2.9},        {"-(2+1)", -3},          {"2^3", 8},
        {"-2^2", -4},           {"2 * (3 + 4) - 10 / 4", 11.5},                 {"1500", 1500},
        {"notes + 1", 1},       // a name that merely starts with "not"
        {"order * 2 + 5", 5},   {"andy + sum + min", 0},  {"_pi", 0},          {"xorb + 3", 3},
        {"3 > 2", 1},           {"true + true", 2},       {"FALSE", 0},
        {" 7 ", 7},
    };
    for (const auto& c : cases) {
        ExprResult r = Expression::EvaluateNumber(c.text);
        // The assertion ends the test at the first text that does not parse, since the value would
        // mean nothing then.
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_TRUE(r.finite()) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.expected) << c.text;
    }
}

TEST(Expression, LogicConditions) {
    struct Case { const char* text; bool expected; };
    // Rows that mix operators are picked so that a wrong grouping flips the answer. "not 1 > 2" is
    // not (1 > 2) = true, whereas (not 1) > 2 would be 0 > 2 = false. "0 and 0 xor 1" is 0 and 1 =
    // false, whereas (0 and 0) xor 1 would be true.
    const Case cases[] = {
        {"1500 >= 1000 and 3 > 2", true},   // "cash >= 1000 and shopCount > 2"
        {"1500 >= 1000 and 3 > 5", false},
        {"not 1 > 2", true},                // not applies to the whole comparison
        {"! 1 > 2", true},                  {"!(1 > 2)", true},          {"!0", true},        {"!5", false},
        {"not not true", true},             {"not -1", false},           {"not(0)", true},
        {"true xor false", true},           {"true xor true", false},    {"TRUE Xor FALSE", true},
        {"1 != 2 || false", true},          {"2 != 2", false},           {"2 == 2.0", true},
        {"1 <= 2 && 2 >= 2 && 1 < 2 && 2 > 1", true},
        {"0 or 1", true},                   {"0 OR 0", false},           {"1 AND 0", false},
        {"not 0 and 0", false},             // (not 0) and 0
        {"1 or 0 and 0", true},             // and binds tighter than or
        {"0 and 0 xor 1", false},           // xor binds tighter than and
        {"not 1 xor 1", true},              // (not 1) xor 1
        {"1 xor not 1", true},              {"1 and not 0", true},       {"0 or !1", false},
        {"(not 0) and (!0)", true},         {"!!1", true},
        {"7>=5&&!quest_done", true},        {"orders > 0 or notes > 0", false},
        {"true", true},                     {"False", false},            {"3", true},        {"0.0", false},
    };
    for (const auto& c : cases) {
        LogicResult r = Expression::EvaluateLogic(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_EQ(r.value, c.expected) << c.text;
    }
}

TEST(Expression, ParseErrorsAreDistinct) {
    // The last three texts fail because not takes in a whole comparison and so cannot stand as an
    // operand of +, > or ==. After and, or and xor it is allowed.
    for (const char* text : {"3 +* 4", "(1+2", "1+2)", "", "   ", "1 2", "1 >", "and", "not", "a = 5",
                             "1,2", "2 # 3", "1500Bonus", "sin(1)", "3 $ 4", "1 === 1", "1.5.2",
                             "2 + not 0", "3 > !1", "1 == not 0"}) {
        ExprResult n = Expression::EvaluateNumber(text);
        EXPECT_FALSE(n.ok) << "'" << text << "' gave " << n.value;
        EXPECT_FALSE(n.error.empty()) << text;
        // A failed evaluation still carries a defined value, 0 here and false for logic, so the
        // result does not depend on how far parsing got.
        EXPECT_EQ(n.value, 0.0) << text;
        LogicResult l = Expression::EvaluateLogic(text);
        EXPECT_FALSE(l.ok) << text;
        EXPECT_FALSE(l.value) << text;
    }
}

TEST(Expression, NonFiniteValuesAreReported) {
    ExprResult inf = Expression::EvaluateNumber("1/0");
    ASSERT_TRUE(inf.ok);
    EXPECT_FALSE(inf.finite());
    EXPECT_TRUE(std::isinf(inf.value));
    ExprResult nan = Expression::EvaluateNumber("0/0");
    ASSERT_TRUE(nan.ok);
    EXPECT_FALSE(nan.finite());
    LogicResult logic = Expression::EvaluateLogic("1/0");
    // Infinity is not zero, so it counts as true, and only the finite flag tells the caller that
    // the number was unusable.
    ASSERT_TRUE(logic.ok);
    EXPECT_FALSE(logic.finite);
    EXPECT_TRUE(logic.value);
    // The comparison turns infinity into a plain 1, so the final result is finite again.
    EXPECT_TRUE(Expression::EvaluateLogic("1/0 > 5").finite);
}

TEST(Expression, CacheGivesSameAnswersAndStaysBounded) {
    // Texts cached by earlier tests would otherwise be included in the count of 2 below.
    Expression::ClearCache();
    ExprResult first = Expression::EvaluateNumber("notes + 4");
    ExprResult again = Expression::EvaluateNumber("notes + 4");
    EXPECT_EQ(first.value, 4);
    EXPECT_EQ(again.value, 4);
    EXPECT_FALSE(Expression::EvaluateNumber("(1").ok);
    EXPECT_FALSE(Expression::EvaluateNumber("(1").ok);
    // Four evaluations of two different texts leave two entries, so the text that fails to parse
    // is remembered as well.
    EXPECT_EQ(Expression::CacheSize(), 2u);
    // Counter values change the text all the time (cash every frame): the cache must not grow without end.
    for (size_t i = 0; i < Expression::kMaxCacheEntries + 50; ++i) {
        // The unknown counter is 0, so the right half holds and the answer rests on i alone: 999
        // gives false, 1000 gives true.
        std::string text = std::to_string(i) + " >= 1000 and counter" + std::to_string(i) + " == 0";
        ASSERT_EQ(Expression::EvaluateLogic(text).value, i >= 1000) << text;
    }
    EXPECT_LE(Expression::CacheSize(), Expression::kMaxCacheEntries);
    // The first text must give the same answer whether its entry survived the flood or has to be
    // parsed again.
    EXPECT_EQ(Expression::EvaluateNumber("notes + 4").value, 4);
}
