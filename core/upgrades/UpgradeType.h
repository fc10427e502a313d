#pragma once
// The kinds of upgrade an owner can offer. Stored and compared as ints.
#include <cstdint>

enum class UpgradeType : int32_t {
    HireEmployee = 0,
    Speed = 1,
    Stacking = 2,
    StackingSpeed = 3,
    ExtraMoneyPerCustomer = 4,
    IdleShopCapacity = 5,
    IdleShopGeneration = 6,
};

// Which rewarded-advertisement placement an upgrade slot uses.
enum class UpgradeCategory : int32_t {
    General = 0,
    Shop = 1,
    IdleShop = 2,
};
