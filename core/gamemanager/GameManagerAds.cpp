// Interstitial triggers, the advertisement hooks, the banner and the local reminders.
#include "core/gamemanager/GameManager.h"

#include <cstdio>
#include <memory>

#include "core/floors/Mall.h"
#include "platform/input/Input.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/vendors/LocalNotifications.h"
#include "core/gamemanager/GameManagerRemote.h"
#include "services/core/PelkCore.h"

using namespace engine;
using pelk::PelkCore;

namespace {
using gamemanager::remote;

// Returns whether the request was taken. Without a pacing service it answers `result` with false
// before returning, so a callback that resets a timer still runs.
bool InterstitialFor(const std::string& placement, std::function<void(bool)> result) {
    IManagedAdPacing* pacing = GameManagerLinks::AdPacing();
    if (!pacing) {
        if (result) result(false);
        return false;
    }
    return pacing->showInterstitial(false, false, placement, std::move(result));
}

// True for as long as something is held down, not just on the frame of the press, so a long drag
// counts as activity throughout.
bool AnyInputHeld() {
    return Input::touchCount() > 0 || Input::anyKey() || Input::GetMouseButton(0) || Input::GetMouseButton(1) ||
           Input::GetMouseButton(2);
}

// The short time text of a delivery ("HH:mm", invariant).
std::string ShortTime(const DateTime& t) {
    // "HH:mm" takes five characters plus the terminator; snprintf cuts off anything longer.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.Hour(), t.Minute());
    return text;
}

// Holds the manager by Ref and looks it up only after the wait, since it may be destroyed during
// the delay. The wait uses real time, so a frozen game doesn't hold the switch back.
Routine InterstitialSwitch(Ref<GameManager> self, float delay, bool on) {
    if (delay > 0) co_await WaitForSecondsRealtime(delay);
    GameManager* gm = self.get();
    if (!gm) co_return;
    // Until the tutorial's first hire, interstitials stay as start-up left them.
    if (GameManager::ShowTutorial() && !gm->WorkerHired) co_return;
    Log::Info(Format::Compose("[INTERSTITIAL] Toggled interstitials. {0} {1}", delay, on));
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) pacing->SetAllowInterstitials(on);
}

Routine NotificationCheck(Ref<GameManager> self) {
    // The opening notification can be asked for only once the notification service is up, hence
    // the wait before the check.
    co_await WaitUntil([] { return LocalNotifications::Instance().initialized(); });
    if (GameManager* gm = self.get()) gm->CheckLastNotification();
}
}  // namespace

float GameManager::InterstitialTriggerPeriodic() {
    return pelk::PelkCore::RemoteConfigManager()->GetFloat("InterstitialTriggerPeriodic", 180.f);
}
float GameManager::IdleInterstitialTimer() {
    // The default of -1 turns the idle trigger off, because its users require a limit above 0.
    return pelk::PelkCore::RemoteConfigManager()->GetFloat("IdleInterstitialTrigger", -1.f);
}

void GameManager::ToggleInterstitials(float delay, bool on) {
    // A newer request replaces one still waiting out its delay, so the last call wins: "on in 30
    // s" followed by "off in 0 s" ends off.
    StopRoutine(_pendingInterstitialSwitch);
    _pendingInterstitialSwitch = StartRoutine(InterstitialSwitch(Ref<GameManager>(this), delay, on));
}

void GameManager::TogglePeriodicInterstitialTrigger(bool on, bool resetTimer) {
    if (!on) {
        // Stopping leaves the timer's value alone. With a period of 180 s, a stop at 60 s and a
        // restart without reset leaves 120 s to go.
        StopRoutine(_periodicInterstitialRoutine);
        return;
    }
    // While the routine runs, another "on" call does nothing, and its resetTimer is ignored too.
    // The remote switch is checked only here, so turning it off later doesn't end a running
    // routine.
    if (_periodicInterstitialRoutine.running() || !remote().GetBool("UsePeriodicInterstitialTrigger", false)) return;
    _periodicInterstitialRoutine = StartRoutine(PeriodicInterstitialTrigger(resetTimer));
}

// Counts unscaled time, so it goes on while the game is frozen; the timer survives stops and restarts.
Routine GameManager::PeriodicInterstitialTrigger(bool resetTimer) {
    if (resetTimer) _periodicInterstitialTimer = 0;
    while (true) {
        // The period is read again each frame, so a changed remote value applies to the wait in
        // progress.
        while (_periodicInterstitialTimer < InterstitialTriggerPeriodic()) {
            _periodicInterstitialTimer += Time::unscaledDeltaTime();
            co_await NextFrame();
        }
        // A refused request keeps the timer at its full value: the inner loop is then skipped and
        // the request repeated every second until one is taken.
        if (!InterstitialFor("Periodic", nullptr)) {
            co_await WaitForSecondsRealtime(1.f);
            continue;
        }
        _periodicInterstitialTimer = 0;
        // A period of 0 or less would ask again at once, in the same frame, without end.
        if (InterstitialTriggerPeriodic() <= 0) co_await NextFrame();
    }
}

void GameManager::ToggleIdleInterstitialTimer(bool on) {
    // With no positive limit the call returns before touching the routine.
    if (!(IdleInterstitialTimer() > 0)) return;
    // Stopping first keeps a single idle routine, and a restart counts from zero because each
    // routine makes its own counter.
    StopRoutine(_idleInterstitialRoutine);
    if (on) _idleInterstitialRoutine = StartRoutine(IdleInterstitialTrigger());
}

Routine GameManager::IdleInterstitialTrigger() {
    // Shared with the request's answer, which may come after this routine has been replaced.
    auto idle = std::make_shared<float>(0.f);
    while (true) {
        const float limit = IdleInterstitialTimer();
        // If the request is refused at once, the callback still clears the count, so the next
        // attempt comes only after another full idle period.
        if (limit > 0 && *idle > limit) InterstitialFor("IdleTrigger", [idle](bool) { *idle = 0; });
        if (AnyInputHeld()) *idle = 0;
        co_await NextFrame();
        *idle += Time::unscaledDeltaTime();
    }
}

void GameManager::OnInterstitialOpened() {
    FreezeAndMuteGame(true, false, FreezeReason::Ad);
    // Idle time is unscaled and would go on counting behind the advertisement, so the trigger
    // stops until the close hook restarts it.
    ToggleIdleInterstitialTimer(false);
}

void GameManager::OnInterstitialClosed(bool) {
    // Lifts only the Ad reason; a window or pause that froze the game separately keeps it frozen.
    FreezeAndMuteGame(false, false, FreezeReason::Ad);
    ToggleIdleInterstitialTimer(true);
    if (!PelkCore::AdManager()->NoAdsEnabled())
        if (auto* hud = _notificationsHUD ? _notificationsHUD->GetComponent<IManagedNotificationsHUD>() : nullptr)
            hud->ToggleNoAdsButton(true, 0.6f, true);
}

void GameManager::OnRewardedOpened() {
    ToggleIdleInterstitialTimer(false);
    FreezeAndMuteGame(true, false, FreezeReason::Ad);
}

void GameManager::OnRewardedClosed(bool) {
    FreezeAndMuteGame(false, false, FreezeReason::Ad);
    ToggleIdleInterstitialTimer(true);
}

void GameManager::OnRewardedAdRewarded(const std::string&) {
    ResetFreeEventTimer();
    // A running periodic routine reads this same field, so its countdown starts over without a
    // restart.
    if (remote().GetBool("ResetPeriodicTimerOnRewarded", false)) _periodicInterstitialTimer = 0;
}

void GameManager::OnBannerLoaded() { PelkCore::AdManager()->ToggleBanner(true); }

void GameManager::ScheduleTimedNotifications() {
    LocalNotifications& notifications = LocalNotifications::Instance();
    // Clearing earlier reminders first keeps repeated calls from piling up duplicates and restarts
    // both countdowns from now.
    notifications.CancelAll();
    struct Reminder {
        const char* titleKey;
        const char* bodyKey;
        const char* defaultBody;
        const char* data;
        double hours;
    };
    const Reminder reminders[] = {
        {"DayOneNotificationTitle", "DayOneNotificationBody", "Hey! Your customers are waiting for you!", "Day1", 24},
        {"DayThreeNotificationTitle", "DayThreeNotificationBody", "Hey! Come and check your new shops! We need you!",
         "Day3", 72},
    };
    const DateTime now = DateTime::Now();
    for (const Reminder& r : reminders) {
        // Both times derive from the one `now`. Scheduled at 18:30, the reminders fall 24 and 72
        // hours later, and the log shows 18:30 for both because it omits the date.
        const DateTime at = now.AddHoursSaturated(r.hours);
        notifications.Schedule(remote().GetString(r.titleKey, "Gorvenna"), remote().GetString(r.bodyKey, r.defaultBody),
                               static_cast<double>(at.ToLocalUnixSeconds()), "Default", r.data);
        Log::Info("[NOTIFICATIONS] Notification Scheduled for: " + ShortTime(at));
    }
}

// The notification the app was opened from is taken once: a later resume of the same opening is a
// regular one.
void GameManager::CheckLastNotification() {
    std::optional<std::string> data = LocalNotifications::Instance().TakeOpenedFromNotification();
    if (!data) {
        Log::Info("[NOTIFICATIONS] App opened regularly. No previous notifications");
        return;
    }
    Log::Info("[NOTIFICATIONS] App opened through notifications. Data: " + *data);
    // There may be no current mall, in which case the shelves are left alone but the opening is
    // still logged.
    if (Mall* mall = CurrentMall()) mall->FillAllShelves(false);
    // The reminder's data becomes part of the event name: "Day1" gives "NotificationAccept_Day1".
    // Changing those data strings therefore changes the events.
    PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("NotificationAccept_" + *data));
}

void GameManager::StartNotificationCheck() { StartRoutine(NotificationCheck(Ref<GameManager>(this))); }
