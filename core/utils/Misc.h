#pragma once
// Tests on earning flags.
#include "core/gamemanager/EarningType.h"

struct Misc {
    // Every flag of the condition is in the value.
    static constexpr bool IncludesAll(EarningType value, EarningType condition) { return (value & condition) == condition; }
    // The two share at least one flag.
    static constexpr bool IncludesOne(EarningType value, EarningType condition) {
        return (value & condition) != EarningType::None;
    }
    // Every flag of the value is in the condition.
    static constexpr bool Is(EarningType value, EarningType condition) { return (value & condition) == value; }
};
