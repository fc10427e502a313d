#pragma once
// Buy one upgrade in an owner's upgrade popup (a venue's, or the player's own at the info desk). The
// popup may be opened for the player and locked to that one slot, whose purchase completes the step; with
// _zoomToWorker the camera then visits the venue's first worker. An unlocked popup is only opened: the
// step completes from its stored key when the tutorial next runs, after a restart.
#include <string>

#include "core/upgrades/UpgradeType.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "progression/tutorial/TutorialStep.h"

class UpgradePopup;
class UpgradeSlot;

class UpgradeStep : public TutorialStep {
public:
    static constexpr const char* KeyPrefix = "upstep_";

    std::string _shopPath;
    UpgradeType _requiredUpgrade = UpgradeType::Speed;
    bool _forceOpenPopup = false;
    float _popupOpenDelay = 0;
    bool _lockPopup = false;
    bool _zoomToWorker = false;

    void StartStep() override;
    bool TargetsLost() const override { return _hadPopup && !_popup; }
    void ResetStep() override;
    bool TargetsThere() const override;

    UpgradePopup* Popup() const { return _popup.get(); }
    bool Frozen() const { return MovementBlocked(); }

private:
    // The owner by path in floor 0's mall, and its upgrade popup; none when either is missing.
    engine::Component* Owner() const;
    static UpgradePopup* PopupOf(engine::Component* owner);
    // The key exists and this launch did not write it: an earlier launch started the step.
    bool StoredByEarlierLaunch() const;
    engine::Routine OpenPopupAfterDelay();
    void OnUpgradeBought();
    void OnCloseAnimationFinished();
    void OnWorkerVisitFinished();
    void LockOtherSlots(bool locked);
    void Disconnect();

    engine::Ref<engine::Component> _parent;
    engine::Ref<UpgradePopup> _popup;
    engine::Ref<UpgradeSlot> _upgradeSlot;
    engine::Connection _bought, _closed;
    engine::RoutineHandle _opening;
    bool _hadPopup = false;
    bool _purchased = false;
    bool _slotsLocked = false;
    // Set once this launch stored the key: a restart of the step (floor 0 rebuilt) runs it again
    // instead of reading its own key as an earlier launch's purchase.
    bool _keyStoredThisLaunch = false;
};
