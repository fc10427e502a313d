#pragma once
// What an income was for. Sources tag their earnings with these flags; the earnings record, double
// income and the money animation select by them.
#include <cstdint>

enum class EarningType : int32_t {
    None = 0,
    Customer = 1,
    VIP = 2,
    MoneyBag = 4,
    IdleShop = 8,
    Bonus = 16,
    Offline = 32,
    IAPCash = 64,
    Automated = 128,
    All = -1,
};

constexpr EarningType operator|(EarningType a, EarningType b) {
    return static_cast<EarningType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr EarningType operator&(EarningType a, EarningType b) {
    return static_cast<EarningType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr EarningType operator~(EarningType a) { return static_cast<EarningType>(~static_cast<int32_t>(a)); }
inline EarningType& operator|=(EarningType& a, EarningType b) { return a = a | b; }
