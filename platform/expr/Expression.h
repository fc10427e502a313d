#pragma once
// The formula language of quests and unlock conditions, evaluated with muparser.
//
//   numbers (decimal), + - * / ^ (power), brackets, unary minus;
//   == != > >= < <= (1 or 0);
//   and / &&, or / ||, xor, not / ! (words case-insensitive, whole words only: "notes" is a name);
//   true, false;
//   any other name reads as 0.
//
// Precedence, loosest first: or, and, xor, not, comparisons, + -, * /, unary minus, ^. So "not 1 > 2" is
// "not (1 > 2)" and "not a and b" is "(not a) and b". A not opens a condition: at the start, after "(" or
// after a logic operator; anywhere else ("2 + not 0", "3 > !1") it is a parse error.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct ExprResult {
    bool ok = false;    // false: the text is not a formula (error says why); value is then 0
    double value = 0;   // may be infinite or NaN ("1/0"): check finite() before turning it into an int
    std::string error;
    bool finite() const;
};

struct LogicResult {
    bool ok = false;     // false: the text is not a formula (error says why); value is then false
    bool value = false;  // the number is true when it is not 0 (NaN counts as true)
    bool finite = true;  // whether that number was finite
    std::string error;
};

class Expression {
public:
    // Empty or blank text is a parse error: callers decide what an empty formula means.
    static ExprResult EvaluateNumber(std::string_view text);
    static LogicResult EvaluateLogic(std::string_view text);

    // Since every name reads 0, a text always gives the same result: results are cached by text (bounded).
    static void ClearCache();
    static std::size_t CacheSize();
    static constexpr std::size_t kMaxCacheEntries = 1024;
};

}  // namespace engine
