#include "mall/upgrades/UpgradeArea.h"

#include <cmath>

#include "characters/player/PlayerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/ProgressIndicator.h"
#include "mall/sites/SitePlayer.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool upgradeAreaRegistered = RegisterComponent<UpgradeArea, Component>("UpgradeArea", [](auto& t) {
    t.field("UpgradeUITriggered", &UpgradeArea::UpgradeUITriggeredCalls);
    t.field("ProgressInterrupted", &UpgradeArea::ProgressInterruptedCalls);
    t.field("_forceOpenAfter", &UpgradeArea::_forceOpenAfter);
    t.field("useDelayedActivate", &UpgradeArea::useDelayedActivate);
    t.field("tickWhenStandingOnly", &UpgradeArea::tickWhenStandingOnly);
    t.field("triggerUi", &UpgradeArea::triggerUi);
    t.field("useIndicator", &UpgradeArea::useIndicator);
});

PlayerController* ControllerOf(Collider& other) {
    for (Transform* t = &other.transform(); t; t = t->parent())
        if (auto* controller = t->gameObject().GetComponent<PlayerController>()) return controller;
    return nullptr;
}

}  // namespace

bool UpgradeArea::UseIndicator() const {
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    return useIndicator && remote && remote->GetBool("UseIdleShopUpgradeIndicator", false);
}

Collider* UpgradeArea::AreaCollider() {
    if (!_collider) _collider.reset(GetComponent<Collider>());
    return _collider.get();
}

void UpgradeArea::Awake() {
    Collider* area = AreaCollider();
    if (!area || !useDelayedActivate || !GameManager::ShowTutorial()) return;
    // While the tutorial runs, a new area ignores the player until it has walked well clear of it.
    const Vec3 e = area->bounds().extents;
    _entryGate.HoldUntilClear(*this, *area, std::sqrt(e.x * e.x + e.z * e.z));
}

void UpgradeArea::OnEnable() {
    if (Collider* area = AreaCollider()) _entryGate.HoldIfUnderPlayer(*this, *area);
}

void UpgradeArea::Activate() {
    _entryGate.Release();
    Collider* area = AreaCollider();
    engine::CharacterController* capsule = FreshEntryGate::PlayerCapsule();
    if (area && capsule) Physics::IgnoreCollision(*area, *capsule, false);
}

void UpgradeArea::OnTriggerEnter(Collider& other) {
    PlayerController* player = ControllerOf(other);
    if (!player) return;
    _player.reset(player);
    PlayerEnter.Invoke(player);
    if (!_player) return;  // a handler took the player away
    StopRoutine(_openUIRoutine);
    _registeredIndicator.reset(player->GetProgressIndicator());
    if (UseIndicator())
        if (ProgressIndicator* indicator = _registeredIndicator.get()) indicator->ToggleIndicator(true);
    if (isActiveAndEnabled()) _openUIRoutine = StartRoutine(OpenUIRoutine());
}

Routine UpgradeArea::OpenUIRoutine() {
    float elapsed = 0.f;
    while (true) {
        if (elapsed > _forceOpenAfter) {
            if (UseIndicator())
                if (ProgressIndicator* indicator = _registeredIndicator.get()) indicator->ToggleIndicator(false);
            _openUIRoutine.reset();
            UpgradeUITriggered.Invoke();
            UiActions::InvokeAll(UpgradeUITriggeredCalls);
            co_return;
        }
        const float fill = _forceOpenAfter > 0.f ? elapsed / _forceOpenAfter : 1.f;
        UpgradeUIProgress.Invoke(fill);
        co_await NextFrame();
        if (UseIndicator())
            if (ProgressIndicator* indicator = _registeredIndicator.get()) indicator->UpdateProgress(fill, false, false);
        PlayerController* player = _player.get();
        const bool moving = player && site_player::IsMoving(player->gameObject());
        const float m = tickWhenStandingOnly ? (moving ? 0.f : 1.f) : (moving ? 1.f : 2.f);
        elapsed += Time::deltaTime() * m;
    }
}

void UpgradeArea::OnTriggerExit(Collider& other) {
    PlayerController* player = ControllerOf(other);
    if (!player || player != _player.get()) return;
    PlayerExit.Invoke(player);
    Leave(true);
}

void UpgradeArea::Leave(bool raise) {
    StopRoutine(_openUIRoutine);
    if (UseIndicator())
        if (ProgressIndicator* indicator = _registeredIndicator.get()) indicator->ToggleIndicator(false);
    _registeredIndicator.reset();
    _player.reset();
    if (!raise) return;
    ProgressInterrupted.Invoke();
    UiActions::InvokeAll(ProgressInterruptedCalls);
}

void UpgradeArea::SetAreaEnabled(bool on) {
    if (Collider* area = AreaCollider()) {
        area->setEnabled(on);
        if (on) _entryGate.HoldIfUnderPlayer(*this, *area);
    }
    // A zone switched off under the player counts as left.
    if (!on && _player) {
        if (PlayerController* player = _player.get()) PlayerExit.Invoke(player);
        Leave(true);
    }
}

void UpgradeArea::OnDisable() {
    // Its routine stops with the object; the indicator must not stay up for a zone that is gone. Nothing
    // is raised: the listeners may be going with the same floor. A hold on the player ends with it: the
    // watch that would lift it stops too.
    _entryGate.Release();
    if (_player) Leave(false);
}

// A hold made while the area itself was switched off (its Awake under the tutorial) has no OnDisable to
// end it.
void UpgradeArea::OnDestroy() { _entryGate.Release(); }
