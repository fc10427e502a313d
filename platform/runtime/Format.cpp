/*
 * Turns numbers and other values into text from .NET-style format strings, with fixed separators
 * and no locale. ComposeArgs splits a composite string into literal text and items, and passes
 * each item's argument to Apply, which picks default text, a one-letter standard format or a
 * custom pattern. Fixed, grouped and pattern output goes through one decimal form: the value
 * becomes a Decimal, is rounded once, and is then cut into whole and fraction digits. NaN and
 * infinities must be filtered out before that conversion, because it reads only digits. Malformed
 * formats throw std::invalid_argument, and nothing is kept between calls.
 */
#include "platform/runtime/Format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

// A decimal value as 0.d1d2d3... x 10^scale. digits has no leading or trailing zeros; empty is zero.
struct Decimal {
    // 123.45 is held as "12345" with scale 3, 1200 as "12" with scale 4, and 0.05 as "5" with
    // scale -1.
    std::string digits;
    int scale = 0;
    // Set apart from the digits, so a floating -0.0, or a negative value rounded down to nothing,
    // still carries its sign.
    bool negative = false;
    bool isZero() const { return digits.empty(); }
};

void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero must have one form, with scale 0; otherwise a leftover scale would make IntegerPart pad
    // an empty digit string into "000".
    if (d.digits.empty()) d.scale = 0;
}

// Reads to_chars' scientific text "d[.ddd]e±XX" of a non-negative finite value.
Decimal FromScientific(const char* begin, const char* end) {
    // "1.2345e+02" gives the digits "12345" and exponent 2. One digit stands before the point
    // there and none in Decimal, so the scale is the exponent plus one, here 3.
    Decimal d;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits.push_back(*p);
    int exponent = 0;
    if (p != end) {
        ++p;
        // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over;
        // otherwise the exponent would stay 0.
        if (p != end && *p == '+') ++p;
        std::from_chars(p, end, exponent);
    }
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{};
    d.digits.erase(0, lead);
    d.scale = exponent + 1;
    TrimTrailingZeros(d);
    return d;
}

// precision < 0: shortest round-trip digits; otherwise that many significant digits.
template <typename F>
Decimal FromFloating(F value, int precision) {
    Decimal d;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    bool negative = std::signbit(value);
    F mag = std::fabs(value);
    if (mag != 0) {
        char buf[64];
        // In scientific form to_chars counts the digits after the point, so asking for 15
        // significant digits means passing 14.
        auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific)
                               : std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, precision - 1);
        d = FromScientific(buf, r.ptr);
    }
    d.negative = negative;
    return d;
}

Decimal FromUnsigned(uint64_t mag, bool negative) {
    Decimal d;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, mag);
    d.digits.assign(buf, r.ptr);
    d.scale = static_cast<int>(d.digits.size());
    // An integer has no negative zero, so the sign is dropped when the magnitude is 0.
    d.negative = negative && mag != 0;
    TrimTrailingZeros(d);
    return d;
}

Decimal FromInteger(int64_t v) {
    // Negating in unsigned arithmetic keeps the smallest int64_t defined: its magnitude,
    // 9223372036854775808, does not fit in the signed type.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// The decimal a numeric format works on: integers exactly; floating values at 15 (double) or 7 (float)
// significant digits, which is what makes "midpoint away from zero" hold for the value as written.
Decimal ToDecimal(const FormatArg& a) {
    switch (a.type()) {
        case FormatArg::Type::Int: return FromInteger(a.asInt());
        case FormatArg::Type::UInt: return FromUnsigned(a.asUInt(), false);
        // Example for the double case below: 2.675 is stored slightly under its written value, but
        // at 15 digits it reads 2.67500000000000, so two decimals give 2.68 and not 2.67.
        case FormatArg::Type::Float: return FromFloating(a.asFloat(), 7);
        case FormatArg::Type::Double: return FromFloating(a.asDouble(), 15);
        default: return Decimal{};
    }
}

// Keeps `keep` leading digits, rounding half away from zero (the sign is held apart).
void RoundDigits(Decimal& d, int keep) {
    if (d.isZero()) return;
    // The cut lies more than one place above the first digit, so even a 9 there cannot round up:
    // 0.0009 at two decimals has scale -3 and keep -1, and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (static_cast<size_t>(keep) >= d.digits.size()) return;
    // keep may be 0 here, when the first digit alone decides: 0.005 at two decimals has scale -2
    // and keep 0, and the 5 carries into a new leading 1, giving 0.01.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
        // Every kept digit was a 9, so the carry makes the number one place longer. 9.996 at two
        // decimals keeps "999", which becomes "1" with scale 2, that is 10.00.
        if (d.digits.empty()) {
            d.digits = "1";
            ++d.scale;
        } else {
            ++d.digits.back();
        }
    }
    TrimTrailingZeros(d);
}

std::string IntegerPart(const Decimal& d) {
    if (d.scale <= 0) return "0";
    std::string s = d.digits.substr(0, static_cast<size_t>(d.scale));
    // Puts back the zeros that trimming removed: "12" with scale 4 becomes "1200".
    s.append(static_cast<size_t>(d.scale) - s.size(), '0');
    return s;
}

std::string FractionPart(const Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        // A negative index stands for a zero between the point and the first digit, and one past
        // the end for a trimmed zero. For 0.05 (scale -1) with three decimals the indexes are -1,
        // 0 and 1, giving "050".
        int idx = d.scale + i;
        s.push_back(idx >= 0 && static_cast<size_t>(idx) < d.digits.size() ? d.digits[static_cast<size_t>(idx)] : '0');
    }
    return s;
}

std::string Group(const std::string& integer) {
    std::string out;
    size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        // Counting the digits still to come places the commas from the right: in "1234567" six
        // remain after the 1, so the result is "1,234,567".
        size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// The "G" layout of shortest digits: fixed unless the exponent leaves the type's digits.
std::string GeneralText(const Decimal& d, int typeDigits) {
    std::string out;
    if (d.negative) out.push_back('-');
    if (d.isZero()) return out + "0";
    int nd = static_cast<int>(d.digits.size());
    int maxDigits = nd > typeDigits ? nd : typeDigits;
    // A scale of -3 is the smallest still written out: 0.0001 stays fixed, while 0.00001 has scale
    // -4 and becomes "1E-05". At the other end, with 17 type digits, 1e16 (scale 17) is written in
    // full and 1e17 becomes "1E+17".
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (nd > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        int e = d.scale - 1;
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        int mag = e < 0 ? -e : e;
        if (mag < 10) out.push_back('0');
        out += std::to_string(mag);
    } else if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
    } else if (d.scale >= nd) {
        out += d.digits;
        out.append(static_cast<size_t>(d.scale - nd), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.scale));
        out.push_back('.');
        out.append(d.digits, static_cast<size_t>(d.scale));
    }
    return out;
}

// Returns true with the finished text in out, or false with out untouched. Call it before
// FromFloating: to_chars writes "inf" or "nan" for these values, and FromScientific would store
// those letters as digits.
template <typename F>
bool NonFinite(F v, std::string& out) {
    if (std::isnan(v)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out = v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

bool NonFiniteArg(const FormatArg& a, std::string& out) {
    if (a.type() == FormatArg::Type::Float) return NonFinite(a.asFloat(), out);
    if (a.type() == FormatArg::Type::Double) return NonFinite(a.asDouble(), out);
    return false;
}

std::string DefaultText(const FormatArg& a) {
    switch (a.type()) {
        case FormatArg::Type::Int: return std::to_string(a.asInt());
        case FormatArg::Type::UInt: return std::to_string(a.asUInt());
        case FormatArg::Type::Float: return Format::ToText(a.asFloat());
        case FormatArg::Type::Double: return Format::ToText(a.asDouble());
        case FormatArg::Type::Bool: return Format::ToText(a.asBool());
        case FormatArg::Type::Char: return std::string(1, a.asChar());
        case FormatArg::Type::Text: return std::string(a.asText());
    }
    return {};
}

// Being noreturn lets switch cases call this without a break or return after it.
[[noreturn]] void BadFormat(std::string_view format, const std::string& why) {
    throw std::invalid_argument("Bad format \"" + std::string(format) + "\": " + why);
}

// A standard format is one letter and an optional precision of up to nine digits.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // Nine digits at most keep the precision at or below 999,999,999, so the sum below cannot
    // overflow an int.
    if (format.empty() || format.size() > 10) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 means no precision was given, which Standard treats differently from an explicit 0: "F"
    // prints two decimals, "F0" none.
    precision = -1;
    if (format.size() == 1) {
        letter = c;
        return true;
    }
    int p = 0;
    for (size_t i = 1; i < format.size(); ++i) {
        // Text such as "X0.0" is no standard format; returning false sends it to Custom as a
        // pattern.
        if (format[i] < '0' || format[i] > '9') return false;
        p = p * 10 + (format[i] - '0');
    }
    letter = c;
    precision = p;
    return true;
}

// Works in two passes, because rounding and digit placement need the whole pattern's shape before
// the first character is written. The first pass also checks escapes and quotes, which the second
// relies on when it reads past them without bounds checks.
std::string Custom(const FormatArg& a, std::string_view fmt) {
    // Pass 1: read the shape of the number out of the pattern.
    int intSlots = 0, fracSlots = 0, firstIntZero = -1, lastFracZero = -1, percent = 0;
    int trailingCommas = 0, scaleCommas = 0;
    bool seenPoint = false, grouping = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        switch (c) {
            case '0':
            case '#':
                if (!seenPoint) {
                    // A comma means grouping only once another integer placeholder follows it.
                    // Commas left pending at the point or at the end of the pattern divide by 1000
                    // each instead: "#,##0" groups, while "0,," shows 1234567 as "1".
                    if (trailingCommas > 0) grouping = true;
                    trailingCommas = 0;
                    // From the first '0' on, integer placeholders must show a digit even where
                    // they are written '#', so only its position is kept. lastFracZero does the
                    // same from the other side of the point.
                    if (c == '0' && firstIntZero < 0) firstIntZero = intSlots;
                    ++intSlots;
                } else {
                    if (c == '0') lastFracZero = fracSlots;
                    ++fracSlots;
                }
                break;
            case '.':
                if (!seenPoint) {
                    scaleCommas = trailingCommas;
                    trailingCommas = 0;
                    seenPoint = true;
                }
                break;
            case ',':
                if (!seenPoint && intSlots > 0) ++trailingCommas;
                break;
            case '%': ++percent; break;
            case ';': BadFormat(fmt, "format sections (';') are not supported");
            case '\\':
                if (++i >= fmt.size()) BadFormat(fmt, "'\\' at the end escapes nothing");
                break;
            case '\'':
            case '"': {
                size_t close = fmt.find(c, i + 1);
                if (close == std::string_view::npos) BadFormat(fmt, "unterminated quoted text");
                i = close;
                break;
            }
            default: break;
        }
    }
    if (!seenPoint) scaleCommas = trailingCommas;

    Decimal d = ToDecimal(a);
    // Multiplying by powers of ten only moves the scale, so no digits are lost. 0.256 with "0.0%"
    // goes from scale 0 to 2 and prints "25.6%". This has to come before rounding, which counts
    // decimals of the scaled value.
    if (!d.isZero()) d.scale += 2 * percent - 3 * scaleCommas;
    RoundDigits(d, d.scale + fracSlots);

    // Below one the whole part is empty rather than "0", so "#.##" prints 0.5 as ".5"; a '0'
    // placeholder brings the zero back through the padding below.
    std::string whole = d.scale > 0 ? IntegerPart(d) : std::string();
    size_t minWhole = firstIntZero >= 0 ? static_cast<size_t>(intSlots - firstIntZero) : 0;
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    std::string frac = FractionPart(d, fracSlots);
    // Fraction digits up to the last '0' placeholder stay, and later zeros go: "0.0#" keeps one
    // decimal, so 2 prints as "2.0".
    size_t keepFrac = static_cast<size_t>(lastFracZero + 1);
    while (frac.size() > keepFrac && frac.back() == '0') frac.pop_back();

    // Pass 2: write the pattern, putting the digits in its placeholders.
    std::string out;
    // A value that rounds to zero loses its sign here: -0.004 with "0.00" gives "0.00". Standard
    // keeps it, so "F2" gives "-0.00".
    if (d.negative && !d.isZero()) out.push_back('-');
    size_t slots = static_cast<size_t>(intSlots);
    size_t extra = whole.size() > slots ? whole.size() - slots : 0;  // digits beyond the placeholders
    // Digits fill the placeholders from the right. 42 in "####" gives 2, so the first two
    // placeholders write nothing. 12345 in "##-##" has one extra digit, written ahead of the first
    // placeholder, giving "123-45".
    size_t firstFilled = slots - (whole.size() - extra);               // first placeholder given a digit
    size_t wholePos = 0;
    auto emitWhole = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) {
            out.push_back(whole[wholePos++]);
            size_t left = whole.size() - wholePos;
            // Grouping follows the digits that remain, not where the comma stands in the pattern,
            // so padding zeros are grouped too: 7 with "0,000" gives "0,007".
            if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
        }
    };
    size_t intIndex = 0, fracIndex = 0;
    bool pointDone = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        switch (c) {
            case '0':
            case '#':
                if (!pointDone) {
                    if (intIndex == 0) emitWhole(extra);
                    if (intIndex >= firstFilled) emitWhole(1);
                    ++intIndex;
                } else {
                    if (fracIndex < frac.size()) out.push_back(frac[fracIndex]);
                    ++fracIndex;
                }
                break;
            case '.':
                if (!pointDone) {
                    // Without integer placeholders nothing has written the whole part yet, so it
                    // goes out before the point: 12.5 with ".00" gives "12.50".
                    if (intSlots == 0) emitWhole(whole.size());
                    // The point disappears together with the last fraction digit: 5 with "0.##"
                    // gives "5".
                    if (!frac.empty()) out.push_back('.');
                    pointDone = true;
                }
                break;
            case ',': break;
            case '\\': out.push_back(fmt[++i]); break;
            case '\'':
            case '"': {
                size_t close = fmt.find(c, i + 1);
                out.append(fmt.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            default: out.push_back(c); break;
        }
    }
    return out;
}

}  // namespace

std::string Format::ToText(float value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    // The float overload finds the shortest digits that identify a float, so 0.1f prints "0.1";
    // widening it to double first would bring out its extra binary digits.
    return GeneralText(FromFloating(value, -1), 9);
}

std::string Format::ToText(double value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    return GeneralText(FromFloating(value, -1), 17);
}

std::string Format::Standard(const FormatArg& a, char specifier, int precision) {
    std::string special;
    // Comes before the specifier is looked at, so NaN gives "NaN" even with 'D' or 'X', which
    // reject finite floating values.
    if (NonFiniteArg(a, special)) return special;
    bool integer = a.type() == FormatArg::Type::Int || a.type() == FormatArg::Type::UInt;
    // Rebuilt only to name the format in error messages.
    std::string fmt(1, specifier);
    if (precision >= 0) fmt += std::to_string(precision);

    switch (specifier) {
        case 'N':
        case 'n':
        case 'F':
        case 'f': {
            int decimals = precision < 0 ? 2 : precision;
            if (decimals > 99) BadFormat(fmt, "precision above 99 is not supported");
            Decimal d = ToDecimal(a);
            RoundDigits(d, d.scale + decimals);
            std::string whole = IntegerPart(d);
            bool grouped = specifier == 'N' || specifier == 'n';
            std::string out = d.negative ? "-" : "";
            out += grouped ? Group(whole) : whole;
            if (decimals > 0) out += "." + FractionPart(d, decimals);
            return out;
        }
        case 'D':
        case 'd': {
            if (!integer) BadFormat(fmt, "'D' applies to integers only");
            Decimal d = ToDecimal(a);
            std::string digits = d.isZero() ? "0" : IntegerPart(d);
            // The precision is a minimum digit count without the sign: -5 with "D3" gives "-005".
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (d.negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            if (!integer) BadFormat(fmt, "'X' applies to integers only");
            uint64_t bits = a.type() == FormatArg::Type::Int ? static_cast<uint64_t>(a.asInt()) : a.asUInt();
            // A two-byte -1 is masked to "ffff" instead of sixteen digits. Eight-byte values skip
            // the mask, since shifting a 64-bit value by 64 is undefined.
            if (a.byteSize() < 8) bits &= (uint64_t{1} << (8 * a.byteSize())) - 1;  // two's complement of its own width
            char buf[20];
            auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
            std::string digits(buf, r.ptr);
            if (specifier == 'X')
                for (char& ch : digits) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return digits;
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            if (precision > 0) BadFormat(fmt, "a precision for 'G' or 'R' is not supported");
            return DefaultText(a);
        default: BadFormat(fmt, std::string("unknown format specifier '") + specifier + "'");
    }
}

std::string Format::Apply(const FormatArg& value, std::string_view format) {
    switch (value.type()) {
        case FormatArg::Type::Bool:
        case FormatArg::Type::Char:
        case FormatArg::Type::Text: return DefaultText(value);  // not formattable in .NET: format ignored
        default: break;
    }
    if (format.empty()) return DefaultText(value);
    char letter;
    int precision;
    // Standard formats are tried first, so a lone letter is never taken as literal pattern text;
    // an unknown one throws.
    if (ParseStandard(format, letter, precision)) return Standard(value, letter, precision);
    std::string special;
    if (NonFiniteArg(value, special)) return special;
    return Custom(value, format);
}

// Parses items of the form {index[,width][:format]}, with spaces allowed around the index and the
// width. Errors found here report the byte position in the format; those thrown by Apply name only
// the item's own format.
std::string Format::ComposeArgs(std::string_view format, std::span<const FormatArg> args) {
    auto fail = [&](size_t pos, const std::string& why) {
        throw std::invalid_argument("Bad composite format \"" + std::string(format) + "\" at " + std::to_string(pos) +
                                    ": " + why);
    };
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            fail(i, "'}' without a matching '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        size_t start = i++;
        auto skipSpaces = [&] {
            while (i < n && format[i] == ' ') ++i;
        };
        auto readNumber = [&](int& value) {
            size_t from = i;
            value = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                // Checked before each further digit, so the value cannot pass 1,000,009 and the
                // multiplication stays within int.
                if (value > 100000) fail(from, "number too large");
                value = value * 10 + (format[i++] - '0');
            }
            return i > from;
        };
        skipSpaces();
        int index = 0;
        if (!readNumber(index)) fail(start, "expected an argument index after '{'");
        skipSpaces();
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            bool left = i < n && format[i] == '-';
            if (left) ++i;
            if (!readNumber(alignment)) fail(start, "expected a width after ','");
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (i < n && format[i] == ':') {
            // The item format runs to the first '}', so it cannot contain a brace, even quoted or
            // escaped. Spaces after the colon belong to it.
            size_t from = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            if (i < n && format[i] == '{') fail(i, "'{' inside a format item");
            itemFormat = format.substr(from, i - from);
        }
        if (i >= n || format[i] != '}') fail(start, "format item not closed by '}'");
        ++i;
        if (static_cast<size_t>(index) >= args.size())
            fail(start, "index " + std::to_string(index) + " is past the " + std::to_string(args.size()) + " argument(s)");

        std::string text = Apply(args[static_cast<size_t>(index)], itemFormat);
        // Width counts characters, not UTF-8 bytes, so Chinese texts line up.
        size_t chars = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: two Chinese characters
        // of three bytes each count as 2, so a width of 5 adds three spaces.
        for (unsigned char ch : text)
            if ((ch & 0xC0) != 0x80) ++chars;
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // Text wider than the field is written whole, never cut.
        size_t pad = width > chars ? width - chars : 0;
        // A positive width puts the padding in front and aligns right; a negative one puts it
        // behind and aligns left.
        if (alignment > 0) out.append(pad, ' ');
        out += text;
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
