#include "platform/vendors/VendorSettings.h"

#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/AttributionSdk.h"
#include "platform/vendors/BillboardAdSdk.h"
#include "platform/vendors/GameAnalyticsSdk.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "platform/vendors/ReviewService.h"
#include "platform/vendors/Secrets.h"
#include "platform/vendors/SocialSdk.h"

namespace engine {

std::optional<std::string> VendorSettings::Apply() const {
    auto check = [](const char* flag, const std::string& problem) -> std::optional<std::string> {
        if (problem.empty()) return std::nullopt;
        return std::string(flag) + ": " + problem;
    };
    if (!secretsFile.empty()) Secrets::SetFile(secretsFile);
    // A broken file in the data directory is the player's own (logged, the game runs without remote
    // values); a file named on the command line was asked for, and a broken one stops the run.
    if (remoteConfigFile.empty()) RemoteConfigBackend::ConfigureFromDataDirectory();
    else if (auto e = check("--remote-config", RemoteConfigBackend::ConfigureFromFile(remoteConfigFile)))
        return e;
    struct Step { const char* flag; const std::string& value; std::string (*configure)(std::string_view); };
    const Step steps[] = {
        {"--remote-config-backend", remoteConfig, &RemoteConfigBackend::Configure},
        {"--ads", ads, &AdMediationSdk::Configure},
        {"--analytics", analytics, &AnalyticsBackend::Configure},
        {"--social", social, &SocialSdk::Configure},
        {"--game-analytics", gameAnalytics, &GameAnalyticsSdk::Configure},
        {"--attribution", attribution, &AttributionSdk::Configure},
        {"--billboards", billboards, &BillboardAdSdk::Configure},
        {"--review", review, &ReviewService::Configure},
    };
    for (auto& s : steps)
        if (!s.value.empty())
            if (auto e = check(s.flag, s.configure(s.value))) return e;
    // Like the preferences, the journal degrades: the error is logged once and the run goes on without it.
    if (journal) AnalyticsJournal::OpenInDataDirectory();
    return std::nullopt;
}

}  // namespace engine
