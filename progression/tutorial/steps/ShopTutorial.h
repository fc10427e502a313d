#pragma once
// Visit the store: opens it and ends when it closes.
#include "platform/runtime/Event.h"
#include "progression/tutorial/TutorialStep.h"

class ShopTutorial : public TutorialStep {
public:
    bool _forceOpenPopup = false;

    void StartStep() override;
    void ResetStep() override;

private:
    engine::Connection _closed;
};
