/*
 * Keeps a list of interaction points without duplicates, compared by identity; AddClearance asks
 * HasPassForPoint before it appends.
 */
#include "items/InteractionPass.h"

#include <algorithm>

#include "items/InteractionPoint.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool interactionPassRegistered = engine::RegisterComponent<InteractionPass, engine::Component>("InteractionPass", [](auto& t) {
    t.field("pointsWithClearance", &InteractionPass::pointsWithClearance);
});
}  // namespace

void InteractionPass::AddClearance(InteractionPoint* point) {
    if (point && !HasPassForPoint(point)) pointsWithClearance.emplace_back(point);
}

// Given null, this clears entries whose point no longer exists, since those read as null too.
void InteractionPass::RemoveClearance(InteractionPoint* point) {
    std::erase_if(pointsWithClearance, [point](const engine::Ref<InteractionPoint>& p) { return p.get() == point; });
}

bool InteractionPass::HasPassForPoint(InteractionPoint* point) const {
    // The check on p keeps a null query from matching such an expired entry.
    return std::any_of(pointsWithClearance.begin(), pointsWithClearance.end(),
                       [point](const engine::Ref<InteractionPoint>& p) { return p && p.get() == point; });
}
