#pragma once
// The keys by which service modules name themselves and the modules they wait for. Keys are only
// compared and logged (by name), never stored.
#include <cstdint>
#include <string>

namespace pelk {

enum class PelkModuleKey : int32_t {
    Custom = 0,
    AdManager = 1,
    AnalyticsManager = 2,
    ConsentInitializer = 3,
    RemoteConfigManager = 4,
    FirebaseWrapper = 6,
    AppsFlyerWrapper = 7,
    FacebookWrapper = 8,
    GameAnalyticsWrapper = 9,
};

// The key's name ("FirebaseWrapper"); a value without a name as its number.
std::string ToString(PelkModuleKey key);

}  // namespace pelk
