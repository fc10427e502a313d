// Ad-engagement tiers: the remote tier text, counting, and one tier per ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/PlayerPrefs.h"
#include "store/StoreTestSupport.h"
#include "store/telemetry/SKANEvents.h"

using namespace engine;

namespace {

class SKANEventsTest : public store_test::StoreFixture {
protected:
    // Each tier is a pair of interstitial count and rewarded count. An empty remoteText leaves the
    // remote key out altogether. The scene's tiers are assigned while the object is inactive, and
    // the closing Step gives the component a frame before a test raises ads.
    SKANEvents* StartTiers(std::vector<AdImpressionThreshold> sceneTiers, const std::string& remoteText = "") {
        std::map<std::string, std::string> values;
        if (!remoteText.empty()) values[SKANEvents::AddThresholdRemoteKey] = remoteText;
        Start(values);
        GameObject* g = world.CreateObject("SKANEvents");
        g->SetActive(false);
        skan = g->AddComponent<SKANEvents>();
        skan->_adEventThresholds = std::move(sceneTiers);
        g->SetActive(true);
        Step();
        return skan;
    }
    // Raises the ad service's own event, so the component under test hears of ads only through its
    // subscription.
    void Interstitials(int n, bool result = true) {
        for (int i = 0; i < n; ++i) ads->interstitialClosed.Invoke(result);
    }
    void Rewarded(int n) {
        for (int i = 0; i < n; ++i) ads->rewarded.Invoke("Placement");
    }
    // Searching backwards from position 0 makes this a prefix test, so other analytics events are
    // left out and the tiers stay in sending order.
    std::vector<std::string> TierEvents() const {
        std::vector<std::string> out;
        for (auto& e : analytics->events)
            if (e.EventId.rfind("SKAN_", 0) == 0) out.push_back(e.EventId);
        return out;
    }
    using Tiers = std::vector<std::string>;
    SKANEvents* skan = nullptr;
};

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    std::vector<AdImpressionThreshold> tiers;
};
class SKANParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SKANParse, ReadsTiersOrRefuses) {
    const ParseCase& c = GetParam();
    std::string error;
    auto tiers = SKANEvents::ParseThresholds(c.text, error);
    // The parser reports a refusal through an empty result plus a text in error, and that text is
    // printed if a case goes the wrong way.
    ASSERT_EQ(tiers.has_value(), c.ok) << error;
    if (c.ok) EXPECT_EQ(*tiers, c.tiers);
    else EXPECT_FALSE(error.empty());
}

// Blanks around numbers are accepted, but one malformed pair refuses the whole text, as in "3,0;",
// where nothing follows the separator. 99999999999 is beyond a 32-bit integer and must be refused,
// not wrapped round.
INSTANTIATE_TEST_SUITE_P(Cases, SKANParse,
                         ::testing::Values(ParseCase{"Three", "3,0;10,2;25,5", true, {{3, 0}, {10, 2}, {25, 5}}},
                                           ParseCase{"Blanks", " 3 , 0 ; 10,2", true, {{3, 0}, {10, 2}}},
                                           ParseCase{"TrailingSeparator", "3,0;", false, {}},
                                           ParseCase{"OneNumber", "3", false, {}},
                                           ParseCase{"ThreeNumbers", "3,0,1", false, {}},
                                           ParseCase{"Words", "three,zero", false, {}},
                                           ParseCase{"Fraction", "3.5,0", false, {}},
                                           ParseCase{"TooLarge", "99999999999,0", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SKANEventsTest, TiersFollowBothCounts) {
    StartTiers({{3, 0}, {10, 2}});
    Interstitials(2);
    EXPECT_TRUE(TierEvents().empty());
    Interstitials(1, false);  // a failed interstitial counts too
    EXPECT_EQ(TierEvents(), (Tiers{"SKAN_AdTier_1"}));
    EXPECT_TRUE(log.contains("[SKAN] Sending event \"SKAN_AdTier_1\""));
    // This makes 10 interstitials, but tier 2 also needs 2 rewarded ads, so it is sent only with
    // the second of those.
    Interstitials(7);
    Rewarded(1);
    EXPECT_EQ(TierEvents().size(), 1u);
    Rewarded(1);
    EXPECT_EQ(TierEvents(), (Tiers{"SKAN_AdTier_1", "SKAN_AdTier_2"}));
    EXPECT_TRUE(log.contains("[SKAN] Checking Ad events. Int: 10, Rewarded: 2"));
    EXPECT_TRUE(log.contains("[SKAN] Latest Ad Thresholds. Int: 10, Rew: 2"));
    // The stored value is the number of tiers sent, which is also the list index of the next one.
    EXPECT_EQ(PlayerPrefs::GetInt(SKANEvents::AdSKANEventTierKey), 2);

    // Every tier sent: ads only count from now on.
    Interstitials(5);
    Rewarded(5);
    EXPECT_EQ(TierEvents().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt(SKANEvents::TotalInterstitialCountKey), 15);
    EXPECT_EQ(PlayerPrefs::GetInt(SKANEvents::TotalRewardedCountKey), 7);
    EXPECT_EQ(analytics->events.back().Value, 0);
}

TEST_F(SKANEventsTest, CountsPastSeveralTiersSendOneTierPerAd) {
    // Saved counts of 40 are already past all three tiers while no tier has been sent. Each
    // further ad of either kind then releases just the next tier, so none is skipped and they go
    // out in order.
    PlayerPrefs::SetInt(SKANEvents::TotalInterstitialCountKey, 40);
    PlayerPrefs::SetInt(SKANEvents::TotalRewardedCountKey, 40);
    StartTiers({{3, 0}, {10, 2}, {25, 5}});
    Interstitials(1);
    EXPECT_EQ(TierEvents(), (Tiers{"SKAN_AdTier_1"}));
    Rewarded(1);
    Interstitials(1);
    EXPECT_EQ(TierEvents(), (Tiers{"SKAN_AdTier_1", "SKAN_AdTier_2", "SKAN_AdTier_3"}));
}

TEST_F(SKANEventsTest, RemoteTiersReplaceTheScenesAndABrokenTextKeepsThem) {
    StartTiers({{3, 0}}, "1,0;2,0");
    EXPECT_TRUE(log.contains("[SKAN] Updated Ad thresholds from Remote Config with string: (1,0;2,0)"));
    EXPECT_EQ(skan->_adEventThresholds, (std::vector<AdImpressionThreshold>{{1, 0}, {2, 0}}));
    // One interstitial reaches the remote tier 1,0 but not the scene's 3,0, so the event shows
    // which list is in use.
    Interstitials(1);
    EXPECT_EQ(TierEvents(), (Tiers{"SKAN_AdTier_1"}));
}

TEST_F(SKANEventsTest, BrokenRemoteTextKeepsTheScenesTiers) {
    // The second number is unreadable, so the whole text is dropped and the readable 1 is not used
    // either.
    StartTiers({{3, 0}}, "1,x");
    EXPECT_TRUE(Warned("[SKAN] Can't update Ad Thresholds with current remote value: (1,x). Exception: "));
    EXPECT_EQ(skan->_adEventThresholds, (std::vector<AdImpressionThreshold>{{3, 0}}));
}

// A stored tier below zero (a damaged save) is not an index into the list.
TEST_F(SKANEventsTest, NegativeStoredTierSendsNothing) {
    PlayerPrefs::SetInt(SKANEvents::AdSKANEventTierKey, -1);
    // Any ad would reach a 0,0 tier, so the silence comes from the stored -1 alone. Counting goes
    // on regardless.
    StartTiers({{0, 0}});
    Interstitials(3);
    EXPECT_TRUE(TierEvents().empty());
    EXPECT_EQ(PlayerPrefs::GetInt(SKANEvents::TotalInterstitialCountKey), 3);
}

TEST_F(SKANEventsTest, DestroyedComponentStopsCounting) {
    StartTiers({{3, 0}});
    Destroy(&skan->gameObject());
    Step();
    Interstitials(5);
    // Had the handler still been subscribed, the five closed ads would have written this key.
    EXPECT_FALSE(PlayerPrefs::HasKey(SKANEvents::TotalInterstitialCountKey));
}

}  // namespace
