#pragma once
// The store's countdown text: "hh:mm:ss", after "d." from one day on and "-" when negative.
#include <cstdint>
#include <string>

namespace shop {
std::string TimeText(int64_t seconds);
}  // namespace shop
