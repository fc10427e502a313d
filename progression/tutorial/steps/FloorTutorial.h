#pragma once
// Go to another floor: the floors window may be opened (and locked open) for the player; the step
// ends on the switch to its floor. While that floor is still locked the step waits, window closed.
#include "platform/runtime/Event.h"
#include "progression/tutorial/TutorialStep.h"

class FloorTutorial : public TutorialStep {
public:
    int _floorIndex = 1;
    bool _forceOpenPopup = false;
    bool _lockPopup = false;

    void StartStep() override;
    void UpdateStep() override;
    void ExitStep() override;
    void ResetStep() override;

    bool LockedWindow() const { return _locked; }
    bool WaitingForUnlock() const { return _waitingForUnlock; }

private:
    void OnFloorSwitched(int next);
    bool FloorUnlocked() const;
    void OpenWindow();

    engine::Connection _switched;
    bool _locked = false;
    bool _waitingForUnlock = false;
};
