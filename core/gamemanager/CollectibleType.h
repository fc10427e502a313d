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

inline const char* CollectibleTypeName(CollectibleType type) {
    switch (type) {
        case CollectibleType::MoneyBag: return "MoneyBag";
        case CollectibleType::VIPDay: return "VIPDay";
        case CollectibleType::CustomerRush: return "CustomerRush";
        case CollectibleType::DoubleIncome: return "DoubleIncome";
        case CollectibleType::FillShelves: return "FillShelves";
    }
    return "Unknown";
}
