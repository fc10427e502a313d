#pragma once
// What the game manager asks of the parts of the game that stand above it (the player, the tutorial,
// the HUD, the ad-pacing layer, the quests, the floors window). Each of those parts implements its
// interface here: the scene ones on the component that the manager's scene field points at (found
// with GetComponent), the static ones by registering themselves with GameManagerLinks. Until a part
// exists its calls do nothing, and the game runs without it.
#include <functional>
#include <memory>
#include <string>

#include "core/gamemanager/StoreGrant.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Object.h"

class UpgradeConfig;

// The player's controller (on the object of GameManager::_player).
class IManagedPlayer {
public:
    virtual ~IManagedPlayer() = default;
    virtual void LoadState() = 0;
    virtual void SaveState() = 0;
    virtual void UpdateStats() = 0;
    // Empties the carried stack at once, without animation (before a floor switch).
    virtual void ClearInventory() {}
    // The point its tutorial pointer turns toward.
    virtual void SetTutorialTarget(engine::Vec3 worldPosition) = 0;
    virtual void SetTutorialArrowMaterial(const std::string& material) = 0;
    virtual void ToggleHeartbeatOnTutorialArrows(bool on) = 0;
    // CharacterMovementSystem::Toggle on the player's movement: on/off, blocker key, force.
    virtual void ToggleMovement(bool on, const void* blocker, bool force) = 0;
    // The character's current velocity (the drag hint watches it).
    virtual engine::Vec3 Velocity() const = 0;
    // The level (0-based) of one of the player's upgrades; 0 for one it does not hold.
    virtual int GetLevelForUpgrade(const UpgradeConfig* /*upgrade*/) const { return 0; }
    // Sets it without saving and without recomputing the statistics.
    virtual void SetLevelForUpgrade(const UpgradeConfig* /*upgrade*/, int /*level*/) {}
};

// One tutorial variant (on each object of GameManager::_tutorialControllers).
class IManagedTutorial {
public:
    virtual ~IManagedTutorial() = default;
    virtual void Initialize(bool skipTutorial) = 0;
    virtual void StartTutorial(float delay) = 0;
    virtual void SaveSteps() = 0;
    // The tutorial has run to its end (or was skipped); the info desk waits for it.
    virtual bool TutorialComplete() const { return true; }
};

// The dotted trail to the tutorial target (on GameManager::_tutorialBreadCrumbs).
class IManagedBreadCrumbs {
public:
    virtual ~IManagedBreadCrumbs() = default;
    virtual void SetTarget(engine::Vec3 worldPosition) = 0;
    virtual void Toggle(bool on) = 0;
};

// The floating motion of the tutorial arrow (on the arrow object).
class IManagedFloatingMotion {
public:
    virtual ~IManagedFloatingMotion() = default;
    virtual bool HasCurve() const = 0;
    virtual void SetFollowCurve(bool on) = 0;
    // Scales the bobbing (0 still, 1 full); the player's arrow calms down near its target.
    virtual void SetMagnitudeFactor(float /*factor*/) {}
};

// A click action handed to the HUD with the object it belongs to (an info desk, say): once that object
// is destroyed, with its floor, the action does nothing. An action without an owner lives as long as
// the HUD keeps it.
class HudAction {
public:
    HudAction() = default;
    HudAction(std::function<void()> fn, const engine::Object* owner = nullptr)  // NOLINT: an action reads as a function
        : fn_(std::move(fn)), owner_(owner ? owner->lifeToken() : nullptr), owned_(owner != nullptr) {}
    // Given, and its owner (if any) still alive.
    bool alive() const { return fn_ && !(owned_ && !(owner_ && owner_->object)); }
    void operator()() const {
        if (alive()) fn_();
    }

private:
    std::function<void()> fn_;
    std::shared_ptr<engine::LifeToken> owner_;
    bool owned_ = false;
};

// The HUD's notification bar (on GameManager::_notificationsHUD). Callers beyond the game manager (the
// boosts, the info desk, the escalator) reach it the same way.
class IManagedNotificationsHUD {
public:
    virtual ~IManagedNotificationsHUD() = default;
    virtual void ToggleShopButton(bool on, float duration) = 0;
    virtual void ToggleNoAdsButton(bool on, float duration, bool reset) = 0;
    virtual void ToggleHUD(bool /*on*/) {}
    virtual void ToggleAllInfoDeskRelated(bool /*on*/, float /*duration*/, HudAction /*onInfoDeskClick*/,
                                          HudAction /*onCustomerRushClick*/, HudAction /*onVipDayClick*/) {}
    virtual void ToggleEscalatorButton(bool /*on*/, float /*duration*/) {}
    virtual void ToggleCustomerRush(bool /*on*/, float /*duration*/, bool /*useFocus*/, HudAction /*onClick*/) {}
    virtual void ToggleVIPDay(bool /*on*/, float /*duration*/, bool /*useFocus*/, HudAction /*onClick*/) {}
    virtual void ToggleDoubleIncome(bool /*on*/, float /*duration*/) {}
    virtual void ToggleActivationCustomerRush(bool /*on*/) {}
    virtual void ToggleActivationVIP(bool /*on*/) {}
    virtual void UpdateTicketBadges() {}
};

// The HUD (on GameManager::_hudController).
class IManagedHUD {
public:
    virtual ~IManagedHUD() = default;
    virtual void UpdateCashText() = 0;
};

// The ad-pacing layer (MyAdManager).
class IManagedAdPacing {
public:
    virtual ~IManagedAdPacing() = default;
    virtual void SetAllowInterstitials(bool allow) = 0;
    virtual void Initialize() = 0;
    // Counts the last interstitial as shown half an interval ago.
    virtual void ResetInterstitialTimer() = 0;
    // After an advertisement bought something (a site, an upgrade): counts the last interstitial as shown
    // the interval less the after-rewarded quiet period ago, so the next comes that quiet period later.
    virtual void ResetInterstitialTimerAfterAdPurchase() {}
    // True when an interstitial was asked to show; a skipped request hears false before it returns.
    virtual bool showInterstitial(bool logs, bool forced, const std::string& placement,
                                  std::function<void(bool)> result) = 0;
    // The result tells whether the reward was earned.
    virtual void showRewarded(const std::string& placement, std::function<void(bool)> result) = 0;
};

// The quest counters (QuestsController::SetData).
class IManagedQuestCounters {
public:
    virtual ~IManagedQuestCounters() = default;
    virtual void SetData(const std::string& key, int value) = 0;
};

// The floors window's start-up cover (FloorsControllerUI).
class IManagedFloorsWindow {
public:
    virtual ~IManagedFloorsWindow() = default;
    virtual void PrepareAppearFade() = 0;
    // Fades the cover away; also restarts the periodic interstitial trigger and switches
    // interstitials on after its delay.
    virtual void Disappear() = 0;
};

// The debugging floor switcher (on GameManager::_tempFloorUI).
class IManagedDebugFloorUI {
public:
    virtual ~IManagedDebugFloorUI() = default;
    virtual void showClass() = 0;
};

// The settings window (SettingsPopup::show).
class IManagedSettingsWindow {
public:
    virtual ~IManagedSettingsWindow() = default;
    virtual void Show() = 0;
};

// The toast messages (MessageCanvas::show).
class IManagedMessages {
public:
    virtual ~IManagedMessages() = default;
    virtual void Show(const std::string& message, float duration) = 0;
};

// The store (ShopController): the HUD's store button opens it through the manager.
class IManagedStore {
public:
    virtual ~IManagedStore() = default;
    virtual void OpenStore(bool animate) = 0;
    // Binds `handler` to every purchase attempt for as long as `owner` lives, replacing what that owner
    // had bound before.
    virtual void SubscribePurchases(const engine::Object& /*owner*/, StorePurchaseHandler /*handler*/) {}
};

// The static parts register here with the object that owns them; each reads as none once its owner
// has been destroyed.
class GameManagerLinks {
public:
    static void SetAdPacing(IManagedAdPacing* link, const engine::Object* owner);
    static IManagedAdPacing* AdPacing();
    static void SetQuestCounters(IManagedQuestCounters* link, const engine::Object* owner);
    static IManagedQuestCounters* QuestCounters();
    static void SetFloorsWindow(IManagedFloorsWindow* link, const engine::Object* owner);
    static IManagedFloorsWindow* FloorsWindow();
    static void SetSettingsWindow(IManagedSettingsWindow* link, const engine::Object* owner);
    static IManagedSettingsWindow* SettingsWindow();
    static void SetMessages(IManagedMessages* link, const engine::Object* owner);
    static IManagedMessages* Messages();
    static void SetStore(IManagedStore* link, const engine::Object* owner);
    static IManagedStore* Store();
};
