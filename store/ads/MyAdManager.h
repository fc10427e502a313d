#pragma once
// The game's own layer over the ads service: whether an interstitial that is not forced may show now,
// rewarded videos with their interstitial fallback, and the times the last ones were shown. Until the
// player has been through the store's review prompt, that prompt takes the place of paced
// interstitials.
//
// Every request is answered exactly once, whichever path reports it: an interstitial through the
// closed event or the service's own callback, whichever comes first; a rewarded request through the
// video's result when the service reports it hidden, or the fallback interstitial's close. While a
// rewarded request is on screen, a second one is answered false at once (one slot, and the watched ad
// must pay the one who asked).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/DateTime.h"

class MyAdManager {
public:
    MyAdManager() = delete;

    // Adds the two permanent handlers to the ads service's events (again, on the current service,
    // when called once more after a restart; a request still pending then is answered false).
    static void Initialize();
    static void UnregisterFromEvents();

    static bool allowInterstitials();
    static void setAllowInterstitials(bool allow);  // logs "[INTERSTITIAL] Allow set: {0}"

    // Remote tuning, read at every use.
    static float InterstitialInterval();
    static float NoInterstitialPeriodAtStart();
    static float NoInterstitialPeriodAfterRewarded();
    static bool ShowIntOnRewardedForNoads();

    static float TimeSinceLastInterstitial();
    static float TimeSinceLastRewarded();
    static engine::DateTime LastInterstitialTime();
    static engine::DateTime LastRewardedTime();

    // True when an interstitial was asked to show; a skipped request hears false before this returns.
    static bool showInterstitial(bool logs, bool forced, const std::string& placement,
                                 std::function<void(bool)> result);
    // The result tells whether the reward was earned.
    static void showRewarded(const std::string& placement, std::function<void(bool)> result);
    // Answers false to a rewarded request whose ad the service has not put on screen within
    // RewardedAnswerTimeout of the request (time in the background not counted). A request whose ad
    // is on screen (opened, or its reward reported) is kept until the service reports the ad hidden or failed.
    static void ReleaseUnansweredRewarded();
    static constexpr float RewardedAnswerTimeout = 60.f;
    // The game going to the background (true) and coming back (false).
    static void OnApplicationPause(bool paused);
    // A rewarded request is waiting for its answer; its ad is on screen.
    static bool rewardedInFlight();
    static bool rewardedOnScreen();
    static bool isRewardedReady();

    // Counts the last interstitial as shown half an interval ago.
    static void ResetInterstitialTimer();
    // Counts the last interstitial as shown `seconds` ago and logs both elapsed times.
    static void ResetInterstitialTimer(float seconds);

    // The permanent handlers.
    static void OnInterstitialClosed(bool shown);
    static void OnRewardedRewarded(const std::string& placement);

    // Shows asked of the service this run (for the run summary).
    static int interstitialsShown();
    static int rewardedShown();

    // Back to the start-of-run state, handlers removed, nothing answered (tests).
    static void Reset();
};
