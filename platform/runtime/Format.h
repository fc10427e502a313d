#pragma once
// Number and composite formatting with .NET's invariant-culture rules, so texts read exactly as the game
// has always shown and saved them: shortest round-trip floats, "True"/"False", "n0" grouping, and
// string.Format-style composition ("{0}: {1:n0}/m").
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One argument of a composite format: a number, a bool, a character or text (viewed, not copied; it
// must outlive the call, which any argument of Format::Compose does).
class FormatArg {
public:
    enum class Type { Int, UInt, Float, Double, Bool, Char, Text };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : size_(sizeof(T)) {  // NOLINT: implicit by design
        if constexpr (std::is_signed_v<T>) {
            type_ = Type::Int;
            i_ = v;
        } else {
            type_ = Type::UInt;
            u_ = v;
        }
    }
    FormatArg(bool v) : type_(Type::Bool), b_(v) {}
    FormatArg(char v) : type_(Type::Char), c_(v) {}
    FormatArg(float v) : type_(Type::Float), f_(v) {}
    FormatArg(double v) : type_(Type::Double), d_(v) {}
    FormatArg(std::string_view v) : type_(Type::Text), s_(v) {}
    FormatArg(const std::string& v) : type_(Type::Text), s_(v) {}
    FormatArg(const char* v) : type_(Type::Text), s_(v ? std::string_view(v) : std::string_view()) {}

    Type type() const { return type_; }
    int64_t asInt() const { return i_; }
    uint64_t asUInt() const { return u_; }
    float asFloat() const { return f_; }
    double asDouble() const { return d_; }
    bool asBool() const { return b_; }
    char asChar() const { return c_; }
    std::string_view asText() const { return s_; }
    int byteSize() const { return size_; }  // width of the original integer, for hex

private:
    Type type_;
    int size_ = 0;
    union {
        int64_t i_;
        uint64_t u_;
        float f_;
        double d_;
        bool b_;
        char c_;
    };
    std::string_view s_;
};

class Format {
public:
    // .NET Core's default ToString(): the shortest text that reads back as the same value; exponent
    // notation ("1E+20", "1E-05") when the decimal exponent is below -4 or at least 17 for a double
    // (9 for a float) — beyond the digits the type can hold. -0 gives "-0"; "NaN", "Infinity".
    static std::string ToText(float value);
    static std::string ToText(double value);
    static std::string ToText(bool value) { return value ? "True" : "False"; }
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    static std::string ToText(T value) { return Apply(FormatArg(value), {}); }

    // value.ToString(format) in the invariant culture. Standard formats: N/n (grouped, default 2
    // decimals), F/f (fixed, default 2), D/d (integers, zero-padded), X/x (integers, hex), G/g/R/r
    // (default text, no precision). Custom formats of '0', '#', '.', ',' (grouping, or scaling by 1000
    // just before the point), '%', quoted literals and '\' escapes. Text, bools and characters ignore
    // the format. Throws std::invalid_argument for a format it cannot apply.
    //
    // Rounding is half away from zero on the decimal value: a double is first taken to 15
    // significant digits (a float to 7), as .NET's custom formats do, so 2.5 -> "3", 1.005 "F2" ->
    // "1.01", -0.5 "n0" -> "-1". A negative number that rounds to zero keeps its sign in N and F
    // ("-0.00", as .NET Core) and loses it in custom formats ("0").
    static std::string Apply(const FormatArg& value, std::string_view format);

    // "n<decimals>": 1234567 -> "1,234,567"; -1234.5 with 1 decimal -> "-1,234.5".
    template <typename T>
        requires std::is_arithmetic_v<T>
    static std::string FormatN(T value, int decimals = 0) { return Standard(FormatArg(value), 'N', decimals); }
    // "F<decimals>": 3.14159 -> "3.14".
    template <typename T>
        requires std::is_arithmetic_v<T>
    static std::string FormatFixed(T value, int decimals = 2) { return Standard(FormatArg(value), 'F', decimals); }

    // string.Format: "{index[,alignment][:format]}" items, "{{" and "}}" for braces. Throws
    // std::invalid_argument naming the problem for a malformed format or an index past the arguments.
    template <typename... Args>
    static std::string Compose(std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return ComposeArgs(format, std::span<const FormatArg>(list.data(), list.size()));
    }
    static std::string ComposeArgs(std::string_view format, std::span<const FormatArg> args);

private:
    static std::string Standard(const FormatArg& value, char specifier, int precision);
};

}  // namespace engine
