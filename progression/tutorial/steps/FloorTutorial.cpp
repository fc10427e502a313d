/*
 * Waits for the switch to one particular floor and can open the floors window, locked open if
 * asked, in the meantime. StartStep checks the index and subscribes to FloorSwitched; if the floor
 * is still locked the window is put off, and UpdateStep polls for the unlock. OnFloorSwitched
 * completes the step, and ExitStep releases the lock that OpenWindow took.
 */
#include "progression/tutorial/steps/FloorTutorial.h"

#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "ui/floors/FloorsControllerUI.h"

using namespace engine;

namespace {
const bool floorTutorialRegistered = RegisterComponent<FloorTutorial, TutorialStep>("FloorTutorial", [](auto& t) {
    t.field("_floorIndex", &FloorTutorial::_floorIndex);
    t.field("_forceOpenPopup", &FloorTutorial::_forceOpenPopup);
    t.field("_lockPopup", &FloorTutorial::_lockPopup);
});
}  // namespace

void FloorTutorial::StartStep() {
    GameManager* gm = GameManager::Instance();
    FloorConfig* floors = gm ? gm->floors() : nullptr;
    // Valid indices run from 0 to Count() - 1: with 3 floors, 2 passes and 3 fails the step.
    if (!gm || !floors || _floorIndex < 0 || _floorIndex >= floors->Count()) {
        FailStep(Format::Compose("floor {0} is not in the floor list", _floorIndex));
        return;
    }
    _waitingForUnlock = false;
    if (_forceOpenPopup) {
        // A window opened (or locked open) on a floor the player cannot enter yet could only be closed
        // again; it opens once the floor is unlocked.
        if (FloorUnlocked()) {
            OpenWindow();
        } else {
            _waitingForUnlock = true;
            Log::Info(Format::Compose("[TUTORIAL] Floor {0} is still locked; the floors window waits for it", _floorIndex));
        }
    }
    Ref<FloorTutorial> self(this);
    // Subscribed even while the window is still waiting, so a switch made without it also
    // completes the step.
    _switched = gm->FloorSwitched.Add([self](int, int next) {
        if (FloorTutorial* s = self.get()) s->OnFloorSwitched(next);
    });
}

bool FloorTutorial::FloorUnlocked() const {
    GameManager* gm = GameManager::Instance();
    FloorConfig* floors = gm ? gm->floors() : nullptr;
    return floors && _floorIndex >= 0 && _floorIndex < floors->Count() && floors->Item(_floorIndex).IsUnlocked();
}

void FloorTutorial::OpenWindow() {
    FloorsControllerUI::show();
    Log::Info(Format::Compose("[TUTORIAL] Force LOCK! {0}", _lockPopup));
    if (_lockPopup) {
        FloorsControllerUI::LockPopup(true);
        // Remembers that this step took the lock, so ExitStep releases the window only in that
        // case.
        _locked = true;
    }
}

void FloorTutorial::UpdateStep() {
    if (!_waitingForUnlock || !FloorUnlocked()) return;
    // Cleared before opening, so the window is forced open once and not on each update.
    _waitingForUnlock = false;
    OpenWindow();
}

void FloorTutorial::OnFloorSwitched(int next) {
    // Switches to other floors are ignored and the subscription stays for the next one.
    if (next != _floorIndex) return;
    _switched.Disconnect();
    _completed = true;
}

void FloorTutorial::ExitStep() {
    TutorialStep::ExitStep();
    // The step can be exited before its switch happened, with the subscription still live.
    _switched.Disconnect();
    if (_locked) FloorsControllerUI::LockPopup(false);
    _locked = false;
}

void FloorTutorial::ResetStep() {
    TutorialStep::ResetStep();
    _switched.Disconnect();
    _waitingForUnlock = false;
}
