#pragma once
// What a construction site builds; decides its unlock sound and its reveal effect.
#include <cstdint>

enum class ConstructionTypeEnum : int32_t { Table = 0, Shelf = 1, Section = 2 };
