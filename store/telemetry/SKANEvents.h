#pragma once
// Counts the interstitials closed and the rewarded ads rewarded over the life of the install and
// sends an ad-engagement tier event ("SKAN_AdTier_n") each time both counts reach the next tier's
// thresholds, one tier per ad at most. The scene sets the tiers; the remote text
// "SkanAdThresholds" ("3,0;10,2;25,5": interstitials, rewarded) replaces them when it reads.
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

struct AdImpressionThreshold {
    int InterstitialThreshold = 0;
    int RewardedThreshold = 0;
    bool operator==(const AdImpressionThreshold&) const = default;
};

class SKANEvents : public engine::Component {
public:
    static constexpr const char* AddThresholdRemoteKey = "SkanAdThresholds";
    static constexpr const char* TotalInterstitialCountKey = "skan_int_impression_count";
    static constexpr const char* TotalRewardedCountKey = "skan_rewarded_impression_count";
    static constexpr const char* AdSKANEventTierKey = "skan_last_sent_ad_event";

    // Reads "a,b;c,d" into tiers; on failure gives nothing and says why in `error`.
    static std::optional<std::vector<AdImpressionThreshold>> ParseThresholds(const std::string& text, std::string& error);

    void Start() override;

    // Authored: the tiers, in order.
    std::vector<AdImpressionThreshold> _adEventThresholds;

private:
    void OnInterstitialClosed();
    void OnRewarded();
    void TryNextTier();
};
