#include "progression/tutorial/steps/UpgradeStep.h"

#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/IUpgradable.h"
#include "mall/upgrades/UpgradePopup.h"
#include "mall/upgrades/UpgradeSlot.h"
#include "mall/venues/Shop.h"
#include "characters/npc/AIControllerBase.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool upgradeStepRegistered = RegisterComponent<UpgradeStep, TutorialStep>("UpgradeStep", [](auto& t) {
    t.field("_shopPath", &UpgradeStep::_shopPath);
    t.field("_requiredUpgrade", &UpgradeStep::_requiredUpgrade);
    t.field("_forceOpenPopup", &UpgradeStep::_forceOpenPopup);
    t.field("_popupOpenDelay", &UpgradeStep::_popupOpenDelay);
    t.field("_lockPopup", &UpgradeStep::_lockPopup);
    t.field("_zoomToWorker", &UpgradeStep::_zoomToWorker);
});
}  // namespace

void UpgradeStep::StartStep() {
    if (StoredByEarlierLaunch()) {
        _completed = true;
        return;
    }
    _purchased = false;
    Component* owner = Owner();
    _parent.reset(owner);
    _popup.reset(PopupOf(owner));
    _hadPopup = _popup;
    UpgradePopup* popup = _popup.get();
    if (!popup) {
        FailStep("no upgrade popup for " + _shopPath);
        return;
    }
    // Stored only once the step has really started: a later launch reads the key as this step's
    // purchase and completes it at once, which a step that never opened its popup has not earned.
    PlayerPrefs::SetInt(KeyPrefix + gameObject().name(), 1);
    _keyStoredThisLaunch = true;
    Ref<UpgradeStep> self(this);
    // Only a locked popup is followed to its purchase: an unlocked one is the player's to use or close,
    // and the step then completes from its key when the tutorial next runs, after a restart.
    if (_lockPopup) {
        _upgradeSlot.reset(popup->GetSlotByType(_requiredUpgrade));
        if (UpgradeSlot* slot = _upgradeSlot.get()) {
            _bought = slot->UpgradeBought.Add([self] {
                if (UpgradeStep* s = self.get()) s->OnUpgradeBought();
            });
            popup->LockPopup(true);
        } else {
            Log::Warning("[TUTORIAL] " + gameObject().name() + ": the popup of " + _shopPath +
                         " has no slot for the upgrade; the step ends when the popup closes");
        }
    }
    _closed = popup->CloseAnimationFinished().Add([self] {
        if (UpgradeStep* s = self.get()) s->OnCloseAnimationFinished();
    });
    if (_forceOpenPopup) _opening = StartRoutine(OpenPopupAfterDelay());
}

Routine UpgradeStep::OpenPopupAfterDelay() {
    BlockMovement();
    auto delay = WaitForSeconds(_popupOpenDelay);
    co_await delay;
    UpgradePopup* popup = _popup.get();
    auto* owner = dynamic_cast<IUpgradable*>(_parent.get());
    if (!popup || !owner) co_return;
    popup->showClass(*owner);
    if (_lockPopup && _upgradeSlot) LockOtherSlots(true);
}

void UpgradeStep::LockOtherSlots(bool locked) {
    UpgradePopup* popup = _popup.get();
    if (!popup) return;
    for (const Ref<UpgradeSlot>& slot : popup->UpgradeSlots())
        if (slot && slot != _upgradeSlot) slot->ToggleLock(locked);
    _slotsLocked = locked;
}

void UpgradeStep::OnUpgradeBought() {
    _bought.Disconnect();
    _purchased = true;
    UpgradePopup* popup = _popup.get();
    if (popup) {
        popup->LockPopup(false);
        if (_slotsLocked) LockOtherSlots(false);
    }
    if (_zoomToWorker) {
        auto* shop = dynamic_cast<Shop*>(_parent.get());
        AIControllerBase* worker = shop ? shop->GetWorker(0) : nullptr;
        GameManager* gm = GameManager::Instance();
        if (worker && gm) {
            BlockMovement();
            Ref<UpgradeStep> self(this);
            gm->CameraCheckout(worker->transform(), 0, 5.f, 0.6f, [self] {
                if (UpgradeStep* s = self.get()) s->OnWorkerVisitFinished();
            });
        } else {
            // Nothing to visit: without this the player would stay frozen for good.
            Log::Warning("[TUTORIAL] " + gameObject().name() + ": no worker to visit in " + _shopPath);
            ReleaseMovement();
            _completed = true;
        }
    } else {
        _completed = true;
    }
    if (popup) popup->hideClass();
}

void UpgradeStep::OnWorkerVisitFinished() {
    ReleaseMovement();
    _completed = true;
}

void UpgradeStep::OnCloseAnimationFinished() {
    // With a worker visit ahead the movement stays off, unless the popup closed without a purchase.
    if (!_zoomToWorker || !_purchased) ReleaseMovement();
    _closed.Disconnect();
    // A locked popup without the slot could never be bought from: its close ends the step.
    if (_lockPopup && !_upgradeSlot) _completed = true;
}

void UpgradeStep::Disconnect() {
    _bought.Disconnect();
    _closed.Disconnect();
}

Component* UpgradeStep::Owner() const {
    Mall* mall = ReadyInitialMall();
    return mall ? mall->GetUpgradableByPath(_shopPath) : nullptr;
}

UpgradePopup* UpgradeStep::PopupOf(Component* owner) {
    auto* upgradable = dynamic_cast<IUpgradable*>(owner);
    GameObject* popupObject = upgradable ? upgradable->GetUpgradePopup() : nullptr;
    return popupObject ? popupObject->GetComponent<UpgradePopup>() : nullptr;
}

// A step that an earlier launch started completes from its key and looks nothing up.
bool UpgradeStep::TargetsThere() const { return StoredByEarlierLaunch() || PopupOf(Owner()) != nullptr; }

bool UpgradeStep::StoredByEarlierLaunch() const {
    return !_keyStoredThisLaunch && PlayerPrefs::HasKey(KeyPrefix + gameObject().name());
}

void UpgradeStep::ResetStep() {
    TutorialStep::ResetStep();
    StopRoutine(_opening);
    Disconnect();
    _popup.reset();
    _upgradeSlot.reset();
    _hadPopup = false;
    _slotsLocked = false;
}
