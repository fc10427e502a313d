#pragma once
// An asynchronous navigation-mesh update. It finishes in a later frame than the one that started it;
// routines wait for it with `co_await WaitFor(op)`.
#include "platform/runtime/Event.h"

namespace engine {

class NavMeshBuildOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.f; }
    bool failed() const { return failed_; }
    Event<NavMeshBuildOperation&> completed;

private:
    friend class NavigationSystem;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace engine
