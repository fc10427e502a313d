#pragma once
// A debugging control of the ads, off unless the run asks for it (--debug-keys): the I key asks the
// ads service for an interstitial with the placement "Debug", the same call the game's own triggers
// make, so the hooks that follow a closed interstitial can be tried without waiting for the pacing.
#include "platform/runtime/Component.h"

class AdDebugKeys : public engine::Component {
public:
    void Update() override;

    // Set from the command line; players never get the key.
    static inline bool enabled = false;
};
