// One frame of the item flow: 50 stations (25 dispensers, 25 deposits) and 100 moving carriers with
// visible stacks, every carrier standing at one dispenser and one deposit, units and props moving both
// ways each period.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "items/DynamicInventory.h"
#include "items/InventoryArranged.h"
#include "items/InventoryStack.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/ResourceConfig.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "items/VoidVisualizer.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
struct Wander : Component {
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime();
        transform().setPosition({std::sin(phase) * 0.5f, 0, std::cos(phase) * 0.5f});
    }
};
}  // namespace

static void BM_ItemFlowFrame50Stations100Carriers(benchmark::State& state) {
    World world;
    PropPool::Initialize();
    // Owns the detached templates. The configs hold plain references to them, so this vector must
    // live as long as the types are in use.
    std::vector<std::unique_ptr<GameObject>> templates;
    std::vector<ResourceConfigPtr> types;
    for (int t = 0; t < 5; ++t) {
        auto type = std::make_shared<ResourceConfig>();
        type->resourceName = "Item" + std::to_string(t);
        auto tmpl = GameObject::CreateDetached(type->resourceName, nullptr);
        tmpl->AddComponent<Prop>();
        // Taken before the move below; moving the unique_ptr leaves the object where it is, so the
        // reference stays good.
        type->itemTemplate.reset(tmpl.get());
        templates.push_back(std::move(tmpl));
        PropPool::AddNewProp(type, 200);
        types.push_back(type);
    }

    std::vector<ResourceDispenser*> dispensers;
    std::vector<ResourceDeposit*> deposits;
    for (int i = 0; i < 25; ++i) {
        // Types repeat every five stations, so each type has five dispensers: type 0 is at
        // stations 0, 5, 10, 15 and 20.
        const ResourceConfigPtr& type = types[static_cast<size_t>(i) % types.size()];
        GameObject* s = world.CreateObject("Supply");
        auto inv = s->AddComponent<StaticInventory>();
        inv->_availableResources = {InventoryEntry(type, -1, -1)};
        auto d = s->AddComponent<ResourceDispenser>();
        d->_inventory.reset(inv);
        d->_resource = type;
        dispensers.push_back(d);

        GameObject* t = world.CreateObject("Counter");
        auto tin = t->AddComponent<StaticInventory>();
        // Each counter lists all five types, so a carrier can be paired with any counter whatever
        // its dispenser hands out.
        for (auto& ty : types) tin->_availableResources.emplace_back(ty, 1 << 30, 0);
        t->AddComponent<VoidVisualizer>();
        auto dep = t->AddComponent<ResourceDeposit>();
        dep->_inventory.reset(tin);
        deposits.push_back(dep);
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* c = world.CreateObject("Carrier");
        // Phases of 0 to 99 radians spread the carriers around the circle so they don't move in
        // step.
        c->AddComponent<Wander>()->phase = static_cast<float>(i);
        auto inv = c->AddComponent<DynamicInventory>();
        inv->SetCapacity(nullptr, 10);
        auto stack = c->AddComponent<InventoryStack>();
        stack->_stackParent.reset(&world.CreateObject("Anchor", &c->transform())->transform());
        // Registered directly, without colliders, so positions play no part in the pairing. With
        // 25 dispensers and 100 carriers, each dispenser gets four.
        dispensers[static_cast<size_t>(i) % dispensers.size()]->Register(inv);
        // 7 and 25 share no factor, so the deposits also get four carriers each. Carrier 3 uses
        // dispenser 3 and deposit 21.
        deposits[static_cast<size_t>(i * 7) % deposits.size()]->Register(inv);
    }
    for (int i = 0; i < 120; ++i) world.Step(1.f / 60.f);  // into the steady state
    for (auto _ : state) world.Step(1.f / 60.f);
    // One item is counted per iteration, so the reported rate is frames a second, not props moved.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemFlowFrame50Stations100Carriers)->Unit(benchmark::kMicrosecond);
