#pragma once
// The kinds of pickup. Their names appear in preference keys and analytics events ("VIPDay_Free_Claim").
#include <cstdint>

enum class CollectibleType : int32_t {
    MoneyBag = 0,
    VIPDay = 1,
    CustomerRush = 2,
    DoubleIncome = 3,
    FillShelves = 4,
};
