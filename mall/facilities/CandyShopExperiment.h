#pragma once
// A panel for a layout experiment: it only reports taps on its decoy button and on its real ones.
#include "platform/runtime/Component.h"

class CandyShopExperiment : public engine::Component {
public:
    bool _fooled = false;
    int _foolTapCount = 0;

    void OnEnable() override;
    void OnFauxButtonClicked();
    void OnActualButtonsClicked();
};
