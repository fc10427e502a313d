/*
 * Builds, combines, prints and parses durations held as one signed 64-bit tick count. Doubles are
 * range-checked before the cast to ticks, sums and differences use checked integer arithmetic, and
 * both report a result that does not fit by throwing std::overflow_error. Text goes the other way
 * through unsigned magnitudes, with the sign handled apart, because the most negative count has no
 * positive twin. TryParse reports bad text with false, and Parse wraps it to throw instead.
 */
#include "platform/runtime/TimeSpan.h"

#include "platform/runtime/TextReader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void ThrowTooLong() { throw std::overflow_error("TimeSpan overflowed because the duration is too long"); }

// Converts a count of units to ticks, dropping any part of a tick: 0.00019 ms is 1.9 ticks and
// becomes 1. The range test must come before the cast, since casting a double that does not fit is
// undefined behaviour.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    // NaN compares false with both bounds below, so it needs its own test.
    if (std::isnan(value)) throw std::overflow_error("TimeSpan cannot be built from NaN");
    double ticks = value * ticksPerUnit;
    // 2^63 as a double; anything at or above it (or below -2^63) does not fit in the tick count.
    if (ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) ThrowTooLong();
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Takes a tick count that the scaling operators have already rounded, so the cast here loses
// nothing.
TimeSpan FromDoubleTicks(double ticks) {
    if (std::isnan(ticks)) throw std::overflow_error("TimeSpan cannot be built from NaN");
    if (ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) ThrowTooLong();
    return TimeSpan(static_cast<int64_t>(ticks));
}

using Reader = TextReader;

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // int inputs cannot overflow this in int64; only the final scale to ticks can.
    int64_t totalMs = ((static_cast<int64_t>(days) * 86400 + static_cast<int64_t>(hours) * 3600 +
                        static_cast<int64_t>(minutes) * 60 + seconds) * 1000) + milliseconds;
    // The limits are divided instead of multiplying totalMs, so the test itself cannot overflow.
    // For 1 day, 2 h, 3 min, 4 s and 5 ms, totalMs is 93784005 and the result 937840050000 ticks.
    if (totalMs > INT64_MAX / TicksPerMillisecond || totalMs < INT64_MIN / TicksPerMillisecond) ThrowTooLong();
    ticks_ = totalMs * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, TicksPerDay); }

TimeSpan TimeSpan::Duration() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
    if (ticks_ == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t r;
    // The builtin reports overflow as a result, where a plain signed addition would be undefined
    // behaviour.
    if (__builtin_add_overflow(ticks_, other.ticks_, &r)) ThrowTooLong();
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) ThrowTooLong();
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("Negating the minimum value of a TimeSpan is invalid");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator*(double factor) const {
    // Math.Round: nearest tick, ties to even (the default rounding mode).
    return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) * factor));
}

// Ties go to the even tick: 5 ticks / 2 is 2.5 and gives 2, while 7 / 2 is 3.5 and gives 4. A zero
// divisor yields infinity, or NaN for a zero span, and FromDoubleTicks throws for both.
TimeSpan TimeSpan::operator/(double divisor) const {
    return FromDoubleTicks(std::nearbyint(static_cast<double>(ticks_) / divisor));
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so MinValue has no overflow.
    uint64_t mag = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    uint64_t days = mag / TicksPerDay;
    uint64_t rest = mag % TicksPerDay;
    unsigned h = static_cast<unsigned>(rest / TicksPerHour);
    unsigned m = static_cast<unsigned>(rest / TicksPerMinute % 60);
    unsigned s = static_cast<unsigned>(rest / TicksPerSecond % 60);
    // Ticks left within the second, 0 to 9999999. They are printed with seven digits because
    // leading zeros count: 1 ms is 10000 ticks and must read ".0010000".
    unsigned f = static_cast<unsigned>(rest % TicksPerSecond);

    // The longest text, that of MinValue, has 26 characters, so the buffer has ample room.
    char buf[64];
    int n = 0;
    if (ticks_ < 0) buf[n++] = '-';
    if (days != 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", h, m, s);
    if (f != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%07u", f);
    return std::string(buf, static_cast<size_t>(n));
}

// Leaves `out` untouched unless the whole text is accepted.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);

    Reader r{text};
    bool negative = r.eat('-');
    int64_t first = 0;
    int count = 0;
    if (!r.digits(8, first, count)) return false;  // days stay below 10675200

    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (r.done()) {
        days = first;  // a bare number is a count of days
    } else {
        // The character after the first number decides its meaning: "1.02:03" is 1 day, 2 h and 3
        // min, while "1:02" is 1 h and 2 min.
        if (r.eat('.')) {
            days = first;
            if (!r.digits(2, hours, count)) return false;
        } else {
            // The first number was read with the eight-digit limit for days, so as hours it has to
            // be held to two digits here.
            if (count > 2) return false;
            hours = first;
        }
        if (!r.eat(':') || !r.digits(2, minutes, count)) return false;
        if (r.eat(':')) {
            if (!r.digits(2, seconds, count)) return false;
            if (r.eat('.')) {
                if (!r.digits(7, fraction, count)) return false;
                // Scales a short fraction to ticks: ".5" reads as 5 with count 1, and six
                // multiplications make it 5000000.
                for (int k = count; k < 7; ++k) fraction *= 10;
            }
        }
        if (!r.done()) return false;
        if (hours > 23 || minutes > 59 || seconds > 59) return false;
    }

    // Build the magnitude in unsigned arithmetic; "-10675199.02:48:05.4775808" is MinValue exactly.
    unsigned __int128 mag = static_cast<unsigned __int128>(days) * TicksPerDay + hours * TicksPerHour +
                            minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    unsigned __int128 limit = negative ? static_cast<unsigned __int128>(INT64_MAX) + 1 : INT64_MAX;
    // Eight digits allow 99999999 days, about 8.6e19 ticks, which is more than 64 bits hold; the
    // 128-bit sum lets this comparison see the true size.
    if (mag > limit) return false;
    uint64_t m64 = static_cast<uint64_t>(mag);
    // Negating while unsigned is defined even for 2^63, which wraps to itself and converts to
    // INT64_MIN.
    out = TimeSpan(negative ? static_cast<int64_t>(0 - m64) : static_cast<int64_t>(m64));
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan result;
    if (!TryParse(text, result))
        throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid TimeSpan");
    return result;
}

}  // namespace engine
