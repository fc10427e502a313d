/*
 * Starts the stones' flight once item and customer are both present, in either order, and stops it
 * when the item is consumed.
 */
#include "mall/props/SpaBedPropAnims.h"

#include "items/Prop.h"
#include "mall/props/PartPlacement.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool spaBedPropAnimsRegistered = RegisterComponent<SpaBedPropAnims, PropAnims>("SpaBedPropAnims", [](auto& t) {
    t.field("rockPositions", &SpaBedPropAnims::rockPositions);
    t.field("rockAnimCurve", &SpaBedPropAnims::rockAnimCurve);
});
constexpr float kStoneDuration = 0.6f;
}  // namespace

void SpaBedPropAnims::OnItemPlaced(Prop* prop) {
    _currentProp.reset(prop);
    // Covers a customer who was there before the item; otherwise the arrival event starts the
    // flight.
    if (ZoneHasCustomer()) OnCustomerArrived(nullptr);
}

void SpaBedPropAnims::OnCustomerArrived(Component*) {
    if (!_currentProp) return;
    // A flight still running would move the same stones as the new one.
    if (_stones) StopRoutine(_stones);
    _stones = StartRoutine(part_placement::PlaceParts(_currentProp, rockPositions, rockAnimCurve, kStoneDuration));
}

void SpaBedPropAnims::OnItemConsumed(Prop*, int) {
    // The item goes back to the pool: its stones stop flying.
    if (_stones) StopRoutine(_stones);
    _currentProp.reset();
}
