/*
 * Keeps the venues' running totals and publishes them to the world's summary. Money and visits are
 * pushed in as they happen, while venue and customer counts are worked out from the tracked list
 * when asked for.
 */
#include "mall/venues/VenueTally.h"

#include <algorithm>

#include "mall/venues/Shop.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

// The callbacks capture this and read the counters when called, so the summary shows current
// values, not those at construction.
VenueTally::VenueTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("venues.count", [this] { return Format::ToText(count()); });
    world.SetSummaryValue("venues.customers", [this] { return Format::ToText(customers()); });
    world.SetSummaryValue("venues.spawned", [this] { return Format::ToText(spawned_); });
    world.SetSummaryValue("venues.served", [this] { return Format::ToText(served_); });
    world.SetSummaryValue("venues.earned", [this] { return Format::ToText(earned_); });
    world.SetSummaryValue("market.checkouts", [this] { return Format::ToText(checkouts_); });
    world.SetSummaryValue("market.itemsSold", [this] { return Format::ToText(itemsSold_); });
    world.SetSummaryValue("arcade.games", [this] { return Format::ToText(arcadeGames_); });
}

VenueTally& VenueTally::Get() { return World::Get().system<VenueTally>(); }

// Clears out Refs to destroyed venues first. It does not look for duplicates, so track each venue
// once or its customers count twice.
void VenueTally::Track(Shop& venue) {
    std::erase_if(venues_, [](const Ref<Shop>& r) { return !r; });
    venues_.emplace_back(&venue);
}

// Templates are left out, as they are not venues standing on a floor.
int VenueTally::count() const {
    return static_cast<int>(std::count_if(venues_.begin(), venues_.end(), [](const Ref<Shop>& r) { return r && !r->gameObject().isTemplate(); }));
}

int VenueTally::customers() const {
    int n = 0;
    for (const Ref<Shop>& r : venues_)
        if (r) n += r->CustomerCount();
    return n;
}
