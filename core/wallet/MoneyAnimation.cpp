/*
 * Turns sums of money into notes and payments: how many notes stand for an amount, what each one
 * carries, and when gathered income is large enough to pay out. It works on plain numbers only.
 * The split and the carry keep a running total between calls, so each result depends on the calls
 * before it.
 */
#include "core/wallet/MoneyAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Vec.h"

int MoneyAnimation::BanknoteCount(int amount, std::span<const int32_t> thresholds) {
    if (amount <= 0 || thresholds.empty()) return 0;
    // floor(log10 a) and ceil(log10 a), counted in digits so that exact powers of ten stay exact.
    int p = 0;
    int64_t power = 1;
    while (power * 10 <= amount) {
        power *= 10;
        ++p;
    }
    const int q = power == amount ? p : p + 1;
    const int last = static_cast<int>(thresholds.size()) - 1;
    const int pc = std::clamp(p, 0, last);
    const int qc = std::clamp(q, 0, last);
    const float lowPower = std::pow(10.f, static_cast<float>(pc));
    const float highPower = std::pow(10.f, static_cast<float>(qc));
    // For 550, p is 2 and q is 3, so t is (550 - 100) / 900 = 0.5, halfway between entries 2 and
    // 3. At an exact power of ten, or past the table's end, both entries are the same and t has no
    // effect.
    const float t = (static_cast<float>(amount) - lowPower) / std::max(1.f, highPower - lowPower);
    const float count = engine::Mathf::Lerp(static_cast<float>(thresholds[static_cast<size_t>(pc)]),
                                            static_cast<float>(thresholds[static_cast<size_t>(qc)]), t);
    if (!(count > 0)) return 0;
    return static_cast<int>(std::min(count, static_cast<float>(kMaxBanknotes)));
}

bool BanknoteSplit::Next(int& note) {
    if (amount_ <= 0 || noteValue_ <= 0 || sent_ >= amount_) return false;
    // An amount of 10 in notes of 3 goes out as 3, 3, 3, 1.
    note = static_cast<int>(std::min<int64_t>(noteValue_, amount_ - sent_));
    sent_ += note;
    return true;
}

std::vector<int> BanknoteSplit::All(int amount, int noteValue) {
    std::vector<int> notes;
    BanknoteSplit split(amount, noteValue);
    for (int note = 0; split.Next(note);) notes.push_back(note);
    return notes;
}

int IncomeCarry::Add(double cash) {
    if (std::isfinite(cash) && cash > 0) carry_ += cash;
    if (carry_ < kStep) return 0;
    // The largest multiple of 20 that fits an int, 2147483640; whatever lies above it stays in the
    // carry for later calls.
    constexpr double kMaxPay = std::numeric_limits<int>::max() / kStep * kStep;
    const double pay = std::min(std::floor(carry_ / kStep) * kStep, kMaxPay);
    carry_ -= pay;
    return static_cast<int>(pay);
}
