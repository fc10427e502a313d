/*
 * Turns module keys into names for logs and registers the same names for authored data. The two
 * lists are independent, so a new key has to be added to both.
 */
#include "services/core/PelkModuleKey.h"

#include "platform/runtime/Serialize.h"

namespace pelk {

std::string ToString(PelkModuleKey key) {
    // There is no default case, so compilers that check enum switches can warn when a key is added
    // without a name.
    switch (key) {
        case PelkModuleKey::Custom: return "Custom";
        case PelkModuleKey::AdManager: return "AdManager";
        case PelkModuleKey::AnalyticsManager: return "AnalyticsManager";
        case PelkModuleKey::ConsentInitializer: return "ConsentInitializer";
        case PelkModuleKey::RemoteConfigManager: return "RemoteConfigManager";
        case PelkModuleKey::FirebaseWrapper: return "FirebaseWrapper";
        case PelkModuleKey::AppsFlyerWrapper: return "AppsFlyerWrapper";
        case PelkModuleKey::FacebookWrapper: return "FacebookWrapper";
        case PelkModuleKey::GameAnalyticsWrapper: return "GameAnalyticsWrapper";
    }
    // Reached by values outside the enum's list: 5, which lies in the gap between 4 and 6, gives
    // "5".
    return std::to_string(static_cast<int32_t>(key));
}

namespace {
// These strings are the spellings registered for authored data, so changing one affects data that
// uses it.
const bool pelkModuleKeyRegistered = engine::RegisterEnum<PelkModuleKey>({
    {"Custom", PelkModuleKey::Custom},
    {"AdManager", PelkModuleKey::AdManager},
    {"AnalyticsManager", PelkModuleKey::AnalyticsManager},
    {"ConsentInitializer", PelkModuleKey::ConsentInitializer},
    {"RemoteConfigManager", PelkModuleKey::RemoteConfigManager},
    {"FirebaseWrapper", PelkModuleKey::FirebaseWrapper},
    {"AppsFlyerWrapper", PelkModuleKey::AppsFlyerWrapper},
    {"FacebookWrapper", PelkModuleKey::FacebookWrapper},
    {"GameAnalyticsWrapper", PelkModuleKey::GameAnalyticsWrapper},
});
}  // namespace

}  // namespace pelk
