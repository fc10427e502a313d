/*
 * Finds the dispenser among the zone's relocators and switches the zone, its two collider proxies
 * and its props on and off as one.
 */
#include "items/SupplyZone.h"

#include "items/ResourceDispenser.h"
#include "items/TriggerProxy.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool supplyZoneRegistered = RegisterComponent<SupplyZone, InteractionPoint>("SupplyZone", [](auto& t) {
    t.field("_connectedProps", &SupplyZone::_connectedProps);
});
}  // namespace

// The first match is kept in the mutable _dispenser; a search that finds nothing is not
// remembered, so the next call looks again.
ResourceDispenser* SupplyZone::Dispenser() const {
    if (!_dispenser)
        for (auto& r : relocators)
            if (auto d = dynamic_cast<ResourceDispenser*>(r.get())) {
                _dispenser.reset(d);
                break;
            }
    return _dispenser.get();
}

ResourceConfigPtr SupplyZone::AvailableResource() const {
    ResourceDispenser* d = Dispenser();
    return d ? d->Resource() : nullptr;
}

bool SupplyZone::Toggle(bool on) {
    Log::Info(Format::Compose("[TUTORIAL] {0} reveal: {1}", gameObject().name(), on));
    // Compares the zone's own flag, not that of its parents; when it already matches, the proxies
    // and props are left as they are.
    if (gameObject().activeSelf() == on) return false;
    gameObject().SetActive(on);
    if (_npcColliderProxy) _npcColliderProxy->gameObject().SetActive(on);
    if (_playerColliderProxy) _playerColliderProxy->gameObject().SetActive(on);
    for (auto& p : _connectedProps)
        if (p) p->SetActive(on);
    return true;
}
