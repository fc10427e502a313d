// Market: 30 shoppers in the steady state of a busy market: each took its item, 20 stand queued at
// two full registers whose heads are never done, 10 wait to queue and retry every 1.5 s. One benchmark times a whole world frame
// (navigation and physics included); the other times the shoppers' and registers' own frame work above
// navigation and counts its heap allocations. Target: 100 us a frame above navigation, no allocation.
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "characters/Character.h"
#include "characters/customers/MarketCustomerController.h"
#include "characters/movement/AIMovementSystem.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/DropZone.h"
#include "items/DynamicInventory.h"
#include "items/InteractionPoint.h"
#include "items/PropPool.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "items/StaticInventory.h"
#include "items/SupplyZone.h"
#include "items/TriggerProxy.h"
#include "mall/venues/market/CashRegister.h"
#include "mall/venues/market/Market.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BezierPathComponent.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

using namespace engine;
using Shopper = MarketCustomerController;

// Reaches the shopper's preset list, which only tests and benchmarks set.
struct MarketCustomerTestAccess {
    static void SetRequirements(MarketCustomerController& shopper, std::vector<ResourceConfigPtr> kinds) {
        shopper.SetRequirements(std::move(kinds));
    }
};

// The game manager's instance slot, as the tests install it (the manager itself is never started).
struct GameManagerTestAccess {
    static void Install(GameManager* gm) { GameManager::_instance.reset(gm); }
};

namespace {

constexpr float kDt = 1.f / 60.f;

// Builds the whole market in its constructor and settles it, so both benchmarks start from the
// same state. The world is declared first and so destroyed last, after the lists and configs
// below. The registers are raw pointers to components living in that world and must not be used
// beyond it.
struct Scene {
    World world;
    // Owns the detached shopper and avatar templates; the market and the character only refer to
    // them.
    std::vector<std::unique_ptr<GameObject>> templates;
    std::shared_ptr<ShopConfig> config = std::make_shared<ShopConfig>();
    std::shared_ptr<GlobalConfig> global = std::make_shared<GlobalConfig>();
    ResourceConfigPtr kinds[2] = {std::make_shared<ResourceConfig>(), std::make_shared<ResourceConfig>()};
    Market* market = nullptr;
    std::vector<CashRegister*> registers;
    std::vector<Ref<Shopper>> shoppers;

    // The destructor body runs before the members are destroyed, so the slot is emptied while the
    // manager it points to still exists.
    ~Scene() { GameManagerTestAccess::Install(nullptr); }
    // The order matters: layers and pool first, then the manager, floor and market, then shelves
    // and registers, the mesh, and the shoppers last, since they need all of it.
    Scene() {
        // Must come before ShopperTemplate, which looks up the NPC layer by name.
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        PropPool::Initialize();
        GameObject* g = world.CreateObject("GameManager");
        // Switched off before the component is added, so the manager serves only as a holder of
        // the global config.
        g->SetActive(false);
        auto* gm = g->AddComponent<GameManager>();
        global->_customerMaxWaitDuration = 30;
        gm->_globalConfig = global;
        GameManagerTestAccess::Install(gm);
        kinds[0]->resourceName = "Apple";
        kinds[1]->resourceName = "Bread";
        config->_id = "Market";
        config->_baseCustomerConsumeDuration = 1e9f;  // the heads are never done
        GameObject* floor = GameObject::Create("Floor");
        auto* surface = floor->AddComponent<NavMeshSurface>();
        surface->collectObjects = CollectObjects::All;
        GameObject* ground = GameObject::Create("Ground", &floor->transform());
        // The slab is 0.1 thick and centred at -0.05, which puts its top at height 0, where
        // everything else stands. It covers -20 to 20 on both axes, so the door at (15, -15) is on
        // it.
        ground->transform().setPosition({0, -0.05f, 0});
        ground->AddComponent<NavMeshSourceShape>()->size = {40, 0.1f, 40};

        GameObject* v = GameObject::Create("Market");
        // Kept inactive while its fields, door and supplies are filled in, then activated below,
        // so the market wakes up with its settings complete.
        v->SetActive(false);
        market = v->AddComponent<Market>();
        market->_id = "Market";
        market->_config = config;
        // Automatic spawning is off because the thirty shoppers are created by hand below, which
        // keeps the load fixed.
        market->_autoStartCustomerSpawn = false;
        // Equal and huge bounds push the next VIP far beyond the length of a run.
        market->_minVipInterval = market->_maxVipInterval = 1e9f;
        GameObject* door = GameObject::Create("Door", &v->transform());
        door->transform().setPosition({15, 0, -15});
        market->_customerSpawnPoint.reset(&door->transform());
        market->_debugCustomerPrefab.reset(ShopperTemplate());
        // One supply per kind, placed under the market before it is activated and set up.
        for (int i = 0; i < 2; ++i) {
            GameObject* s = GameObject::Create("Supply", &v->transform());
            auto* d = s->AddComponent<ResourceDispenser>();
            d->_resource = kinds[i];
            s->AddComponent<SupplyZone>()->relocators.emplace_back(d);
        }
        v->SetActive(true);
        market->SetupShop();
        // Gives shelves at x = -8 and x = 2, one per kind; the registers on the next line stand at
        // x = -6 and x = 4, on the opposite side of the floor.
        for (int i = 0; i < 2; ++i) AddShelf(kinds[i], Vec3{-8.f + 10.f * static_cast<float>(i), 0, 8});
        for (int i = 0; i < 2; ++i) registers.push_back(AddRegister(Vec3{-6.f + 10.f * static_cast<float>(i), 0, -12}));
        // Built before any shopper exists, so their agents find a mesh from their first step.
        surface->BuildNavMesh();
        for (int i = 0; i < 30; ++i) {
            auto* s = dynamic_cast<Shopper*>(market->CreateCustomer(false));
            // Even shoppers want Apple and odd ones Bread, fifteen of each, so both shelves get
            // the same demand.
            MarketCustomerTestAccess::SetRequirements(*s, {kinds[i % 2]});
            shoppers.emplace_back(s);
        }
        world.Step(kDt);
        // 1800 frames at 60 a second are 30 s of game time, all spent before either benchmark
        // starts timing.
        for (int f = 0; f < 1800; ++f) world.Step(kDt);  // everyone shops, walks to its place and settles
    }

    // Assembles a shopper from its parts and wires the references between them by hand. The
    // returned pointer stays owned by the templates list, so callers must not delete it.
    GameObject* ShopperTemplate() {
        templates.push_back(GameObject::CreateDetached("Shopper", nullptr));
        GameObject* c = templates.back().get();
        c->setLayer(LayerMask::NameToLayer("NPC"));
        auto* agent = c->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        // The avatar is a child of the shopper but has its own entry in the list. Growing the list
        // moves the owning pointers, not the objects, so c and the references to the avatar stay
        // valid.
        templates.push_back(GameObject::CreateDetached("Avatar", &c->transform()));
        templates.back()->AddComponent<Animator>();
        auto* character = c->AddComponent<Character>();
        character->_availableAvatars.emplace_back(templates.back().get());
        auto* movement = c->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        // Matches the agent's own speed of 4 set above; change both together.
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        auto* inventory = c->AddComponent<DynamicInventory>();
        c->AddComponent<SphereCollider>()->setRadius(0.35f);
        c->AddComponent<Rigidbody>()->setIsKinematic(true);
        auto* shopper = c->AddComponent<Shopper>();
        shopper->_character.reset(character);
        shopper->_movementSystem.reset(movement);
        shopper->_inventory.reset(inventory);
        return c;
    }

    // Shoppers' dispenser and refill deposit share a single stock inventory, so what is refilled
    // is what is sold. The Shelf component then ties the inventory, both ends and the sales zone
    // together.
    void AddShelf(const ResourceConfigPtr& kind, Vec3 at) {
        GameObject* s = GameObject::Create("Shelf", &market->transform());
        s->transform().setPosition(at);
        auto* stock = s->AddComponent<StaticInventory>();
        stock->_availableResources.emplace_back(kind, 100, 100);
        GameObject* sales = GameObject::Create("Sales", &s->transform());
        // The offset is added to the shelf's own position: for the shelf at (-8, 0, 8) the sales
        // zone stands at (-8, 0, 6.8), on the side facing the registers.
        sales->transform().setPosition(at + Vec3{0, 0, -1.2f});
        auto* box = sales->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({2, 2, 1.2f});
        auto* dispenser = sales->AddComponent<ResourceDispenser>();
        dispenser->_resource = kind;
        dispenser->_inventory.reset(stock);
        auto* point = sales->AddComponent<InteractionPoint>();
        point->relocators.emplace_back(dispenser);
        point->_collider.reset(box);
        GameObject* refill = GameObject::Create("Refill", &s->transform());
        auto* deposit = refill->AddComponent<ResourceDeposit>();
        deposit->_inventory.reset(stock);
        auto* drop = refill->AddComponent<DropZone>();
        drop->relocators.emplace_back(deposit);
        auto* shelf = s->AddComponent<Shelf>();
        shelf->_dispenser.reset(dispenser);
        shelf->_deposit.reset(deposit);
        shelf->_inventory.reset(stock);
        shelf->_interactionZone.reset(box);
        drop->_shelf.reset(shelf);
        // Reported to the market last, when all references are set, since a half-wired shelf would
        // be registered otherwise.
        market->CheckConstructedBuilding(s, false);
    }

    // Makes a register with its queue path and hands it to the market. The returned pointer is
    // borrowed from the world.
    CashRegister* AddRegister(Vec3 at) {
        GameObject* r = GameObject::Create("Register", &market->transform());
        r->transform().setPosition(at);
        auto* trigger = r->AddComponent<BoxCollider>();
        trigger->setIsTrigger(true);
        trigger->setSize({1.2f, 2, 1.2f});
        auto* path = r->AddComponent<BezierPathComponent>();
        // The line starts at the register and runs 12 units along z while drifting one unit in x,
        // long enough for a queue to stand on it.
        path->points = {Vec3{0, 0, 0}, Vec3{0, 0, 2}, Vec3{0.5f, 0, 4}, Vec3{1, 0, 6}, Vec3{1, 0, 12}};
        auto* reg = r->AddComponent<CashRegister>();
        reg->_path.reset(path);
        market->CheckConstructedBuilding(r, false);
        return reg;
    }
};

void BM_MarketWorldFrame30Shoppers(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.Step(kDt);
    int alive = 0;
    // A Ref tests false once its shopper is gone, so a count below 30 shows that the measured load
    // shrank.
    for (const Ref<Shopper>& s : scene.shoppers) alive += s ? 1 : 0;
    state.counters["shoppers"] = alive;
}
BENCHMARK(BM_MarketWorldFrame30Shoppers)->Unit(benchmark::kMicrosecond);

// The market's own work of a frame: every shopper's update (re-placing every 0.75 s with its ray) and
// every register's re-lay (every 2 s, done here each frame: the worst case).
void BM_MarketLogicFrame30Shoppers(benchmark::State& state) {
    Scene scene;
    // The loop below never calls Step, so the world is made current by hand before its components
    // are called directly.
    scene.world.MakeCurrent();
    long frames = 0;
    // Read after the scene is built, so only allocations from here on count.
    const long before = allocations.load();
    for (auto _ : state) {
        for (const Ref<Shopper>& s : scene.shoppers)
            if (s) s->UpdateInternal();
        for (CashRegister* r : scene.registers) r->UpdateQueue();
        ++frames;
    }
    // Read before the counters are filled in, because adding them to the map may allocate and
    // would be charged to the market.
    const long allocated = allocations.load() - before;
    // The check avoids dividing by zero when no frame ran. For example, 30 allocations over 600
    // frames report 0.05.
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    int queued = 0;
    // Shows whether the queues were really filled while the time was taken.
    for (CashRegister* r : scene.registers) queued += r->QueueLength();
    state.counters["queued"] = queued;
    int alive = 0;
    for (const Ref<Shopper>& s : scene.shoppers) alive += s ? 1 : 0;
    state.counters["shoppers"] = alive;
    // Tests the raw total, not the average, so a single allocation in a long run still fails the
    // benchmark.
    if (allocated != 0) state.SkipWithError("the market's frame allocated");
}
BENCHMARK(BM_MarketLogicFrame30Shoppers)->Unit(benchmark::kMicrosecond);

}  // namespace
