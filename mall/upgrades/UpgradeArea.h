#pragma once
// A floor zone that opens something (an upgrade popup, a site's advertisement, a seat's cleaning) once
// the player has stood in it long enough: time counts double while standing, or only while standing with
// tickWhenStandingOnly. It opens once per entry. An area that appears (or is switched on) under the player
// waits for a new entry; while the tutorial runs, a new area ignores the player until it has walked clear.
#include <vector>

#include "items/MultipleDropZone.h"
#include "items/FreshEntryGate.h"
#include "mall/sites/IRewardedOpeningArea.h"
#include "mall/venues/VenueSeams.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/PersistentCall.h"

class PlayerController;
class ProgressIndicator;
namespace engine {
class Collider;
}

class UpgradeArea : public engine::Component, public ICleaningArea, public IRewardedOpeningArea, public IShopUpgradeArea {
public:
    engine::Event<PlayerController*> PlayerEnter;
    engine::Event<PlayerController*> PlayerExit;
    engine::Event<> UpgradeUITriggered;
    std::vector<engine::PersistentCall> UpgradeUITriggeredCalls;  // bound in scene files
    engine::Event<> ProgressInterrupted;
    std::vector<engine::PersistentCall> ProgressInterruptedCalls;
    engine::Event<float> UpgradeUIProgress;
    float _forceOpenAfter = 1.f;
    bool useDelayedActivate = true;
    bool tickWhenStandingOnly = false;
    bool triggerUi = false;
    bool useIndicator = false;

    // The authored switch and the remote one ("UseIdleShopUpgradeIndicator").
    bool UseIndicator() const;
    // Lets the collider touch the player's character controller again.
    void Activate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    PlayerController* Player() const { return _player.get(); }
    bool Opening() const { return _openUIRoutine.running(); }

    // ICleaningArea
    float ForceOpenAfter() const override { return _forceOpenAfter; }
    // IRewardedOpeningArea
    engine::Event<float>& ProgressChanged() override { return UpgradeUIProgress; }
    engine::Event<>& PlayerExited() override { return ProgressInterrupted; }
    engine::Event<>& Opened() override { return UpgradeUITriggered; }
    void SetAreaEnabled(bool on) override;
    // IShopUpgradeArea
    bool UITriggerOn() const override { return triggerUi; }
    engine::Event<>& Triggered() override { return UpgradeUITriggered; }

private:
    engine::Collider* AreaCollider();
    void Leave(bool raise);
    engine::Routine OpenUIRoutine();

    engine::RoutineHandle _openUIRoutine;
    FreshEntryGate _entryGate;
    engine::Ref<PlayerController> _player;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<ProgressIndicator> _registeredIndicator;
};
