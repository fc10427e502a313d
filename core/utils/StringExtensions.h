#pragma once
// Number texts shown to the player.
#include <cstdint>
#include <string>

struct StringExtensions {
    // Group separators and no decimals ("n0", invariant): 1234567 gives "1,234,567".
    static std::string ToCommaSeparatedText(int32_t value);
};
