#pragma once
// A debugging control of the floors: the F key switches to the next floor of the list (after the last,
// back to the first), locked or not, at its spawn point 0. It also reports the active floor in the
// headless run's summary ("floors.active", "floors.activeScene", "floors.loaded").
#include "platform/runtime/Component.h"

class FloorDebugKeys : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // The floor the key would switch to now (-1 without a game manager or floors).
    static int NextFloorIndex();
};
