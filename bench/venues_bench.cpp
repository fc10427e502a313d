// Venues: one frame of six restaurants, their customers cycling (walking in, served at once, consuming,
// walking out, replaced by the spawn loop): 16 tables each keep about 150 customers alive, 25 about 250;
// and one venue's set-up with its meshes (the venue's surface built over a floor with its tables as
// obstacles). Targets: 0.5 ms a frame with 150 customers, 50 ms a set-up. "customers" counts the customers alive at the end; "overlaps" and "longestOverlap" tell
// whether the walking ones stay apart (pairs closer than 90 % of their radii per frame, and the most frames one
// pair stayed so).
#include <benchmark/benchmark.h>

#include "CrowdOverlap.h"

#include <memory>
#include <vector>

#include "characters/Character.h"
#include "characters/customers/CustomerController.h"
#include "characters/movement/AIMovementSystem.h"
#include "items/DropZone.h"
#include "items/PropPool.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "items/SupplyZone.h"
#include "mall/venues/Restaurant.h"
#include "mall/venues/VenueTally.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kTablesPerVenue = 25;  // a venue's tables at most

struct Content {
    ResourceConfigPtr burger = std::make_shared<ResourceConfig>();
    std::shared_ptr<ShopConfig> config = std::make_shared<ShopConfig>();
    std::vector<std::unique_ptr<GameObject>> templates;
    GameObject* customer = nullptr;

    Content() {
        burger->resourceName = "Burger";
        burger->cashPrice = 5;
        config->_id = "Restaurant";
        config->_baseCustomerConsumeDuration = 2;
        templates.push_back(GameObject::CreateDetached("Customer", nullptr));
        customer = templates.back().get();
        auto* agent = customer->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        agent->radius = 0.35f;  // as the customer templates have it
        agent->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        templates.push_back(GameObject::CreateDetached("Avatar", &customer->transform()));
        templates.back()->AddComponent<Animator>();
        auto* character = customer->AddComponent<Character>();
        character->_availableAvatars.emplace_back(templates.back().get());
        auto* movement = customer->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        auto* controller = customer->AddComponent<CustomerController>();
        controller->_character.reset(character);
        controller->_movementSystem.reset(movement);
    }
};

GameObject* Box(Transform* parent, Vec3 at, Vec3 size, int area) {
    GameObject* g = GameObject::Create("Box", parent);
    g->transform().setPosition(at);
    auto* s = g->AddComponent<NavMeshSourceShape>();
    s->size = size;
    s->area = area;
    return g;
}

// A venue of 25 tables in a 5 x 5 grid around `origin`; with `surface` it builds its own mesh.
Restaurant* MakeVenue(Content& content, Vec3 origin, bool surface) {
    GameObject* v = GameObject::Create("Restaurant");
    v->SetActive(false);
    v->transform().setPosition(origin);
    auto* venue = v->AddComponent<Restaurant>();
    venue->_id = "Restaurant";
    venue->_config = content.config;
    venue->_createJobs = true;
    venue->_customerSpawnInterval = 0.1f;
    venue->_customerSpawnDelay = 0;
    venue->_debugCustomerPrefab.reset(content.customer);
    GameObject* door = GameObject::Create("Door", &v->transform());
    door->transform().setPosition(origin + Vec3{0, 0, -9});
    venue->_customerSpawnPoint.reset(&door->transform());
    GameObject* supply = GameObject::Create("Supply", &v->transform());
    auto* dispenser = supply->AddComponent<ResourceDispenser>();
    dispenser->_resource = content.burger;
    supply->AddComponent<SupplyZone>()->relocators.emplace_back(dispenser);
    if (surface) {
        auto* s = v->AddComponent<NavMeshSurface>();
        s->collectObjects = CollectObjects::Children;
        s->agentRadius = 0.4f;
        venue->_navMeshSurface.reset(s);
        Box(&v->transform(), origin + Vec3{0, -0.05f, 0}, {20, 0.1f, 20}, 0);
    }
    v->SetActive(true);
    return venue;
}

void AddTables(Restaurant& venue, Vec3 origin, int tables = kTablesPerVenue) {
    for (int i = 0; i < tables; ++i) {
        const Vec3 at = origin + Vec3{-6.f + 3.f * static_cast<float>(i % 5), 0, -6.f + 3.f * static_cast<float>(i / 5)};
        GameObject* t = GameObject::Create("Table", &venue.transform());
        t->transform().setPosition(at);
        Box(&t->transform(), at + Vec3{0, 0.4f, 0}, {1.2f, 0.8f, 0.8f}, 1);
        GameObject* top = GameObject::Create("Top", &t->transform());
        auto* deposit = top->AddComponent<ResourceDeposit>();
        deposit->_inventory.reset(top->AddComponent<StaticInventory>());
        GameObject* seat = GameObject::Create("Seat", &t->transform());
        seat->transform().setPosition(at + Vec3{0, 0, -1});
        auto* zone = t->AddComponent<DropZone>();
        zone->relocators.emplace_back(deposit);
        zone->_npcSlot.reset(&seat->transform());
        venue.CheckConstructedBuilding(t, false);
    }
}

// Serves every order at once: the last unit arrives at each table that has a job.
void ServeAll(const std::vector<Restaurant*>& venues, const ResourceConfigPtr& kind) {
    for (Restaurant* venue : venues)
        for (DropZone* zone : venue->GetAvailableDropZones()) {
            zone->Deposit()->FillInventory(1.f);
            zone->RequirementsSatisfied.Invoke(zone, kind);
        }
}

void BM_SixRestaurantsCustomersCycling(benchmark::State& state) {
    World world;
    PropPool::Initialize();
    Content content;
    GameObject* floor = GameObject::Create("Floor");
    auto* surface = floor->AddComponent<NavMeshSurface>();
    surface->collectObjects = CollectObjects::All;
    surface->agentRadius = 0.4f;
    Box(&floor->transform(), {0, -0.05f, 0}, {70, 0.1f, 50}, 0);
    std::vector<Restaurant*> venues;
    std::vector<Vec3> origins;
    for (int i = 0; i < 6; ++i) {
        origins.push_back(Vec3{-22.f + 22.f * static_cast<float>(i % 3), 0, i < 3 ? -12.f : 12.f});
        venues.push_back(MakeVenue(content, origins.back(), false));
    }
    for (size_t i = 0; i < venues.size(); ++i) {
        venues[i]->SetupShop();
        AddTables(*venues[i], origins[i], static_cast<int>(state.range(0)));
    }
    surface->BuildNavMesh();
    // Fill the tables and let the cycle settle: customers arriving, eating and leaving.
    for (int f = 0; f < 1200; ++f) {
        world.Step(kDt);
        if (f % 30 == 0) ServeAll(venues, content.burger);
    }
    int frame = 0;
    for (auto _ : state) {
        world.Step(kDt);
        if (++frame % 30 == 0) ServeAll(venues, content.burger);
    }
    CrowdOverlap overlap;
    const int servedBefore = VenueTally::Get().served();
    for (int f = 0; f < 300; ++f) {
        world.Step(kDt);
        if (++frame % 30 == 0) ServeAll(venues, content.burger);
        overlap.Sample(world.FindObjectsOfType<NavMeshAgent>());
    }
    int customers = 0;
    for (Restaurant* v : venues) customers += v->CustomerCount();
    state.counters["customers"] = customers;
    state.counters["served"] = VenueTally::Get().served() - servedBefore;
    state.counters["overlaps"] = overlap.pairsPerFrame();
    state.counters["longestOverlap"] = overlap.longestRun();
}
// Argument: tables per venue. With every seat taken, those who have eaten walk out while the seats fill
// again: 25 tables a venue keep about 250 customers alive, 16 about 150.
BENCHMARK(BM_SixRestaurantsCustomersCycling)->ArgName("tables")->Arg(25)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_VenueSetUpWithMeshes(benchmark::State& state) {
    std::unique_ptr<World> world;
    std::unique_ptr<Content> content;
    for (auto _ : state) {
        state.PauseTiming();
        content.reset();
        world.reset();
        world = std::make_unique<World>();
        PropPool::Initialize();
        content = std::make_unique<Content>();
        Restaurant* venue = MakeVenue(*content, {0, 0, 0}, true);
        AddTables(*venue, {0, 0, 0});  // built earlier: their obstacles are in the first mesh
        state.ResumeTiming();
        venue->SetupShop();  // marks, builds, then the mesh routine builds again and waits for its update
        while (!venue->NavMeshReady()) world->Step(kDt);
    }
    content.reset();
    world.reset();
}
BENCHMARK(BM_VenueSetUpWithMeshes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
