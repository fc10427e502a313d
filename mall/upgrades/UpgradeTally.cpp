/*
 * Publishes the number of bought upgrades through a callback, so the summary reads the count when
 * asked, not at construction.
 */
#include "mall/upgrades/UpgradeTally.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

UpgradeTally::UpgradeTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("upgrades.bought", [this] { return Format::ToText(bought_); });
}

UpgradeTally& UpgradeTally::Get() { return World::Get().system<UpgradeTally>(); }
