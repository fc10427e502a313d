#pragma once
// Go to another floor: the floors window may be opened (and locked open) for the player; the step
// ends on the switch to its floor.
#include "platform/runtime/Event.h"
#include "progression/tutorial/TutorialStep.h"

class FloorTutorial : public TutorialStep {
public:
    int _floorIndex = 1;
    bool _forceOpenPopup = false;
    bool _lockPopup = false;

    void StartStep() override;
    void ExitStep() override;
    void ResetStep() override;

    bool LockedWindow() const { return _locked; }

private:
    void OnFloorSwitched(int next);

    engine::Connection _switched;
    bool _locked = false;
};
