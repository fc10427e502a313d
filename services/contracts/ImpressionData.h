#pragma once
// One paid advertisement impression, as the ads service reports it.
#include <cstdint>
#include <string>

namespace pelk {

enum class AdRevenueSource : int32_t { IronSource = 0, AppLovinMAX = 1 };

// The enumeration's name ("IronSource", "AppLovinMAX"); other values as their number.
std::string ToString(AdRevenueSource source);

struct ImpressionData {
    AdRevenueSource source = AdRevenueSource::IronSource;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adunit;
    std::string placement;

    bool operator==(const ImpressionData&) const = default;
};

}  // namespace pelk
