#pragma once
// A cursor over text for the small date and time-span parsers; each step returns false on a mismatch.
#include <cctype>
#include <cstdint>
#include <string_view>

namespace engine {

struct TextReader {
    std::string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    char peek() const { return done() ? '\0' : s[i]; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }
    bool isDigit() const { return !done() && std::isdigit(static_cast<unsigned char>(s[i])); }
    // Between minDigits and maxDigits decimal digits, not followed by another digit.
    bool number(int minDigits, int maxDigits, int& value) {
        value = 0;
        int n = 0;
        while (isDigit() && n < maxDigits) {
            value = value * 10 + (s[i++] - '0');
            ++n;
        }
        return n >= minDigits && !isDigit();
    }
    // Exactly `count` digits, whatever follows.
    bool fixed(int count, int& value) {
        value = 0;
        for (int n = 0; n < count; ++n) {
            if (!isDigit()) return false;
            value = value * 10 + (s[i++] - '0');
        }
        return true;
    }
    // 1..maxDigits digits into a 64-bit value; more digits than that is a mismatch.
    bool digits(int maxDigits, int64_t& value, int& count) {
        value = 0;
        count = 0;
        while (isDigit()) {
            if (count == maxDigits) return false;
            value = value * 10 + (s[i++] - '0');
            ++count;
        }
        return count > 0;
    }
};

}  // namespace engine
