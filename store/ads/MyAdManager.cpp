#include "store/ads/MyAdManager.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "services/core/PelkCore.h"
#include "store/ads/RateUs.h"
#include "store/ads/RewardVideoButton.h"

using engine::DateTime;
using engine::Format;
using engine::Log;
using pelk::PelkCore;

namespace {

// One waiting result. Each request gets its own id, so an answer that comes late, or twice, from
// another path finds the slot empty or holding someone else and is dropped.
struct Pending {
    uint64_t id = 0;
    std::function<void(bool)> fn;
};

struct State {
    DateTime lastInterstitial = DateTime::MinValue;
    DateTime lastRewarded = DateTime::MinValue;
    bool allow = true;
    Pending interstitial;
    Pending rewarded;
    // How the rewarded request in flight is being shown, and whether its ad has gone on screen. Only a
    // request whose ad never opened is released by the answer timeout; one on screen waits for the
    // service to report it hidden or failed, however long the ad runs.
    enum class Way { None, Video, Fallback } rewardedWay = Way::None;
    bool rewardedOnScreen = false;
    float rewardedAskedAt = 0;  // real time of the rewarded request in flight, time in the background left out
    float pausedAt = -1;        // real time the game went to the background, -1 while in front
    uint64_t nextId = 1;
    engine::Connection closedHandler;
    engine::Connection rewardedHandler;
    engine::Connection fallbackHandler;
    engine::Connection videoOpenedHandler;
    engine::Connection interstitialOpenedHandler;
    int interstitialsShown = 0;
    int rewardedShown = 0;
};

State& S() {
    static State s;
    return s;
}

pelk::IRemoteConfigManager& remote() { return *PelkCore::RemoteConfigManager(); }

// Empties the slot before answering, so the answer may ask again.
void Answer(Pending& slot, uint64_t id, bool value) {
    if (slot.id == 0 || slot.id != id) return;
    std::function<void(bool)> fn = std::move(slot.fn);
    slot = {};
    if (fn) fn(value);
}

// Puts a new request in the slot; the one it displaces hears false, never nothing.
void Replace(Pending& slot, Pending next) {
    Pending old = std::exchange(slot, std::move(next));
    if (old.fn) old.fn(false);
}

float SecondsSince(const DateTime& then) { return static_cast<float>((DateTime::Now() - then).TotalSeconds()); }

// A remote value far out of range must not throw out of the calendar.
DateTime SecondsBeforeNow(float seconds) {
    const DateTime now = DateTime::Now();
    if (!std::isfinite(seconds)) return now;
    try {
        return now.AddSeconds(-static_cast<double>(seconds));
    } catch (const std::out_of_range&) {
        return seconds > 0 ? DateTime::MinValue : DateTime::MaxValue;
    }
}

// Answers the rewarded request `id`, if it is still the one waiting, and frees the slot for the next.
void AnswerRewarded(uint64_t id, bool earned) {
    State& s = S();
    if (s.rewarded.id == id) {
        s.rewardedWay = State::Way::None;
        s.rewardedOnScreen = false;
    }
    Answer(s.rewarded, id, earned);
}

void FinishRewarded(uint64_t id, bool earned) {
    AnswerRewarded(id, earned);
    RewardVideoButton::restartAll();
}

// The service's report that a full-screen ad went on screen: the request it serves is kept from now on.
void MarkOnScreen(State::Way way) {
    State& s = S();
    if (s.rewarded.id != 0 && s.rewardedWay == way) s.rewardedOnScreen = true;
}

void DisconnectHandlers(State& s) {
    s.closedHandler.Disconnect();
    s.rewardedHandler.Disconnect();
    s.fallbackHandler.Disconnect();
    s.videoOpenedHandler.Disconnect();
    s.interstitialOpenedHandler.Disconnect();
}

// The fallback interstitial's close: the reward is earned whatever the closed flag says. The caller
// hears it before the close counts as the last rewarded ad.
void onInterstitialClosed(uint64_t id) {
    AnswerRewarded(id, true);
    Log::Info("[ADRULE] REWARDED Time SET(Interstitial)");
    S().lastRewarded = DateTime::Now();
    RewardVideoButton::restartAll();
}

}  // namespace

void MyAdManager::Initialize() {
    State& s = S();
    DisconnectHandlers(s);
    // A request left from an earlier start would hold its slot for ever (its ad service is gone).
    Pending interstitial = std::exchange(s.interstitial, {});
    Pending rewarded = std::exchange(s.rewarded, {});
    s.rewardedWay = State::Way::None;
    s.rewardedOnScreen = false;
    pelk::IAdManager* ads = PelkCore::AdManager();
    s.closedHandler = ads->InterstitialClosed().Add([](bool shown) { OnInterstitialClosed(shown); });
    // The reward report only stamps the time (and shows the video is on screen); the request hears its
    // result from the video's own callback, when the service reports the ad hidden.
    s.rewardedHandler = ads->RewardedVideoRewarded().Add([](const std::string& p) {
        OnRewardedRewarded(p);
        MarkOnScreen(State::Way::Video);
    });
    s.videoOpenedHandler = ads->RewardedVideoOpened().Add([] { MarkOnScreen(State::Way::Video); });
    s.interstitialOpenedHandler = ads->InterstitialOpened().Add([] { MarkOnScreen(State::Way::Fallback); });
    if (interstitial.fn) interstitial.fn(false);
    if (rewarded.fn) rewarded.fn(false);
}

void MyAdManager::UnregisterFromEvents() { DisconnectHandlers(S()); }

bool MyAdManager::allowInterstitials() { return S().allow; }

void MyAdManager::setAllowInterstitials(bool allow) {
    S().allow = allow;
    Log::Info(Format::Compose("[INTERSTITIAL] Allow set: {0}", allow));
}

float MyAdManager::InterstitialInterval() { return remote().GetFloat("InterstitialInterval", 120.f); }
float MyAdManager::NoInterstitialPeriodAtStart() { return remote().GetFloat("NoInterstitialPeriodAtStart", 120.f); }
float MyAdManager::NoInterstitialPeriodAfterRewarded() {
    return remote().GetFloat("NoInterstitialPeriodAfterRewarded", 120.f);
}
bool MyAdManager::ShowIntOnRewardedForNoads() { return remote().GetBool("InterstitialsOnNoAds", false); }

float MyAdManager::TimeSinceLastInterstitial() { return SecondsSince(S().lastInterstitial); }
float MyAdManager::TimeSinceLastRewarded() { return SecondsSince(S().lastRewarded); }
DateTime MyAdManager::LastInterstitialTime() { return S().lastInterstitial; }
DateTime MyAdManager::LastRewardedTime() { return S().lastRewarded; }

bool MyAdManager::showInterstitial(bool logs, bool forced, const std::string& placement,
                                   std::function<void(bool)> result) {
    const float sinceRewarded = TimeSinceLastRewarded();
    const float sinceInterstitial = TimeSinceLastInterstitial();
    const float sinceStart = engine::Time::time();
    const float afterRewarded = NoInterstitialPeriodAfterRewarded();
    const float interval = InterstitialInterval();
    const float atStart = NoInterstitialPeriodAtStart();
    GameManager* gm = GameManager::Instance();
    const bool vipDay = gm && gm->IsVIPDayActive();
    const bool rush = gm && gm->IsCustomerRushActive();
    if (logs) {
        Log::Info("[ADRULE] --------------------");
        Log::Info("[ADRULE] Placement: " + placement);
        Log::Info(Format::Compose("[ADRULE] Forced: {0}", forced));
        Log::Info("[ADRULE] Trying to trigger " + placement);
        Log::Info(Format::Compose("[ADRULE] Time Since Rewarded: {0}/{1}", sinceRewarded, afterRewarded));
        Log::Info(Format::Compose("[ADRULE] Time Since Interstitial: {0}/{1}", sinceInterstitial, interval));
        Log::Info(Format::Compose("[ADRULE] Time Since Start: {0}/{1}", sinceStart, atStart));
        Log::Info(Format::Compose("[ADRULE] Allow Interstitials: {0}", S().allow));
        Log::Info(Format::Compose("[ADRULE] VIP Day: {0}", vipDay));
        Log::Info(Format::Compose("[ADRULE] Customer Rush: {0}", rush));
    }
    auto skip = [&] {
        if (logs) Log::Info("[ADRULE] Skipping interstitial.");
        if (result) result(false);
        return false;
    };
    if (!forced) {
        // Strict comparisons: a reading equal to its limit skips.
        if (!S().allow || vipDay || rush || !(sinceStart > atStart) || !(sinceInterstitial > interval) ||
            !(sinceRewarded > afterRewarded))
            return skip();
        if (!RateUs::UserRated()) {
            if (logs) Log::Info("[ADRULE] User did not rate yet. Triggering the rate flow");
            RateUs::TriggerRateFlow([] { ResetInterstitialTimer(); });
            return skip();
        }
    }
    pelk::IAdManager* ads = PelkCore::AdManager();
    const bool available = ads->IsInterstitialAvailable();
    if (logs) Log::Info(Format::Compose("[ADRULE] Available: {0}", available));
    if (!available) return skip();

    const uint64_t id = S().nextId++;
    Replace(S().interstitial, Pending{id, std::move(result)});
    if (logs) Log::Info("[ADRULE] Showing interstitial!");
    ++S().interstitialsShown;
    ads->ShowInterstitial(placement, [id](bool shown) { Answer(S().interstitial, id, shown); });
    return true;
}

// A provider that never shows the ad it was asked for must not hold the slot for the rest of the session.
// An ad on screen is never cut short: it ends when the service reports it.
void MyAdManager::ReleaseUnansweredRewarded() {
    State& s = S();
    if (s.rewarded.id == 0 || s.rewardedOnScreen || s.pausedAt >= 0) return;
    if (engine::Time::realtimeSinceStartup() - s.rewardedAskedAt < RewardedAnswerTimeout) return;
    Log::Warning(Format::Compose("[REWARDED] No answer from the ad service in {0} s; the request counts as refused",
                                 RewardedAnswerTimeout));
    FinishRewarded(s.rewarded.id, false);
}

void MyAdManager::showRewarded(const std::string& placement, std::function<void(bool)> result) {
    Log::Info("[REWARDED] Rewarded: " + placement);
    ReleaseUnansweredRewarded();
    State& s = S();
    if (s.rewarded.id != 0) {
        Log::Warning("[REWARDED] A rewarded ad is already on screen; refusing " + placement);
        if (result) result(false);
        return;
    }
    const uint64_t id = s.nextId++;
    s.rewarded = Pending{id, std::move(result)};
    s.rewardedAskedAt = engine::Time::realtimeSinceStartup();
    s.rewardedOnScreen = false;
    pelk::IAdManager* ads = PelkCore::AdManager();
    // No interstitial is ever available in no-ads mode, where the service closes one at once: when
    // interstitials stand in for rewarded ads there, that path needs no availability.
    const bool interstitialsForNoAds = ads->NoAdsEnabled() && ShowIntOnRewardedForNoads();
    if (!interstitialsForNoAds && ads->IsRewardedAvailable()) {
        ++s.rewardedShown;
        s.rewardedWay = State::Way::Video;
        ads->ShowRewardedVideo(placement, [id](bool earned) { FinishRewarded(id, earned); });
    } else if (interstitialsForNoAds || ads->IsInterstitialAvailable()) {
        ++s.rewardedShown;
        s.rewardedWay = State::Way::Fallback;
        s.fallbackHandler.Disconnect();
        s.fallbackHandler = ads->InterstitialClosed().AddOnce([id](bool) { onInterstitialClosed(id); });
        ads->ShowInterstitial("rewarded", nullptr);
    } else {
        FinishRewarded(id, false);
    }
}

bool MyAdManager::rewardedInFlight() { return S().rewarded.id != 0; }
bool MyAdManager::rewardedOnScreen() { return S().rewardedOnScreen; }

// Time in the background does not count toward the answer timeout: the service cannot show anything
// meanwhile, and its reports may wait for the game to come back.
void MyAdManager::OnApplicationPause(bool paused) {
    State& s = S();
    const float now = engine::Time::realtimeSinceStartup();
    if (paused) {
        if (s.pausedAt < 0) s.pausedAt = now;
        return;
    }
    if (s.pausedAt < 0) return;
    s.rewardedAskedAt += now - s.pausedAt;
    s.pausedAt = -1;
}

bool MyAdManager::isRewardedReady() {
    pelk::IAdManager* ads = PelkCore::AdManager();
    return ads->IsRewardedAvailable() || ads->IsInterstitialAvailable();
}

void MyAdManager::ResetInterstitialTimer() { S().lastInterstitial = SecondsBeforeNow(InterstitialInterval() / 2.f); }

void MyAdManager::ResetInterstitialTimer(float seconds) {
    S().lastInterstitial = SecondsBeforeNow(seconds);
    Log::Info(Format::Compose("[ADRULE] Time Since Last Interstitial: {0}", TimeSinceLastInterstitial()));
    Log::Info(Format::Compose("[ADRULE] Time Since Last Rewarded: {0}", TimeSinceLastRewarded()));
}

void MyAdManager::OnInterstitialClosed(bool shown) {
    Log::Info("[ADRULE] INTERSTITIAL Time SET");
    S().lastInterstitial = DateTime::Now();
    Answer(S().interstitial, S().interstitial.id, shown);
}

void MyAdManager::OnRewardedRewarded(const std::string&) {
    Log::Info("[ADRULE] REWARDED Time SET");
    S().lastRewarded = DateTime::Now();
}

int MyAdManager::interstitialsShown() { return S().interstitialsShown; }
int MyAdManager::rewardedShown() { return S().rewardedShown; }

void MyAdManager::Reset() {
    State& s = S();
    DisconnectHandlers(s);
    s = State{};
}
