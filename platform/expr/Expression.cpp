#include "platform/expr/Expression.h"

#include <muParser.h>

#include <cctype>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// muparser needs an operator token for xor; this one is not part of the formula language, so text that
// reaches the parser carries it only where we put it.
constexpr const char* kXorToken = "#";

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool IsWord(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    return true;
}

// "not" negates a condition, so it may only open one: at the start, after "(" or after a logic operator
// (including another not). Elsewhere ("2 + not 0") the rewrite below would mean something else: refuse it.
bool NotMayStandHere(const std::string& out) {
    auto last = out.find_last_not_of(' ');
    if (last == std::string::npos) return true;
    char c = out[last];
    return c == '(' || c == '&' || c == '|' || c == kXorToken[0];
}

// Turns the formula into muparser's syntax, or returns false with an error for what muparser would take in a
// way the language does not mean (assignment).
//  - and/or -> && ||; true/false -> 1 0; xor -> the xor token; all at word boundaries, so "order" stays a name.
//  - not and a prefix "!" become "1 xor": muparser refuses two prefix operators in a row ("not not x",
//    "not -1"), and xor with true is negation at exactly the precedence "not" needs (below comparisons,
//    above and/or).
bool Rewrite(std::string_view in, std::string& out, std::string& error) {
    out.clear();
    out.reserve(in.size() + 16);
    for (size_t i = 0; i < in.size();) {
        char c = in[i];
        if (IsWordChar(c)) {
            size_t j = i;
            while (j < in.size() && IsWordChar(in[j])) ++j;
            std::string_view word = in.substr(i, j - i);
            if (IsWord(word, "and")) out += " && ";
            else if (IsWord(word, "or")) out += " || ";
            else if (IsWord(word, "xor")) (out += ' ', out += kXorToken, out += ' ');
            else if (IsWord(word, "not")) {
                if (!NotMayStandHere(out)) {
                    error = "\"not\" at position " + std::to_string(i) + " does not start a condition";
                    return false;
                }
                (out += " 1 ", out += kXorToken, out += ' ');
            }
            else if (IsWord(word, "true")) out += " 1 ";
            else if (IsWord(word, "false")) out += " 0 ";
            else out += word;
            i = j;
            continue;
        }
        if (c == '#') {
            error = "Unexpected character \"#\" at position " + std::to_string(i);
            return false;
        }
        if (c == '!' && (i + 1 >= in.size() || in[i + 1] != '=')) {
            if (!NotMayStandHere(out)) {
                error = "\"!\" at position " + std::to_string(i) + " does not start a condition";
                return false;
            }
            (out += " 1 ", out += kXorToken, out += ' ');
            ++i;
            continue;
        }
        if (c == '=') {
            bool comparison = (i + 1 < in.size() && in[i + 1] == '=');
            bool tail = i > 0 && (in[i - 1] == '!' || in[i - 1] == '<' || in[i - 1] == '>');
            if (!comparison && !tail) {
                error = "Unexpected \"=\" at position " + std::to_string(i) + " (comparison is \"==\")";
                return false;
            }
            if (comparison) {
                out += "==";
                i += 2;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return true;
}

double XorOp(double a, double b) { return ((a != 0) != (b != 0)) ? 1.0 : 0.0; }

class Evaluator {
public:
    Evaluator() {
        // Only the language: no functions, no constants such as _pi; "sum" or "min" are plain names.
        parser_.ClearFun();
        parser_.ClearConst();
        parser_.DefineOprt(kXorToken, XorOp, mu::prLOGIC);
        parser_.SetVarFactory(&Evaluator::NewVariable, this);
    }

    ExprResult Evaluate(std::string_view text) {
        std::lock_guard lock(mutex_);
        std::string key(text);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        ExprResult result = Compute(text);
        if (cache_.size() >= Expression::kMaxCacheEntries) cache_.clear();
        cache_.emplace(std::move(key), result);
        return result;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        cache_.clear();
    }

    size_t Size() {
        std::lock_guard lock(mutex_);
        return cache_.size();
    }

private:
    // Names that no counter replaced become variables that stay 0 (nothing can assign them).
    static double* NewVariable(const char*, void* self) {
        auto* evaluator = static_cast<Evaluator*>(self);
        evaluator->variables_.push_back(0.0);
        return &evaluator->variables_.back();
    }

    ExprResult Compute(std::string_view text) {
        ExprResult result;
        std::string rewritten;
        if (!Rewrite(text, rewritten, result.error)) return result;
        // Names accumulate in the parser; drop them now and then so odd inputs cannot grow it for ever.
        if (variables_.size() > 4096) {
            parser_.ClearVar();
            variables_.clear();
        }
        try {
            parser_.SetExpr(rewritten);
            double value = parser_.Eval();  // compiles on first use; syntax errors surface here
            if (parser_.GetNumResults() != 1) {
                result.error = "A formula has one value, found a list separated by commas";
                return result;
            }
            result.ok = true;
            result.value = value;
        } catch (const mu::Parser::exception_type& e) {
            result.error = e.GetMsg();
        }
        return result;
    }

    std::mutex mutex_;
    mu::Parser parser_;
    std::deque<double> variables_;  // stable addresses, as muparser keeps pointers to them
    std::unordered_map<std::string, ExprResult> cache_;
};

Evaluator& Shared() {
    static Evaluator evaluator;
    return evaluator;
}

}  // namespace

bool ExprResult::finite() const { return std::isfinite(value); }

ExprResult Expression::EvaluateNumber(std::string_view text) { return Shared().Evaluate(text); }

LogicResult Expression::EvaluateLogic(std::string_view text) {
    ExprResult number = Shared().Evaluate(text);
    LogicResult logic;
    logic.ok = number.ok;
    logic.error = number.error;
    if (number.ok) {
        logic.value = number.value != 0.0;
        logic.finite = number.finite();
    }
    return logic;
}

void Expression::ClearCache() { Shared().Clear(); }

size_t Expression::CacheSize() { return Shared().Size(); }

}  // namespace engine
