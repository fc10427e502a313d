#include "platform/vendors/VendorSettings.h"

#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/AttributionSdk.h"
#include "platform/vendors/GameAnalyticsSdk.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "platform/vendors/Secrets.h"
#include "platform/vendors/SocialSdk.h"

namespace engine {

std::optional<std::string> VendorSettings::Apply() const {
    auto check = [](const char* flag, const std::string& problem) -> std::optional<std::string> {
        if (problem.empty()) return std::nullopt;
        return std::string(flag) + ": " + problem;
    };
    if (!secretsFile.empty()) Secrets::SetFile(secretsFile);
    if (auto e = check("--remote-config", remoteConfigFile.empty() ? RemoteConfigBackend::ConfigureFromDataDirectory()
                                                                    : RemoteConfigBackend::ConfigureFromFile(remoteConfigFile)))
        return e;
    struct Step { const char* flag; const std::string& value; std::string (*configure)(std::string_view); };
    const Step steps[] = {
        {"--remote-config-backend", remoteConfig, &RemoteConfigBackend::Configure},
        {"--ads", ads, &AdMediationSdk::Configure},
        {"--analytics", analytics, &AnalyticsBackend::Configure},
        {"--social", social, &SocialSdk::Configure},
        {"--game-analytics", gameAnalytics, &GameAnalyticsSdk::Configure},
        {"--attribution", attribution, &AttributionSdk::Configure},
    };
    for (auto& s : steps)
        if (!s.value.empty())
            if (auto e = check(s.flag, s.configure(s.value))) return e;
    if (journal && !AnalyticsJournal::OpenInDataDirectory()) return std::string("analytics journal cannot be opened");
    return std::nullopt;
}

}  // namespace engine
