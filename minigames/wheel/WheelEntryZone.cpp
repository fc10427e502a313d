#include "minigames/wheel/WheelEntryZone.h"

#include "characters/player/PlayerController.h"
#include "minigames/wheel/LuckWheel.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool registered = RegisterComponent<WheelEntryZone, Component>("WheelEntryZone", [](auto& t) {
    t.field("wheel", &WheelEntryZone::wheel);
});
}  // namespace

void WheelEntryZone::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<PlayerController>() || !_armed) return;
    LuckWheel* w = wheel.get();
    if (!w || w->isPrepared) return;
    _armed = false;
    w->OnPlayerEntered();
}

void WheelEntryZone::OnTriggerExit(Collider& other) {
    // Leaving re-arms the zone too, so a wheel closed while the player stood elsewhere opens on the next entry.
    if (other.GetComponent<PlayerController>()) {
        LuckWheel* w = wheel.get();
        if (!w || !w->isPrepared) _armed = true;
    }
}
