// Workers: one frame of a restaurant whose 18 workers serve 18 tables from 2 supply zones (20 zones),
// the tables asking again as soon as they are served; against the same 18 agents only walking the same
// kind of legs. The difference is what the workers' routines, scans and the stations cost above
// navigation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "characters/Character.h"
#include "characters/movement/AIMovementSystem.h"
#include "characters/workers/WorkerControllerV2.h"
#include "items/DropZone.h"
#include "items/DynamicInventory.h"
#include "items/PropPool.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "items/SupplyZone.h"
#include "items/TriggerProxy.h"
#include "mall/venues/Restaurant.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"
#include "tests/support/ZoneVolume.h"

using namespace engine;

namespace {

// Compares two crowds on the same restaurant site. Site builds the venue, its supplies, tables and
// navigation mesh, then adds agents from a template that either works or just walks. In the worker
// run, Reorder renews the tables' orders before each step and the workers find their own way; in
// the walker run no orders are placed, and Walk hands out destinations instead. Both runs settle
// for 600 frames before timing, and both drive their agents inside the timed loop, so that cost is
// part of each result.
constexpr float kDt = 1.f / 60.f;
constexpr int kWorkers = 18;
constexpr int kTables = 18;

// A walking agent; with `worker` it also carries and runs the worker's routines.
std::unique_ptr<GameObject> AgentTemplate(bool worker, std::vector<std::unique_ptr<GameObject>>& parts) {
    // The template is detached, and its avatar child is owned separately through `parts`. The
    // caller must therefore keep both alive for as long as agents are made from the template.
    auto t = GameObject::CreateDetached(worker ? "Worker" : "Walker", nullptr);
    auto* agent = t->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    // Both kinds of agent carry the collider and the kinematic body, so their physics cost falls
    // on both sides of the comparison.
    t->AddComponent<SphereCollider>()->setRadius(0.3f);
    t->AddComponent<Rigidbody>()->setIsKinematic(true);
    parts.push_back(GameObject::CreateDetached("Avatar", &t->transform()));
    auto* character = t->AddComponent<Character>();
    character->_availableAvatars.emplace_back(parts.back().get());
    character->animator.reset(parts.back()->AddComponent<Animator>());
    auto* movement = t->AddComponent<AIMovementSystem>();
    movement->_character.reset(character);
    movement->_agent.reset(agent);
    // The same speed and acceleration for both kinds keeps their legs comparable.
    movement->_maxSpeed = 4;
    movement->_acceleration = 20;
    if (worker) {
        auto* controller = t->AddComponent<WorkerControllerV2>();
        controller->_inventory.reset(t->AddComponent<DynamicInventory>());
        controller->_character.reset(character);
        controller->_movementSystem.reset(movement);
    } else {
        auto* controller = t->AddComponent<AIControllerBase>();  // hired like a worker, but only walks
        controller->_character.reset(character);
        controller->_movementSystem.reset(movement);
    }
    return t;
}

struct Site {
    // Declared first, so the world exists before the constructor creates any object and is
    // destroyed last, after the template and its parts.
    World world;
    ResourceConfigPtr kinds[2] = {std::make_shared<ResourceConfig>(), std::make_shared<ResourceConfig>()};
    std::shared_ptr<ShopConfig> config = std::make_shared<ShopConfig>();
    std::vector<std::unique_ptr<GameObject>> parts;
    std::unique_ptr<GameObject> agentTemplate;
    Restaurant* venue = nullptr;
    std::vector<DropZone*> tables;
    std::vector<Vec3> supplies;

    // The order matters. The venue is wired while inactive, then activated and set up, and only
    // then are the tables registered with it. The mesh is built next, and the agents are added
    // last, when there is a floor to walk on and every table is known.
    explicit Site(bool workers) {
        PropPool::Initialize();
        kinds[0]->resourceName = "Burger";
        kinds[1]->resourceName = "Tea";
        config->_id = "Restaurant";
        config->_baseWorkerSpeed = 4;
        config->_baseWorkerStack = 3;
        agentTemplate = AgentTemplate(workers, parts);

        GameObject* v = GameObject::Create("Restaurant");
        v->SetActive(false);
        venue = v->AddComponent<Restaurant>();
        venue->_id = "Restaurant";
        venue->_config = config;
        // No customers are spawned: the demand for goods comes from Reorder alone.
        venue->_autoStartCustomerSpawn = false;
        venue->_debugWorkerPrefab.reset(agentTemplate.get());
        auto* surface = v->AddComponent<NavMeshSurface>();
        surface->collectObjects = CollectObjects::Children;
        surface->agentRadius = 0.4f;
        GameObject* ground = GameObject::Create("Ground", &v->transform());
        ground->transform().setPosition(Vec3{0, -0.05f, 0});
        ground->AddComponent<NavMeshSourceShape>()->size = Vec3{30, 0.1f, 30};
        for (int i = 0; i < 2; ++i) {
            GameObject* s = GameObject::Create("Supply", &v->transform());
            // The supplies stand at x = -6 and x = 6, and each dispenses its own kind: index 0
            // Burger, index 1 Tea.
            supplies.push_back(Vec3{-6.f + 12.f * static_cast<float>(i), 0, -12});
            s->transform().setPosition(supplies.back());
            auto* dispenser = s->AddComponent<ResourceDispenser>();
            dispenser->_resource = kinds[i];
            dispenser->_transferDuration = 0.2f;
            auto* zone = s->AddComponent<SupplyZone>();
            zone->relocators.emplace_back(dispenser);
            testsupport::AddZoneVolume(*zone, 1.5f);
        }
        GameObject* post0 = GameObject::Create("Post", &v->transform());
        // This unplaced post takes index 0, so the list ends with 19 entries; the 18 that follow
        // stand at x = 12, from z = -9 to z = 8.
        venue->_workerPosts.emplace_back(&post0->transform());
        for (int i = 0; i < kWorkers; ++i) {
            GameObject* p = GameObject::Create("Post", &v->transform());
            p->transform().setPosition(Vec3{12, 0, -9.f + static_cast<float>(i)});
            venue->_workerPosts.emplace_back(&p->transform());
        }
        v->SetActive(true);
        venue->SetupShop();
        for (int i = 0; i < kTables; ++i) {
            // Rows of five, 4.5 apart in x and 4 apart in z. Table 17 is in column 2 of row 3, at
            // x = 0, z = 8, so the last row holds three tables.
            const Vec3 at{-9.f + 4.5f * static_cast<float>(i % 5), 0, -4.f + 4.f * static_cast<float>(i / 5)};
            GameObject* t = GameObject::Create("Table", &v->transform());
            t->transform().setPosition(at);
            GameObject* top = GameObject::Create("Top", &t->transform());
            auto* deposit = top->AddComponent<ResourceDeposit>();
            deposit->_inventory.reset(top->AddComponent<StaticInventory>());
            deposit->_transferDuration = 0.2f;
            auto* zone = t->AddComponent<DropZone>();
            zone->relocators.emplace_back(deposit);
            deposit->_interactionLocation.reset(zone);
            testsupport::AddZoneVolume(*zone, 1.f);
            venue->CheckConstructedBuilding(t, false);
            tables.push_back(zone);
        }
        surface->BuildNavMesh();
        for (int i = 0; i < kWorkers; ++i) venue->AddWorker();
    }

    // Served tables ask again at once, so every worker always has somewhere to go.
    void Reorder() {
        // Tables with an open order are left alone. The others have their inventory reset first
        // and then get a new job, so the job starts from the reset stock. The constructor places
        // no orders, so the first ones come from here too. Even tables ask for Burger and odd ones
        // for Tea, which keeps both supplies in use.
        for (size_t i = 0; i < tables.size(); ++i)
            if (!tables[i]->Deposit()->HasRequirements()) {
                tables[i]->Deposit()->StationInventory()->ResetInventory(true);
                tables[i]->AddJob(kinds[i % 2], 2);
            }
    }
    // The walkers' legs: from a supply zone to a table and back, a new leg on each arrival.
    void Walk(int frame) {
        for (int i = 0; i < venue->WorkerNumber(); ++i) {
            AIMovementSystem* m = venue->GetWorker(i)->MovementSystem();
            // A walker still on its way keeps its target; replacing it every frame would keep it
            // from arriving.
            if (m->TargetSet()) continue;
            // An odd sum sends the walker to a supply, an even one to a table. At frame 10, walker
            // 3 gets leg 13 and goes to supply 1, while walker 4 gets leg 14 and goes to table 14.
            // Adding the index spreads walkers that are free in the same frame.
            const int leg = frame + i;
            m->SetMovementLocation(leg % 2 ? supplies[static_cast<size_t>(i % 2)]
                                           : tables[static_cast<size_t>(leg % kTables)]->transform().position());
        }
    }
};

void BM_EighteenWorkersTwentyZones(benchmark::State& state) {
    Site site(true);
    int frame = 0;
    // 600 frames are ten simulated seconds.
    for (; frame < 600; ++frame) {  // settle: every worker on its rounds
        site.Reorder();
        site.world.Step(kDt);
    }
    for (auto _ : state) {
        site.Reorder();
        site.world.Step(kDt);
        ++frame;
    }
    int deliveries = 0;
    // The cast relies on Site(true), whose template carries WorkerControllerV2; with walkers it
    // would give null. The sum is read once at the end, with no earlier reading subtracted for the
    // settling frames.
    for (int i = 0; i < site.venue->WorkerNumber(); ++i)
        deliveries += dynamic_cast<WorkerControllerV2*>(site.venue->GetWorker(i))->Deliveries();
    state.counters["deliveries"] = deliveries;
}
BENCHMARK(BM_EighteenWorkersTwentyZones)->Unit(benchmark::kMicrosecond);

void BM_EighteenWalkersSameFloor(benchmark::State& state) {
    Site site(false);
    int frame = 0;
    for (; frame < 600; ++frame) {
        site.Walk(frame);
        site.world.Step(kDt);
    }
    for (auto _ : state) {
        // The frame number runs on from the settling loop, so the choice of legs continues without
        // a restart.
        site.Walk(frame);
        site.world.Step(kDt);
        ++frame;
    }
}
BENCHMARK(BM_EighteenWalkersSameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
