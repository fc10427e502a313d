#pragma once
// A signed duration in ticks of 100 ns, with .NET's TimeSpan rules: truncating components, throwing on
// overflow, and the constant text form "[-][d.]hh:mm:ss[.fffffff]" that saved data and logs use.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Throw std::overflow_error when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Full tick precision, truncated toward zero (as .NET Core 3.0 and later). NaN or a value outside
    // the range throws std::overflow_error.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return ticks_; }
    // Components of the duration; all carry its sign (-90 s has Minutes() == -1, Seconds() == -30).
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }

    TimeSpan Duration() const;  // absolute value; throws for MinValue
    TimeSpan Negate() const { return -*this; }

    // Arithmetic throws std::overflow_error instead of wrapping.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan operator*(double factor) const;  // rounded to the nearest tick
    TimeSpan operator/(double divisor) const;
    double operator/(TimeSpan other) const { return static_cast<double>(ticks_) / static_cast<double>(other.ticks_); }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]": 59 s -> "00:00:59", 1.5 s -> "00:00:01.5000000".
    std::string ToString() const;
    // Reads "[ws][-]{d | [d.]h:mm[:ss[.f…]]}[ws]": one or two digits for hours, minutes and seconds,
    // one to seven fraction digits. Parse throws std::invalid_argument (or std::overflow_error).
    static bool TryParse(std::string_view text, TimeSpan& out);
    static TimeSpan Parse(std::string_view text);

private:
    int64_t ticks_ = 0;
};

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace engine
