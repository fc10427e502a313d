/*
 * Publishes the boxes' figures through callbacks that read the current values when asked, so later
 * changes need no new registration.
 */
#include "mall/idle/IdleTally.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

IdleTally::IdleTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("idle.collected", [this] { return Format::ToText(collected_); });
}

IdleTally& IdleTally::Get() { return World::Get().system<IdleTally>(); }

void IdleTally::SetGold(const std::string& id, float gold) {
    auto [it, added] = gold_.insert_or_assign(id, gold);
    // Registered on the first report of an id only; the id is captured by copy because the
    // callback outlives this call.
    if (added) world().SetSummaryValue("idle." + id + ".gold", [this, id] { return Format::ToText(gold_[id]); });
}
