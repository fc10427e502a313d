/*
 * Does calendar arithmetic on a count of 100 ns ticks since 0001-01-01, paired with a kind: Utc,
 * Local or Unspecified. Year, month and day are worked out from the ticks on demand by ToCivil,
 * and CivilTicks goes the other way after validating its input. Conversions between local time and
 * UTC ask the current Clock for the offset, so their results depend on the clock installed. The
 * Try functions write their output on success alone, and the throwing variants are built on them.
 */
#include "platform/runtime/DateTime.h"

#include "platform/runtime/TextReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/runtime/Clock.h"

namespace engine {
namespace {

// Days before each month: entry m - 1 is the count before month m and entry m the count after it,
// so the 13th entry is the length of the year.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Leap days included: 400 * 365 + 97, then 100 * 365 + 24, then 4 * 365 + 1.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

// The binary form keeps ticks in the low 62 bits and the kind in the top two; neither flag set
// means Unspecified.
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;
constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;  // 2^62, the wrap of the 62-bit tick field

[[noreturn]] void ThrowRange(const char* what) { throw std::out_of_range(what); }

bool InRange(int64_t ticks) { return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks; }

int64_t Clamp(int64_t ticks) {
    return ticks < DateTime::MinTicks ? DateTime::MinTicks : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Saturating, so an absurd offset from a test clock cannot overflow; callers clamp or reject after.
int64_t AddSat(int64_t a, int64_t b) {
    int64_t r;
    // A sum can overflow only when both operands share a sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Whole days since 0001-01-01, which is day 0; the date must already be valid, as month indexes
// the table. For 2000-03-01, y is 1999: 729635 + 499 - 19 + 4 = 730119, plus 60 days before March
// gives 730179.
int64_t DaysFromCivil(int year, int month, int day) {
    const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

bool ValidDate(int year, int month, int day) {
    // The month is tested before DaysInMonth is called, because that throws on a month outside 1
    // to 12.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second, int millisecond) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

int64_t CivilTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (!ValidDate(year, month, day)) ThrowRange("Year, Month, and Day parameters describe an unrepresentable DateTime");
    if (!ValidTime(hour, minute, second, millisecond)) ThrowRange("Hour, Minute, Second or Millisecond is out of range");
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           static_cast<int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

TimeSpan OffsetAtUtc(int64_t utcTicks) {
    // Clamped because the DateTime constructor throws, and a first guess near either end of the
    // calendar can fall outside it.
    return Clock::Current()->LocalOffset(DateTime(Clamp(utcTicks), DateTimeKind::Utc));
}

// Local wall time to UTC: take the offset at the first guess, then again at the instant it gives,
// which settles on the right side of a DST change outside the ambiguous hour.
int64_t LocalToUtcTicks(int64_t localTicks) {
    // Example: offset +1 h, going to +2 h at 01:00 UTC. For 01:30 local on that day, the lookup at
    // 01:30 UTC gives +2 h and a guess of 23:30 the day before; the offset there is +1 h, so the
    // answer is 00:30 UTC.
    int64_t guess = AddSat(localTicks, -OffsetAtUtc(localTicks).Ticks());
    return AddSat(localTicks, -OffsetAtUtc(guess).Ticks());
}

std::string_view Trim(std::string_view s) {
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    auto sp = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && sp(s.front())) s.remove_prefix(1);
    while (!s.empty() && sp(s.back())) s.remove_suffix(1);
    return s;
}

using Reader = TextReader;

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (!InRange(ticks)) ThrowRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(CivilTicks(year, month, day, 0, 0, 0, 0), kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(CivilTicks(year, month, day, hour, minute, second, 0), kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(CivilTicks(year, month, day, hour, minute, second, millisecond), kind) {}

DateTime DateTime::UtcNow() { return Clock::Current()->UtcNow(); }
DateTime DateTime::Now() { return Clock::Current()->Now(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) ThrowRange("Month must be between one and twelve");
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// Peels off the largest cycles first, leaving a zero-based day within the year. For 2000-02-29,
// day 730178 splits into 4 * 400, 3 * 100, 24 * 4 and 3 years with 59 left: year 1600 + 300 + 96 +
// 3 + 1 = 2000, and 59 - 31 + 1 = day 29 of February.
DateTime::Civil DateTime::ToCivil() const {
    int n = static_cast<int>(ticks_ / TimeSpan::TicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // Without the cap, 2000-12-31 would divide as 146096 / 36524 = 4 with nothing left and come
    // out as 2001-01-01.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    Civil c{};
    c.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    c.dayOfYear = n + 1;
    const int* table = IsLeapYear(c.year) ? kDaysToMonth366 : kDaysToMonth365;
    // The loop ends by month 12 at the latest, as n is below the year's length, the table's last
    // entry.
    int m = 1;
    while (n >= table[m]) ++m;
    c.month = m;
    c.day = n - table[m - 1] + 1;
    return c;
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::DayOfYear() const { return ToCivil().dayOfYear; }

// Day 0 yields 1, so the enum has to count from Sunday as 0. For 2000-01-01, (730119 + 1) % 7 = 6,
// a Saturday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(Raw{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, ticks, &r) || !InRange(r))
        ThrowRange("The added or subtracted value results in an un-representable DateTime");
    return DateTime(Raw{}, r, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    int64_t r;
    // Subtracts directly instead of adding the negated span, since the smallest int64 has no
    // positive counterpart.
    if (__builtin_sub_overflow(ticks_, span.Ticks(), &r) || !InRange(r))
        ThrowRange("The added or subtracted value results in an un-representable DateTime");
    return DateTime(Raw{}, r, kind_);
}

DateTime DateTime::AddSaturated(TimeSpan span) const {
    // Two stages: AddSat stops at the int64 limits, then the clamp brings the result back to the
    // calendar's nearer end.
    return DateTime(Raw{}, std::clamp(AddSat(ticks_, span.Ticks()), MinTicks, MaxTicks), kind_);
}

DateTime DateTime::AddSecondsSaturated(double seconds) const {
    // NaN would fail both comparisons below and reach the integer cast, which is undefined for it;
    // the time is returned unchanged instead.
    if (std::isnan(seconds)) return *this;
    const double ticks = seconds * static_cast<double>(TimeSpan::TicksPerSecond);
    // The whole calendar is below 2^62 ticks, so anything beyond that many either way lands on an end.
    constexpr double kBeyond = 4.6e18;
    // The limits are tested before the cast because converting a double too large for int64 is
    // undefined. A span of MaxTicks either way is enough to reach the calendar's end from any
    // start.
    const int64_t whole = ticks >= kBeyond ? MaxTicks : ticks <= -kBeyond ? -MaxTicks : static_cast<int64_t>(ticks);
    return AddSaturated(TimeSpan(whole));
}

// Whole units are multiplied exactly in int64 and just the fraction goes through double, which
// keeps large values precise. AddDays(1.5) gives 864,000,000,000 + 432,000,000,000 ticks. Anything
// finer than a tick is cut toward zero, and the limit on value keeps the product from overflowing.
DateTime DateTime::AddUnits(double value, int64_t ticksPerUnit) const {
    double maxUnits = static_cast<double>(MaxTicks / ticksPerUnit);
    if (!(std::fabs(value) <= maxUnits)) ThrowRange("Value to add was out of range");  // NaN lands here too
    double whole = std::trunc(value);
    int64_t ticks = static_cast<int64_t>(whole) * ticksPerUnit +
                    static_cast<int64_t>((value - whole) * static_cast<double>(ticksPerUnit));
    return AddTicks(ticks);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddUnits(value, TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddSeconds(double value) const { return AddUnits(value, TimeSpan::TicksPerSecond); }
DateTime DateTime::AddMinutes(double value) const { return AddUnits(value, TimeSpan::TicksPerMinute); }
DateTime DateTime::AddHours(double value) const { return AddUnits(value, TimeSpan::TicksPerHour); }
DateTime DateTime::AddDays(double value) const { return AddUnits(value, TimeSpan::TicksPerDay); }

// Counts in months, then shortens the day to fit the target month while keeping the time of day.
// 2023-01-31 plus 1 is 2023 * 12 + 0 + 1 = 24277, which is year 2023, month 2, and day 31 becomes
// 28.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) ThrowRange("Months value must be between +/-120000");
    Civil c = ToCivil();
    int total = c.year * 12 + (c.month - 1) + months;
    int year = total / 12, month = total % 12 + 1;
    // Also catches a negative total: -5 gives year 0 and a month below 1, and must be refused
    // before DaysInMonth sees it.
    if (year < 1 || year > 9999) ThrowRange("The added or subtracted value results in an un-representable DateTime");
    int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(Raw{}, DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) ThrowRange("Years value must be between +/-10000");
    // The limit above keeps the product within what AddMonths accepts. 29 February plus one year
    // becomes 28 February.
    return AddMonths(years * 12);
}

// An Unspecified value is read as local time here, whereas ToLocalTime reads it as UTC, so
// converting one there and back need not return the same time.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Raw{}, Clamp(LocalToUtcTicks(ticks_)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Near the ends of the calendar the shifted time is clamped, not refused.
    return DateTime(Raw{}, Clamp(AddSat(ticks_, OffsetAtUtc(ticks_).Ticks())), DateTimeKind::Local);
}

// A Local value is stored as its UTC instant, so reading it under another offset keeps the instant
// and changes the wall time. Utc and Unspecified values store their ticks as they are.
int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        int64_t stored = LocalToUtcTicks(ticks_);
        // Just below year 1 in UTC wraps into the top of the 62-bit field; FromBinary undoes it.
        if (stored < 0) stored += kTicksCeiling;
        return static_cast<int64_t>((static_cast<uint64_t>(stored) & kTicksMask) | kLocalFlag);
    }
    uint64_t flag = kind_ == DateTimeKind::Utc ? kUtcFlag : 0;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | flag);
}

// The local flag is tested first, so data with both flags set reads as Local.
bool DateTime::TryFromBinary(int64_t data, DateTime& out) {
    uint64_t bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (bits & kLocalFlag) {
        // Undoes the wrap made by ToBinary. Midnight on 0001-01-01 at +1 h is stored as 2^62 minus
        // one hour; this turns it back into minus one hour, and adding the offset gives 0. The
        // calendar ends well below 2^62, so real dates don't reach this last day of the field.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        int64_t local = AddSat(ticks, OffsetAtUtc(ticks).Ticks());
        if (!InRange(local)) return false;
        out = DateTime(Raw{}, local, DateTimeKind::Local);
        return true;
    }
    if (!InRange(ticks)) return false;
    out = DateTime(Raw{}, ticks, (bits & kUtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    return true;
}

DateTime DateTime::FromBinary(int64_t data) {
    DateTime result;
    if (!TryFromBinary(data, result)) throw std::invalid_argument("The binary data must result in a DateTime value between MinValue and MaxValue");
    return result;
}

std::string DateTime::ToBinaryText() const { return std::to_string(ToBinary()); }

bool DateTime::TryParseBinaryText(std::string_view text, DateTime& out) {
    text = Trim(text);
    // from_chars takes a minus sign but no plus, so a plus is removed first. Local values print as
    // negative numbers, because their flag is the sign bit.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t data = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), data);
    // The end must match as well, so digits followed by other text are refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    return TryFromBinary(data, out);
}

// Counts seconds on the local wall clock, not true Unix time: 1970-01-01 00:00 UTC at +2 h gives
// 7200. An Unspecified value is taken as already local.
int64_t DateTime::ToLocalUnixSeconds() const {
    int64_t local = kind_ == DateTimeKind::Utc ? ToLocalTime().ticks_ : ticks_;
    return (local - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromLocalUnixSeconds(int64_t seconds) {
    constexpr int64_t kMin = (MinTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Checked before the multiplication below, which could otherwise overflow.
    if (seconds < kMin || seconds > kMax) ThrowRange("Unix seconds are outside the calendar");
    return DateTime(Raw{}, UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Local);
}

// Accepts a date alone or with a time, where seconds, fraction and zone are optional. With a zone
// the result is converted to Utc; without one it is Local, with the digits taken as they stand.
bool DateTime::TryParseIso8601(std::string_view text, DateTime& out) {
    Reader r{Trim(text)};
    int year, month, day, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    if (!r.number(4, 4, year) || !r.eat('-') || !r.number(2, 2, month) || !r.eat('-') || !r.number(2, 2, day))
        return false;
    bool hasZone = false;
    int64_t offsetTicks = 0;
    if (!r.done()) {
        if (!(r.eat('T') || r.eat('t') || r.eat(' '))) return false;
        if (!r.number(2, 2, hour) || !r.eat(':') || !r.number(2, 2, minute)) return false;
        if (r.eat(':')) {
            if (!r.number(2, 2, second)) return false;
            if (r.eat('.') || r.eat(',')) {
                // Keep seven digits (a tick); further digits are dropped.
                int n = 0;
                if (!r.isDigit()) return false;
                while (r.isDigit()) {
                    if (n < 7) fraction = fraction * 10 + (r.s[r.i] - '0');
                    ++n;
                    ++r.i;
                }
                // Pads short fractions to ticks: ".5" becomes 5, then six zeros, 5,000,000 ticks
                // or half a second.
                for (; n < 7; ++n) fraction *= 10;
            }
        }
        if (r.eat('Z') || r.eat('z')) {
            hasZone = true;
        } else if (r.peek() == '+' || r.peek() == '-') {
            bool negative = r.peek() == '-';
            ++r.i;
            int oh = 0, om = 0;
            if (!r.fixed(2, oh)) return false;
            // Offset minutes may follow a colon, follow directly or be left out: +02:30, +0230 and
            // +02 are all read.
            if (r.eat(':') || r.isDigit()) {
                if (!r.fixed(2, om)) return false;
            }
            if (oh > 14 || om > 59) return false;
            hasZone = true;
            // The sign covers hours and minutes together, so -02:30 is minus 150 minutes.
            offsetTicks = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
        }
        if (!r.done()) return false;
    }
    // Checked here because CivilTicks throws on bad fields, while this function reports them by
    // returning false.
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second, 0)) return false;
    int64_t ticks = CivilTicks(year, month, day, hour, minute, second, 0) + fraction;
    if (!hasZone) {
        out = DateTime(Raw{}, ticks, DateTimeKind::Local);
        return true;
    }
    // The offset is local minus UTC, so 12:00+02:00 becomes 10:00 UTC. That can leave the calendar
    // at either end, hence the check after it.
    ticks -= offsetTicks;
    if (!InRange(ticks)) return false;
    out = DateTime(Raw{}, ticks, DateTimeKind::Utc);
    return true;
}

DateTime DateTime::ParseIso8601(std::string_view text) {
    DateTime result;
    if (!TryParseIso8601(text, result))
        throw std::invalid_argument("'" + std::string(text) + "' is not an ISO-8601 date and time");
    return result;
}

// The fraction is written with seven digits, and only when it isn't zero. An Unspecified value
// gets no zone suffix, so TryParseIso8601 reads it back as Local.
std::string DateTime::ToIso8601() const {
    Civil c = ToCivil();
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(), Second());
    int fraction = static_cast<int>(ticks_ % TimeSpan::TicksPerSecond);
    if (fraction != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%07d", fraction);
    if (kind_ == DateTimeKind::Utc) {
        // Overwrites the terminating zero left by snprintf; the string is built from the length n,
        // so none is needed.
        buf[n++] = 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The offset is worked out through the same conversion as ToUniversalTime, so the printed
        // zone agrees with it around DST changes.
        int64_t minutes = (ticks_ - LocalToUtcTicks(ticks_)) / TimeSpan::TicksPerMinute;
        // The sign is taken before the value is made positive, so that both parts print without
        // one: -150 minutes gives -02:30.
        char sign = minutes < 0 ? '-' : '+';
        if (minutes < 0) minutes = -minutes;
        n += std::snprintf(buf + n, sizeof buf - n, "%c%02d:%02d", sign, static_cast<int>(minutes / 60 % 100),
                           static_cast<int>(minutes % 60));
    }
    return std::string(buf, static_cast<size_t>(n));
}

// Month comes first. Fractions of a second and the kind are dropped, so TryParse returns the value
// to the second, as Unspecified.
std::string DateTime::ToString() const {
    Civil c = ToCivil();
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(), Second());
    return std::string(buf, static_cast<size_t>(n));
}

// Reads month/day/year with an optional 24-hour time, whose seconds may be missing. No century is
// added to a short year.
bool DateTime::TryParse(std::string_view text, DateTime& out) {
    Reader r{Trim(text)};
    int month, day, year, hour = 0, minute = 0, second = 0;
    if (!r.number(1, 2, month) || !r.eat('/') || !r.number(1, 2, day) || !r.eat('/') || !r.number(1, 4, year))
        return false;
    if (!r.done()) {
        if (!r.eat(' ')) return false;
        while (r.eat(' ')) {
        }
        if (!r.number(1, 2, hour) || !r.eat(':') || !r.number(2, 2, minute)) return false;
        if (r.eat(':') && !r.number(2, 2, second)) return false;
        if (!r.done()) return false;
    }
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second, 0)) return false;
    out = DateTime(Raw{}, CivilTicks(year, month, day, hour, minute, second, 0), DateTimeKind::Unspecified);
    return true;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime result;
    if (!TryParse(text, result))
        throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid DateTime");
    return result;
}

}  // namespace engine
