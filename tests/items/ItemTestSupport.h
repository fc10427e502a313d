/*
 * Builds a running world in which item types, carriers and stations can be wired up in a few
 * calls, with one component answering as both the flow host and the interstitial pacing.
 * Constructing ItemWorld registers that component with ItemFlow and then initializes PropPool, so
 * types can be made straight afterwards. A type registers its template with the pool, and stations
 * and carriers are then filled by type. Nothing here advances time except Step, so a test decides
 * how many frames a transfer or an animation gets.
 */
#pragma once
// A small item-flow world for tests: item types with a prop template, a host standing in for the game
// manager, a player and NPC carriers, stations.
#include <memory>
#include <string>
#include <vector>

#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "items/ItemFlow.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/ResourceConfig.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StackingConfig.h"
#include "items/StaticInventory.h"
#include "items/VoidInventory.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace itemtest {

// Records what the item flow asks of the game manager and the ad pacing.
struct TestHost : engine::Component, IItemFlowHost, IInterstitialPacing {
    StackingConfig stacking;
    engine::GameObject* player = nullptr;
    engine::GameObject* vipPrefab = nullptr;
    std::vector<ItemSound> sounds;
    std::vector<std::string> interstitials;

    StackingConfig* GetStackingConfig() override { return &stacking; }
    int GetPlayerLayer() override { return 8; }
    engine::GameObject* GetPlayerObject() override { return player; }
    engine::GameObject* GetVipReservePrefab() override { return vipPrefab; }
    void PlayItemSound(ItemSound s) override { sounds.push_back(s); }
    void showInterstitial(bool logging, bool forced, const std::string& placement, std::function<void(bool)> cb) override {
        // Flattens the call into one string that a test can compare: placement "shop" with logging
        // and a callback gives "shop log cb". The callback is not invoked, so code that waits for
        // it does not continue.
        interstitials.push_back(placement + (logging ? " log" : "") + (forced ? " forced" : "") + (cb ? " cb" : ""));
    }
};

struct TestPlayer : engine::Component, IPlayerCarrier {
    float multiplier = 1.f;
    float StackingSpeedMultiplier() const override { return multiplier; }
};

struct TestNpc : engine::Component, INpcCarrier {
    engine::Ref<ResourceRelocator> target;
    ResourceRelocator* TargetRelocator() const override { return target.get(); }
};

class ItemWorld {
public:
    ItemWorld() {
        hostObject = world.CreateObject("GameManager");
        host = hostObject->AddComponent<TestHost>();
        // One object fills both arguments here and in the next call, since it is a component and
        // implements both interfaces.
        ItemFlow::SetHost(host, host);
        ItemFlow::SetInterstitialPacing(host, host);
        host->stacking.AnimDuration = 0.3f;
        PropPool::Initialize();
    }

    // An item type whose template is a prop (with `height` when the stack needs one).
    ResourceConfigPtr MakeType(const std::string& name, ResourceTypeEnum kind = ResourceTypeEnum::shelfResource) {
        auto type = std::make_shared<ResourceConfig>();
        type->resourceName = name;
        type->resourceType = kind;
        type->icon = "Icons/" + name;
        auto tmpl = engine::GameObject::CreateDetached(name + "Prop", nullptr);
        tmpl->AddComponent<Prop>();
        type->itemTemplate.reset(tmpl.get());
        // The vector takes ownership, while itemTemplate merely refers to the object, so the
        // template has to stay here for as long as its type is in use.
        templates.push_back(std::move(tmpl));
        PropPool::AddNewProp(type, 0);
        return type;
    }

    DynamicInventory* MakeCarrier(const std::string& name, int capacity) {
        engine::GameObject* g = world.CreateObject(name);
        auto inv = g->AddComponent<DynamicInventory>();
        inv->SetCapacity(nullptr, capacity);
        return inv;
    }
    DynamicInventory* MakePlayer(int capacity, float multiplier = 1.f) {
        DynamicInventory* inv = MakeCarrier("Player", capacity);
        inv->gameObject().AddComponent<TestPlayer>()->multiplier = multiplier;
        // The host answers with the player made last; a second call replaces the first.
        host->player = &inv->gameObject();
        return inv;
    }
    DynamicInventory* MakeNpc(const std::string& name, int capacity, ResourceRelocator* target) {
        DynamicInventory* inv = MakeCarrier(name, capacity);
        inv->gameObject().AddComponent<TestNpc>()->target.reset(target);
        return inv;
    }

    template <class Station>
    Station* MakeStation(const std::string& name, std::vector<InventoryEntry> rows, float period = 0.1f) {
        engine::GameObject* g = world.CreateObject(name);
        auto inv = g->AddComponent<StaticInventory>();
        // Fields are assigned after AddComponent returns, so they are in place for the next world
        // step but not while the component is being added.
        inv->_availableResources = std::move(rows);
        auto station = g->AddComponent<Station>();
        station->_inventory.reset(inv);
        station->_transferDuration = period;
        return station;
    }
    ResourceDispenser* MakeDispenser(const std::string& name, const ResourceConfigPtr& type, int capacity, int amount,
                                     float period = 0.1f) {
        auto d = MakeStation<ResourceDispenser>(name, {InventoryEntry(type, capacity, amount)}, period);
        d->_resource = type;
        return d;
    }

    void Step(float dt, int frames = 1) {
        // Runs separate steps rather than one long one: Step(0.1f, 5) is 0.5 s in five updates.
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    engine::World world;
    engine::GameObject* hostObject = nullptr;
    TestHost* host = nullptr;
    // Declared last, so the templates are destroyed first, before the world.
    std::vector<std::unique_ptr<engine::GameObject>> templates;
};

}  // namespace itemtest
