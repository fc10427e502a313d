#pragma once
// A debugging control of the pickups, off unless the run asks for it (--debug-keys): the P key places
// the next pickup of the round VIP day, customer rush, double income, fill shelves, money bag 1.5 m
// east of the player, through the same calls a VIP customer's drop makes, so each pickup's prompt can
// be reached by walking east without waiting for a lucky drop.
#include "platform/runtime/Component.h"

class PickupDebugKeys : public engine::Component {
public:
    void Update() override;

    // Set from the command line; players never get the key.
    static inline bool enabled = false;

private:
    int _next = 0;
};
