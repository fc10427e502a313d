#pragma once
// Book-keeping of one running routine (internal to the world).
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    World* world = nullptr;
    RoutineWait wait;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

}  // namespace engine
