#pragma once
// Where a seated customer is in its visit.
#include <cstdint>

enum class CustomerState : int32_t { Waiting = 0, MovingToTable = 1, OnTable = 2, MovingToWater = 3, Leaving = 4 };
