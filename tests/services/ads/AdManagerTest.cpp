/*
 * Checks how the ads facade and its provider turn the mediation SDK's answers into facade events,
 * request callbacks and analytics events. Most tests launch through the fixture, queue the coming
 * load or show results, make a request, advance time with Run and compare what was recorded with
 * an exact list. Loads answer after 0.1 s and an ad plays for 1 s, so Run(0.3f) covers a load and
 * Run(1.5f) covers a show and the reload behind it. Consent settings, removed assets and secrets
 * have to be in place before the launch they are meant for. The order inside the expected lists is
 * part of what is checked, not just their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "platform/vendors/Secrets.h"
#include "services/ads/AdsTestFixture.h"

using namespace engine;
using namespace pelk;
using namespace ads_test;
using modules_test::TestConsent;

namespace {
// Every facade event and each callback, as words in one sequence.
struct Recorder {
    std::vector<std::string> seen;
    // The handlers capture this, so the recorder must stay in place while the facade can still
    // raise events. Calling it twice on one facade would record each event twice.
    void Watch(IAdManager& ads) {
        ads.RewardedVideoOpened().Add([this] { seen.push_back("opened"); });
        ads.RewardedVideoRewarded().Add([this](const std::string& p) { seen.push_back("rewarded:" + p); });
        ads.RewardedVideoClosed().Add([this](bool ok) { seen.push_back(std::string("closed:") + (ok ? "true" : "false")); });
        ads.InterstitialOpened().Add([this] { seen.push_back("int-opened"); });
        ads.InterstitialClosed().Add([this](bool ok) { seen.push_back(std::string("int-closed:") + (ok ? "true" : "false")); });
    }
    // The closure writes into the same list as the event handlers, so a test also sees whether the
    // callback came before or after the closed event.
    RewardedVideoResult Callback() {
        return [this](bool ok) { seen.push_back(std::string("callback:") + (ok ? "true" : "false")); };
    }
};
}  // namespace

// One full launch per consent answer. Finding the provider does not depend on consent, but
// initializing the SDK does, and both ad formats load without any request from the game.
TEST_F(AdsTest, StartsAfterConsentWithTheConsentFlagAndLoadsBothFormats) {
    struct Case {
        ATTResponseStatus answer;
        bool consentFlag;
    };
    // Both answers let the ads start. Only the flag passed to the SDK differs: false for
    // Incompatible, true for Authorized.
    for (Case c : {Case{ATTResponseStatus::Incompatible, false}, Case{ATTResponseStatus::Authorized, true}}) {
        LogCapture log;
        TestConsent::answer = c.answer;
        // Consent is held open so the state before it can be checked; Finish() below lets the
        // launch go on.
        TestConsent::finishAtStart = false;
        LaunchAds();
        Run(0.5f);
        EXPECT_EQ(Sdk().initializeCalls(), 0);  // waits for consent
        EXPECT_TRUE(log.contains("Found 1 Ad providers: ALAdProvider"));
        ConsentModule()->Finish();
        // Consent finishing does not complete the ads module within the same call; that happens
        // during the frames that follow.
        EXPECT_FALSE(Finished(PelkModuleKey::AdManager));
        Run(0.3f);
        EXPECT_TRUE(Finished(PelkModuleKey::AdManager));
        EXPECT_EQ(Sdk().hasUserConsent(), c.consentFlag);
        EXPECT_TRUE(log.contains("[AppLovin] SDK Initialized with consent status: " + ToString(c.answer)));
        EXPECT_TRUE(log.contains("[AppLovin] Registered to the interstitial events."));
        EXPECT_TRUE(log.contains("[AppLovin] Loading interstitial. test-int"));
        EXPECT_TRUE(log.contains("[AppLovin] Interstitial loaded. test-int"));
        EXPECT_TRUE(Ads()->IsInterstitialAvailable());
        EXPECT_TRUE(Ads()->IsRewardedAvailable());
    }
}

TEST_F(AdsTest, LoadFailuresRetryAfterGrowingDelaysInGameTime) {
    // Five failures, a success, then two more failures.
    LogCapture log;
    // One entry is used per load, in order. The eighth is not reached within this test, because
    // the seventh load's failure is followed by a 2 s wait.
    LaunchAds({false, false, false, false, false, true, false, false});
    std::vector<double> loadTimes;
    Sdk().interstitial.loadFailed.Add([&](const std::string&, const AdError&) { loadTimes.push_back(Time::timeAsDouble()); });
    // Counted from the first load, the failures come at about 0.1, 2.2, 6.3, 14.4 and 30.5 s.
    // After the 32 s delay the sixth load succeeds at about 62.6 s, so 70 s covers the whole
    // series.
    Run(70.f);
    EXPECT_EQ(log.count("[AppLovin] Interstitial failed. Attempt: 1, Delay: 2"), 1);
    EXPECT_EQ(log.count("[AppLovin] Interstitial failed. Attempt: 5, Delay: 32"), 1);
    // An assert rather than an expect, because the loop below reads up to loadTimes[4].
    ASSERT_GE(loadTimes.size(), 5u);
    // Each answer comes 0.1 s after its load; the loads follow the failures by the delay.
    const std::vector<double> delays = {2, 4, 8, 16};
    // The first gap, for example, is 2 s of delay plus 0.1 s for the answer, 2.1 s in all. The
    // tolerance leaves room for times that fall on whole frames.
    for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], delays[i] + 0.1, 0.05) << i;
    EXPECT_EQ(Provider()->InterstitialRetryAttempt(), 0);  // the sixth load succeeded
    ASSERT_TRUE(Ads()->IsInterstitialAvailable());

    // After a success the next failure waits 2 s again: show it, so the reload after the close fails.
    Ads()->ShowInterstitial("x", nullptr);
    // The ad ends after 1 s and the reload fails 0.1 s later, while the next retry lies outside
    // this window. The count of 2 is therefore the very first failure plus this one, which shows
    // that the attempt number went back to 1.
    Run(1.5f);
    EXPECT_EQ(log.count("[AppLovin] Interstitial failed. Attempt: 1, Delay: 2"), 2);
}

TEST_F(AdsTest, RetryDelayTableAndTheFrozenGame) {
    // The delay is 2 to the power of the attempt, in seconds, up to attempt 6. From there it stays
    // at 64, so attempts 7 and 20 wait no longer than attempt 6.
    const std::vector<std::pair<int, double>> table = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (auto [attempt, delay] : table) EXPECT_EQ(ALAdProvider::RetryDelay(attempt), delay) << attempt;

    // The first list is for interstitials and stays empty; the second makes only the first
    // rewarded load fail.
    LaunchAds({}, {false});
    Run(0.3f);
    EXPECT_EQ(Sdk().loadCount(AdFormat::Rewarded), 1);
    EXPECT_EQ(Provider()->RewardedRetryAttempt(), 1);
    Time::setTimeScale(0);  // retries count game time: a frozen game does not retry
    Run(5.f);
    EXPECT_EQ(Sdk().loadCount(AdFormat::Rewarded), 1);
    Time::setTimeScale(1);
    // Roughly 0.2 s of the 2 s delay had passed before the freeze, so 2.1 s more takes it past its
    // end. Had the frozen 5 s counted, the second load would already have been made.
    Run(2.1f);
    EXPECT_EQ(Sdk().loadCount(AdFormat::Rewarded), 2);
}

TEST_F(AdsTest, RewardedSequences) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        std::vector<std::string> facade;
        std::vector<std::string> analytics;
    };
    // The reward decides the bool given to both the closed event and the callback, and the closed
    // event always comes first. A failed display never opens, so it has neither an open nor an
    // impression event, yet the request still ends with false and the attempt is still reported.
    const std::vector<Case> cases = {
        {"watched", AdOutcome::Complete,
         {"opened", "rewarded:shop", "closed:true", "callback:true"},
         {"RewardedAttempt[shop]", "RewardedOpen", "AdImpression[shop]", "RewardedRewarded[shop]", "RewardedClose"}},
        {"closed before the reward", AdOutcome::CloseEarly,
         {"opened", "closed:false", "callback:false"},
         {"RewardedAttempt[shop]", "RewardedOpen", "AdImpression[shop]", "RewardedClose"}},
        {"display failed", AdOutcome::DisplayFail, {"closed:false", "callback:false"}, {"RewardedAttempt[shop]"}},
    };
    LaunchReady();
    Recorder r;
    r.Watch(*Ads());
    // An earlier rewarded ad that granted its reward must not leak into the next one.
    Sdk().QueueShowOutcomes(AdFormat::Rewarded, {AdOutcome::Complete});
    Ads()->ShowRewardedVideo("warmup", r.Callback());
    Run(1.5f);
    for (const Case& c : cases) {
        ASSERT_TRUE(Ads()->IsRewardedAvailable()) << c.name;  // reloaded at once after the last one ended
        r.seen.clear();
        RecordingAnalyticsModule().clear();
        // Compared as a difference, since the launch and earlier shows have loaded ads too. Each
        // show, even one that failed to display, must lead to exactly one new load.
        const int loadsBefore = Sdk().loadCount(AdFormat::Rewarded);
        // One outcome is queued for one show, so nothing is left over to change the next case.
        Sdk().QueueShowOutcomes(AdFormat::Rewarded, {c.outcome});
        Ads()->ShowRewardedVideo("shop", r.Callback());
        Run(1.5f);
        EXPECT_EQ(r.seen, c.facade) << c.name;
        EXPECT_EQ(AnalyticsWithPlacement(), c.analytics) << c.name;
        EXPECT_EQ(Sdk().loadCount(AdFormat::Rewarded), loadsBefore + 1) << c.name;
    }
}

TEST_F(AdsTest, EachRewardedRequestGetsItsResultExactlyOnce) {
    LaunchReady();
    Recorder r;
    r.Watch(*Ads());
    std::vector<std::string> second;
    Ads()->ShowRewardedVideo("first", r.Callback());
    // Asked again while the first ad plays: refused on its own, the first keeps its callback.
    Ads()->ShowRewardedVideo("second", [&](bool ok) { second.push_back(ok ? "true" : "false"); });
    // Checked before any Run, so the refusal has to arrive inside the ShowRewardedVideo call
    // itself.
    EXPECT_EQ(second, (std::vector<std::string>{"false"}));
    Run(0.1f);
    // A stray report for the same ad (display failed after it was shown) changes nothing.
    Run(1.5f);
    // The first ad has ended by now and its result has been given. These two reports must find no
    // open request, or the callback would fire a second time.
    Sdk().rewarded.displayFailed.Invoke("test-rew", AdError{-1, "late"}, AdInfo{});
    Sdk().rewarded.hidden.Invoke("test-rew", AdInfo{});
    Run(0.1f);
    // The refused request leaves no trace here: it raises no closed:false on the facade, which
    // listeners could take for the end of the ad that is playing.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"opened", "rewarded:first", "closed:true", "callback:true"}));
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(AdsTest, RewardedWithoutAReadyAdReportsFalseOnce) {
    // Only the first of these failures is used. The retry comes 2 s after it, and the test runs
    // for 0.8 s in all.
    LaunchAds({}, {false, false, false});
    Run(0.3f);
    ASSERT_FALSE(Ads()->IsRewardedAvailable());
    RecordingAnalyticsModule().clear();
    int calls = 0;
    // Starts as true, so the false expected below can only have come from the callback.
    bool result = true;
    Ads()->ShowRewardedVideo("", [&](bool ok) { ++calls; result = ok; });
    Run(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(AnalyticsWithPlacement().front(), "RewardedAttempt[]");  // no placement: the empty text
}

TEST_F(AdsTest, InterstitialResultArrivesThroughTheClosedEventOnly) {
    LaunchReady();
    Recorder r;
    r.Watch(*Ads());
    int callbackCalls = 0;
    // The callback is accepted but not called. Code that has to go on after an interstitial must
    // listen to InterstitialClosed instead.
    Ads()->ShowInterstitial("AfterServe", [&](bool) { ++callbackCalls; });
    Run(1.5f);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"int-opened", "int-closed:true"}));
    EXPECT_EQ(callbackCalls, 0);
    EXPECT_EQ(AnalyticsWithPlacement(),
              (std::vector<std::string>{"InterstitialAttempt[AfterServe]", "InterstitialOpen", "AdImpression[AfterServe]",
                                        "InterstitialClose"}));
    EXPECT_EQ(Sdk().loadCount(AdFormat::Interstitial), 2);  // the next one is loaded at once

    r.seen.clear();
    Run(0.3f);
    Sdk().QueueShowOutcomes(AdFormat::Interstitial, {AdOutcome::DisplayFail});
    Ads()->ShowInterstitial("x", nullptr);
    Run(0.5f);
    // A failed display reports closed:false without an int-opened before it, so a listener must
    // not count on the two events coming in pairs.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"int-closed:false"}));
}

TEST_F(AdsTest, NoAdsModeClosesInterstitialsAtOnceButStillShowsRewarded) {
    LaunchReady();
    Recorder r;
    r.Watch(*Ads());
    // The closed event reports true in this mode although no ad was shown, so a listener goes on
    // as it would after a watched interstitial. Rewarded ads are left alone because the player
    // asks for them.
    Ads()->ToggleNoAds(true);
    EXPECT_TRUE(Ads()->NoAdsEnabled());
    EXPECT_FALSE(Ads()->IsInterstitialAvailable());
    EXPECT_TRUE(Ads()->IsRewardedAvailable());
    // The SDK's own list of shows proves that the request ended in the facade and did not reach
    // the SDK.
    const size_t showsBefore = Sdk().showCalls().size();
    Ads()->ShowInterstitial("AfterServe", nullptr);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"int-closed:true"}));  // at once
    EXPECT_EQ(Sdk().showCalls().size(), showsBefore);
    EXPECT_TRUE(AnalyticsIds().empty());  // no "InterstitialAttempt"

    r.seen.clear();
    Ads()->ShowRewardedVideo("wheel", r.Callback());
    Run(1.5f);
    EXPECT_EQ(r.seen.back(), "callback:true");
}

TEST_F(AdsTest, NoAdsModeIsStoredAndOutlivesSwitchingItOff) {
    LaunchReady();
    EXPECT_FALSE(Ads()->NoAdsEnabled());
    Ads()->LoadBanner("main");
    Ads()->ToggleBanner(true);
    Run(0.3f);
    ASSERT_TRUE(Sdk().bannerState("test-banner")->visible);
    Ads()->ToggleNoAds(true);
    EXPECT_EQ(PlayerPrefs::GetInt(AdManager::NoAdsPrefKey, 0), 1);
    EXPECT_FALSE(Sdk().bannerState("test-banner")->created);  // destroyed
    // Switching off ends the mode for the running session only. The key stays in the preferences,
    // and at the next launch the mode comes back on once the module starts.
    Ads()->ToggleNoAds(false);
    EXPECT_FALSE(Ads()->NoAdsEnabled());
    EXPECT_TRUE(PlayerPrefs::HasKey(AdManager::NoAdsPrefKey));

    // Consent is held open so that the time before the module starts can be observed.
    TestConsent::finishAtStart = false;
    LaunchAds();  // the next launch, same preferences
    EXPECT_FALSE(Ads()->NoAdsEnabled());  // off until the module starts...
    ConsentModule()->Finish();
    EXPECT_TRUE(Ads()->NoAdsEnabled());  // ...then it follows the stored key
    Run(0.3f);
    Ads()->LoadBanner("main");
    Run(0.3f);
    // A missing entry means no banner was asked for in this launch. A banner that was made and
    // then destroyed keeps its entry with created set to false, as checked above.
    EXPECT_FALSE(Sdk().bannerState("test-banner"));  // no banner in no-ads mode
}

TEST_F(AdsTest, BannerIsMadeAtTheBottomAndFollowsItsVisibility) {
    LaunchReady();
    std::vector<bool> visibility;
    Ads()->BannerVisibilityChanged().Add([&](bool v) { visibility.push_back(v); });
    int loaded = 0;
    Ads()->BannerLoaded().Add([&] { ++loaded; });
    Ads()->LoadBanner("ignored");
    // The pointer is read again after the load, the show and the destroy, so the entry must stay
    // where it is and only have its fields changed. The id is the configured one, not the text
    // passed to LoadBanner.
    const auto* b = Sdk().bannerState("test-banner");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->position, BannerPosition::BottomCenter);
    EXPECT_EQ(b->extraParameters.at("adaptive_banner"), "false");
    ASSERT_TRUE(b->backgroundColor);
    EXPECT_EQ(b->backgroundColor->r, 1.f);
    Run(0.3f);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(b->visible);  // loaded hidden until asked
    Ads()->ToggleBanner(true);
    EXPECT_TRUE(b->visible);
    Ads()->DestroyBanner();
    // Loading the banner hidden raises no visibility event. Destroying it while it is visible
    // raises the false.
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b->created);
}

TEST_F(AdsTest, PaidImpressionGoesToTheBackendThenAnalyticsThenImpressionSuccess) {
    LaunchReady();
    std::vector<std::string> order;
    // The hook looks at the backend at the moment analytics gets the event; a look after the run
    // could not tell which of the two came first.
    modules_test::RecordingAnalyticsModule::onEvent = [&](const PelkAnalyticsEvent& e) {
        if (e.EventId != "AdImpression") return;
        auto names = AnalyticsBackend::Get().eventNames();
        order.push_back(std::string("analytics after backend: ") +
                        (std::find(names.begin(), names.end(), "ad_impression") != names.end() ? "yes" : "no"));
    };
    ImpressionData impression;
    Ads()->ImpressionSuccess().Add([&](const ImpressionData& d) {
        impression = d;
        const auto ids = AnalyticsIds();
        order.push_back("impression after analytics: " +
                        std::string(std::count(ids.begin(), ids.end(), "AdImpression") ? "yes" : "no"));
    });
    Ads()->ShowRewardedVideo("shop", nullptr);
    Run(1.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"analytics after backend: yes", "impression after analytics: yes"}));

    const auto& backendEvent = AnalyticsBackend::Get().events().back();
    EXPECT_EQ(backendEvent.name, "ad_impression");
    ASSERT_TRUE(backendEvent.parameters);
    std::vector<std::string> keys;
    for (auto& p : *backendEvent.parameters) keys.push_back(p.name);
    // The order counts as well, because the checks below pick parameters by index: 0 for the
    // platform, 3 for the format and 5 for the value.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    EXPECT_EQ(std::get<std::string>((*backendEvent.parameters)[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>((*backendEvent.parameters)[3].value), "REWARDED");
    // The revenue has to reach the backend as a number; the parameter type would also accept text.
    EXPECT_TRUE(std::holds_alternative<double>((*backendEvent.parameters)[5].value));

    const PelkAnalyticsEvent* adImpression = nullptr;
    for (auto& e : RecordingAnalyticsModule())
        if (e.EventId == "AdImpression") adImpression = &e;
    ASSERT_TRUE(adImpression && adImpression->Parameters);
    std::vector<std::string> aKeys;
    for (auto& [k, v] : *adImpression->Parameters) aKeys.push_back(k);
    EXPECT_EQ(aKeys, (std::vector<std::string>{"adUnit", "creativeId", "networkName", "networkPlacement", "placement", "revenue"}));
    EXPECT_EQ(*adImpression->Parameters->Find("adUnit"), "test-rew");

    EXPECT_EQ(impression.source, AdRevenueSource::AppLovinMAX);
    EXPECT_EQ(impression.currency, "USD");
    EXPECT_EQ(impression.adunit, "test-rew");
    EXPECT_EQ(impression.placement, "shop");
    EXPECT_EQ(impression.network, "AppLovin");
    EXPECT_GT(impression.revenue, 0);
}

TEST_F(AdsTest, SdkKeyComesFromOutsideTheAssetsAndIsNeverLogged) {
    Secrets::Reset();
    Secrets::Set(Secrets::AdSdkKey, "very-secret-key-123");
    // Capturing starts before the launch, so messages written while the SDK is being started are
    // searched too.
    LogCapture log;
    LaunchReady();
    EXPECT_EQ(Sdk().sdkKey(), "very-secret-key-123");
    EXPECT_FALSE(log.containsSubstring("very-secret-key-123"));
    Secrets::Reset();
}

TEST_F(AdsTest, MissingConfigurationLeavesTheModuleWaitingAndAnswersFalseOnce) {
    // The fixture's constructor has already written this asset, so it has to be taken away before
    // the launch reads it.
    Remove("PelkConfigs/AdConfiguration");
    LogCapture log;
    LaunchAds();
    Run(1.f);
    EXPECT_EQ(log.count(AdManager::MissingConfigurationError), 2);  // the facade and the provider
    EXPECT_FALSE(Finished(PelkModuleKey::AdManager));
    EXPECT_EQ(Sdk().initializeCalls(), 0);
    EXPECT_FALSE(Ads()->IsRewardedAvailable());
    EXPECT_FALSE(Ads()->IsInterstitialAvailable());
    std::vector<std::string> seen;
    Ads()->InterstitialClosed().Add([&](bool ok) { seen.push_back(ok ? "int:true" : "int:false"); });
    Ads()->ShowRewardedVideo("p", [&](bool ok) { seen.push_back(ok ? "cb:true" : "cb:false"); });
    Ads()->ShowInterstitial("p", nullptr);
    Ads()->LoadBanner("p");
    Ads()->ToggleBanner(true);
    Ads()->ToggleNoAds(true);
    Ads()->ShowInterstitial("p", nullptr);  // no-ads mode: closed with true, no ad
    Run(0.5f);
    // The rewarded request fails through its callback and the first interstitial through the
    // closed event. The last interstitial gives true because no-ads mode answers before a
    // configuration or a loaded ad matters. The banner calls add nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"cb:false", "int:false", "int:true"}));
}

TEST_F(AdsTest, MissingProviderIsReportedAndRequestsStillEnd) {
    Remove("AdProviders/ALAdProvider");
    LogCapture log;
    LaunchAds();
    Run(0.5f);
    EXPECT_TRUE(log.contains("Found 0 Ad providers:"));
    EXPECT_TRUE(log.containsSubstring("[PELK][ADS] No ad provider is found"));
    EXPECT_FALSE(Finished(PelkModuleKey::AdManager));
    std::vector<std::string> seen;
    Ads()->InterstitialClosed().Add([&](bool ok) { seen.push_back(ok ? "int:true" : "int:false"); });
    Ads()->RewardedVideoClosed().Add([&](bool ok) { seen.push_back(ok ? "rew:true" : "rew:false"); });
    Ads()->ShowInterstitial("a", nullptr);
    Ads()->ShowRewardedVideo("b", [&](bool ok) { seen.push_back(ok ? "cb:true" : "cb:false"); });
    // No Run comes between the requests and this check, so all three answers must arrive inside
    // the calls, again with the closed event ahead of the callback.
    EXPECT_EQ(seen, (std::vector<std::string>{"int:false", "rew:false", "cb:false"}));
}
