/*
 * Stops and restarts game time by listing the active holds on the world: the first one saves the
 * time scale and sets it to 0, and removing the last puts it back.
 */
#include "platform/runtime/FreezeHold.h"

#include <algorithm>

#include "platform/runtime/World.h"

namespace engine {

void FreezeHold::Hold() {
    if (_world) return;
    World* world = World::Current();
    if (!world) return;
    TimeState& t = world->time();
    if (t.freezes.empty()) {
        t.thawedTimeScale = t.timeScale;
        t.timeScale = 0;
    }
    t.freezes.push_back(this);
    _world = world;
}

void FreezeHold::Release() {
    if (!_world) return;
    TimeState& t = _world->time();
    _world = nullptr;
    auto it = std::find(t.freezes.begin(), t.freezes.end(), this);
    if (it == t.freezes.end()) return;
    t.freezes.erase(it);
    // With holds A and B, releasing A changes nothing here; releasing B then restores the saved
    // scale, replacing any value set while frozen.
    if (t.freezes.empty()) t.timeScale = t.thawedTimeScale;
}

bool TimeFreeze::Frozen() {
    World* world = World::Current();
    return world && !world->time().freezes.empty();
}

std::vector<std::string> TimeFreeze::Reasons() {
    std::vector<std::string> out;
    if (World* world = World::Current())
        for (const FreezeHold* hold : world->time().freezes) out.push_back(hold->reason());
    return out;
}

}  // namespace engine
