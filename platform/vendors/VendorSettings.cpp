#include "platform/vendors/VendorSettings.h"

#include <filesystem>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Log.h"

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

std::string VendorSettings::RemoteConfigSource() const {
    if (!remoteConfigFile.empty()) return remoteConfigFile;
    if (auto dir = DataDirectory::Get()) {
        std::error_code ec;
        const std::filesystem::path own = *dir / RemoteConfigBackend::DataFileName;
        if (std::filesystem::exists(own, ec)) return own.string();
    }
    return liveRemoteConfigFile;
}

std::optional<std::string> VendorSettings::Apply() const {
    auto check = [](const char* flag, const std::string& problem) -> std::optional<std::string> {
        if (problem.empty()) return std::nullopt;
        return std::string(flag) + ": " + problem;
    };
    if (!secretsFile.empty()) Secrets::SetFile(secretsFile);
    // A broken file in the data directory is the player's own (logged, the game runs without remote
    // values); a file named on the command line was asked for, and the live values are shipped, so a
    // broken one of those stops the run.
    const std::string source = RemoteConfigSource();
    if (!remoteConfigFile.empty()) {
        if (auto e = check("--remote-config", RemoteConfigBackend::ConfigureFromFile(source))) return e;
    } else if (source.empty() || source != liveRemoteConfigFile) {
        RemoteConfigBackend::ConfigureFromDataDirectory();
    } else if (std::error_code ec; !std::filesystem::exists(source, ec)) {
        Log::Warning("[VENDORS] No live remote values at \"" + source + "\"; the fetch finds no remote keys.");
        RemoteConfigBackend::ConfigureFromFile(source);
    } else {
        if (auto e = check("live remote values", RemoteConfigBackend::ConfigureFromFile(source))) return e;
        Log::Info("[VENDORS] Serving the live remote values of \"" + source + "\"");
    }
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
