#pragma once
// The arithmetic of the money fly-in, double income and the inactive-floor income, kept apart from the routines
// that use it so that its rules can be checked on their own.
#include <cstdint>
#include <span>
#include <vector>

#include "core/gamemanager/EarningType.h"

struct MoneyAnimation {
    // Banknotes for an amount: the thresholds hold a count per power of ten, interpolated between the
    // powers around the amount. 0 for an amount of 0 or less or an empty table.
    static int BanknoteCount(int amount, std::span<const int32_t> thresholds);
    // What each note carries: amount / count, 0 when count is 0.
    static int NoteValue(int amount, int count) { return count > 0 ? amount / count : 0; }
    // More notes than this would only empty the prop pool: the count is cut to it.
    static constexpr int kMaxBanknotes = 500;
};

// Hands out the notes of one amount: the note value each time, the rest of the amount last. An amount
// of 0 or less, or a note value of 0, gives no notes at all.
class BanknoteSplit {
public:
    BanknoteSplit(int amount, int noteValue) : amount_(amount), noteValue_(noteValue) {}
    bool Next(int& note);
    int64_t sent() const { return sent_; }
    // All notes of the amount, in order (tests and tools).
    static std::vector<int> All(int amount, int noteValue);

private:
    int amount_;
    int noteValue_;
    int64_t sent_ = 0;
};

// The inactive floors' income: fractions of cash collect here and are paid in steps of 20.
class IncomeCarry {
public:
    static constexpr int kStep = 20;
    // Adds cash and answers what is to be paid now: the largest multiple of 20 the carry holds (0 below 20).
    int Add(double cash);
    double carry() const { return carry_; }

private:
    double carry_ = 0;
};


struct EarningRules {
    // Double income doubles an earning when every flag of its type is among the flags it covers.
    static bool Doubles(bool doubleIncome, EarningType covered, EarningType type) {
        return doubleIncome && (type & covered) == type;
    }
};
