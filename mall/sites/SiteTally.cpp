/*
 * Registers callbacks instead of numbers, so the summary reads the totals as they stand when it
 * asks.
 */
#include "mall/sites/SiteTally.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

SiteTally::SiteTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("sites.built", [this] { return Format::ToText(built_); });
    world.SetSummaryValue("sites.cashPaid", [this] { return Format::ToText(paid_); });
}

SiteTally& SiteTally::Get() { return World::Get().system<SiteTally>(); }
