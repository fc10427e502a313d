#pragma once
// A debugging control of the floors, off unless the run asks for it (--debug-keys): the F key switches to the next floor of the list (after the last,
// back to the first), locked or not, at its spawn point 0. It also reports the active floor in the
// headless run's summary ("floors.active", "floors.activeScene", "floors.loaded").
#include "platform/runtime/Component.h"

class FloorDebugKeys : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // Set from the command line; players never get the key.
    static inline bool enabled = false;

    // The floor the key would switch to now (-1 without a game manager or floors).
    static int NextFloorIndex();
};
