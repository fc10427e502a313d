#pragma once
// Drives the asynchronous device stand-ins once per frame (at the world's OnPreUpdate), so their
// answers arrive on a later frame as a device's would. The stand-ins create it in the current world
// when they first need it; without a world, call Tick on them by hand.
#include "platform/runtime/WorldSystem.h"

namespace engine {

class VendorPump : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void OnPreUpdate() override;

    // Creates the pump in the current world, if there is one.
    static void Ensure();
    // The current world's frame number, 0 without a world.
    static int Frame();
};

}  // namespace engine
