/*
 * Counts paid spa treatments, one per call whatever the amount, publishes the count as a summary
 * value and passes each amount on to VenueTally.
 */
#include "mall/venues/spa/SpaTally.h"

#include "mall/venues/VenueTally.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

SpaTally::SpaTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("spa.treatments", [this] { return Format::ToText(treatments_); });
}

SpaTally& SpaTally::Get() { return World::Get().system<SpaTally>(); }

void SpaTally::AddTreatment(int amount) {
    ++treatments_;
    VenueTally::Get().AddServed(amount);
}
