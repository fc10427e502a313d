#pragma once
// A calendar instant in .NET's DateTime shape: ticks of 100 ns since 0001-01-01 00:00 plus a kind.
// Conversions between local and UTC ask the current Clock for the local offset, so tests and the
// headless loop control them. Saved dates use the 64-bit binary form of DateTime.ToBinary.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 00:00 UTC

    constexpr DateTime() = default;
    // All constructors throw std::out_of_range for a value outside 0001-01-01 .. 9999-12-31.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Read the current clock (Clock::Current()).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;                 // 1..366
    DateTime Date() const;                 // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Throw std::out_of_range when the result leaves the calendar. Fractions keep full tick precision
    // (truncated toward zero), as .NET 7 and later.
    DateTime AddTicks(int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the target month's length

    // For dates computed from stored or remote values: the result stops at MinValue or MaxValue
    // instead of throwing; a NaN adds nothing.
    DateTime AddSaturated(TimeSpan span) const;
    DateTime AddSecondsSaturated(double seconds) const;
    DateTime AddHoursSaturated(double hours) const { return AddSecondsSaturated(hours * 3600.0); }
    DateTime AddYears(int years) const;

    // Utc stays; Local and Unspecified are read as local time. Clamped to MinValue/MaxValue.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are read as UTC. Clamped to MinValue/MaxValue.
    DateTime ToLocalTime() const;

    // DateTime.ToBinary/FromBinary: ticks in bits 0-61; Utc sets bit 62; Local is stored as its UTC
    // ticks with bit 63 set and comes back converted with the current local offset.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);  // throws std::invalid_argument on bad data
    static bool TryFromBinary(int64_t data, DateTime& out);
    // The binary form as signed decimal text, the way dates are saved.
    std::string ToBinaryText() const;
    static bool TryParseBinaryText(std::string_view text, DateTime& out);

    // Whole seconds since 1970-01-01 00:00 counted on the local clock (a Utc value is converted to
    // local first; Unspecified is taken as a local reading). Truncated toward zero.
    int64_t ToLocalUnixSeconds() const;
    static DateTime FromLocalUnixSeconds(int64_t seconds);  // a Local value; throws std::out_of_range

    // "2026-12-18T09:30:00Z", "2026-12-18T09:30:00.25+02:00" (or +0200, +02) give Utc; without a zone the
    // text is a local time and gives Local. A space may stand for 'T'; the time may be left out.
    static bool TryParseIso8601(std::string_view text, DateTime& out);
    static DateTime ParseIso8601(std::string_view text);  // throws std::invalid_argument
    // "yyyy-MM-ddTHH:mm:ss[.fffffff]" and "Z" for Utc or the local offset for Local.
    std::string ToIso8601() const;

    // Invariant-culture date text "MM/dd/yyyy HH:mm:ss", used where a date is stored as text.
    std::string ToString() const;
    // Reads "M/d/yyyy[ H:mm[:ss]]"; the result is Unspecified.
    static bool TryParse(std::string_view text, DateTime& out);
    static DateTime Parse(std::string_view text);  // throws std::invalid_argument

    // As .NET, comparisons look at the ticks only, never the kind.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    struct Raw {};
    constexpr DateTime(Raw, int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    struct Civil {
        int year, month, day, dayOfYear;
    };
    Civil ToCivil() const;
    DateTime AddUnits(double value, int64_t ticksPerUnit) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{Raw{}, MinTicks, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::MaxValue{Raw{}, MaxTicks, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::UnixEpoch{Raw{}, UnixEpochTicks, DateTimeKind::Utc};

}  // namespace engine
