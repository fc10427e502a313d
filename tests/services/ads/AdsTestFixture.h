#pragma once
// The ads module over the mediation stand-in, with a consent module and a recording analytics module.
#include <string>
#include <vector>

#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "services/ads/ALAdProvider.h"
#include "services/ads/AdManager.h"
#include "services/analytics/ServiceModulesFixture.h"

namespace ads_test {

class AdsTest : public modules_test::ServiceModulesTest {
protected:
    AdsTest() {
        Consent();
        RecordingAnalytics();
        Module("AdManager");
        Write("AdProviders/ALAdProvider", modules_test::Template("ALAdProvider", "ALAdProvider"));
        Write("PelkConfigs/AdConfiguration", modules_test::AdConfigJson());
    }

    // Launches with the stand-in answering loads after 0.1 s and playing ads for 1 s.
    pelk::PelkCore* LaunchAds(std::vector<bool> interstitialLoads = {}, std::vector<bool> rewardedLoads = {}) {
        return Launch([&] {
            auto& s = engine::AdMediationSdk::Get();
            s.settings().loadLatency = 0.1;
            s.settings().adDuration = 1;
            s.QueueLoadResults(engine::AdFormat::Interstitial, interstitialLoads);
            s.QueueLoadResults(engine::AdFormat::Rewarded, rewardedLoads);
        });
    }
    // Launches and runs until the first ads have loaded.
    pelk::PelkCore* LaunchReady() {
        auto* core = LaunchAds();
        Run(0.3f);
        EXPECT_TRUE(Ads()->IsRewardedAvailable());
        RecordingAnalyticsModule().clear();
        return core;
    }
    static std::vector<pelk::PelkAnalyticsEvent>& RecordingAnalyticsModule() {
        return modules_test::RecordingAnalyticsModule::events();
    }
    static std::vector<std::string> AnalyticsIds() { return modules_test::RecordingAnalyticsModule::ids(); }
    // The analytics events with their "placement" parameter, "id[placement]".
    static std::vector<std::string> AnalyticsWithPlacement() {
        std::vector<std::string> out;
        for (auto& e : RecordingAnalyticsModule()) {
            std::string s = e.EventId;
            if (e.Parameters)
                if (const std::string* p = e.Parameters->Find("placement")) s += "[" + *p + "]";
            out.push_back(s);
        }
        return out;
    }

    pelk::AdManager* Ads() const { return ModuleOf<pelk::AdManager>(pelk::PelkModuleKey::AdManager); }
    pelk::ALAdProvider* Provider() const { return Ads() ? dynamic_cast<pelk::ALAdProvider*>(Ads()->Provider()) : nullptr; }
    static engine::AdMediationSdk& Sdk() { return engine::AdMediationSdk::Get(); }
};

}  // namespace ads_test
