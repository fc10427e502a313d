/*
 * Gives each NPC test a ready world and NPCs whose movement and controller record what happens to
 * them. NpcFixture starts the services and installs the game manager before it builds the floor; a
 * test then calls MakeNpc and steps a frame so that the parts start. From there requests go
 * through the movement system to the agent, and arrivals come back to the controller, while the
 * test reads the counters and drops. The GameManager instance is shared static state, so the
 * fixture installs it for one test and takes it out again afterwards.
 */
#pragma once
// A small mall floor for NPC tests: a navigation mesh built in code, a game manager installed without
// starting it, and NPCs assembled the way their templates are (agent, rig with three avatars, movement,
// controller, inventory).
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/movement/AIMovementSystem.h"
#include "characters/npc/AIControllerBase.h"
#include "core/CoreTestSupport.h"
#include "core/floors/MallParts.h"
#include "core/gamemanager/GameManager.h"
#include "items/DynamicInventory.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavTestScene.h"

struct GameManagerTestAccess {
    // Replaces the static instance pointer directly, bypassing the manager's own startup; null
    // uninstalls it.
    static void Install(GameManager* gm) { GameManager::_instance.reset(gm); }
    static void SetCustomerRush(GameManager& gm, bool on) { gm._customerRushActivated = on; }
};

namespace npctest {

using navtest::kDt;

// Refuses hand-overs while `refuse` is set; counts them.
struct StubbornMovement : AIMovementSystem {
    bool refuse = false;
    int handOvers = 0;
    bool HandOverPath(const engine::NavMeshPath& path) override {
        // Counts before deciding, so refused attempts are included. While refusing, the base is
        // not called at all and the agent never receives the path.
        ++handOvers;
        return !refuse && AIMovementSystem::HandOverPath(path);
    }
};

struct Drop {
    bool moneyBag;
    CollectibleType type;
};

// Records the leaving drops and the subclass hooks.
struct TestController : AIControllerBase {
    std::vector<Drop> drops;
    int arrivals = 0;
    int destroyedInternal = 0;
    void OnArrivedTarget() override {
        ++arrivals;
        // Runs the callback given to LeaveShop; it is empty when the walk had another purpose or
        // no callback was passed.
        if (_arriveCallback) _arriveCallback();
    }
    void OnDestroyInternal() override { ++destroyedInternal; }
    // Only records the drop, so nothing is spawned in the world and the position is ignored.
    void DropMoneyBag(engine::Vec3) override { drops.push_back({true, CollectibleType::MoneyBag}); }
    void DropCollectible(CollectibleType type, engine::Vec3) override { drops.push_back({false, type}); }
};

struct TestVenue : MallShop {
    std::string id = "venue";
    // Read by Setup when worker stats are requested; tests set both values themselves, as they
    // start at 0.
    float workerSpeed = 0;
    int workerStack = 0;
    const std::string& Id() const override { return id; }
    void SetupShop() override {}
    void RandomizeShop(std::function<void()> cb) override { if (cb) cb(); }
    void FillAllShelves(bool) override {}
    int CustomerCount() const override { return 0; }
    void SetAllCustomersVIP() override {}
    void ToggleWalkingParticlesOnCustomers(bool) override {}
    bool CheckDependency(const std::string&) const override { return true; }
    MallConstructionSite* GetConstructionSiteById(const std::string&) const override { return nullptr; }
    void ToggleAllConstructionSites() override {}
    void SaveState() override {}
    float WorkerSpeed() const override { return workerSpeed; }
    int WorkerStack() const override { return workerStack; }
};

struct Npc {
    engine::GameObject* root = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Character* character = nullptr;
    StubbornMovement* movement = nullptr;
    TestController* controller = nullptr;
    DynamicInventory* inventory = nullptr;
    std::vector<engine::GameObject*> avatars;

    // Asked of the character each time, because switching the look also switches the animator. A
    // pointer kept from before the switch would refer to the hidden look.
    engine::Animator* animator() const { return character->Animator(); }
};

// Builds an NPC standing at `position`; its parts start in the next frame.
inline Npc MakeNpc(engine::Vec3 position, float maxSpeed = 3.f, const char* name = "Npc") {
    using namespace engine;
    Npc n;
    n.root = GameObject::Create(name);
    // Kept inactive during assembly, so no part starts before its references and authored values
    // are in place.
    n.root->SetActive(false);
    n.root->transform().setPosition(position);
    n.agent = n.root->AddComponent<NavMeshAgent>();
    for (int i = 0; i < 3; ++i) {
        GameObject* avatar = GameObject::Create("Avatar" + std::to_string(i), &n.root->transform());
        avatar->AddComponent<Animator>();
        // Look 0 is the one shown; the other two stay hidden until a switch.
        avatar->SetActive(i == 0);
        n.avatars.push_back(avatar);
    }
    n.character = n.root->AddComponent<Character>();
    for (auto* a : n.avatars) n.character->_availableAvatars.emplace_back(a);
    n.movement = n.root->AddComponent<StubbornMovement>();
    n.movement->_character.reset(n.character);
    n.movement->_maxSpeed = maxSpeed;
    n.movement->_acceleration = 20.f;
    n.inventory = n.root->AddComponent<DynamicInventory>();
    n.controller = n.root->AddComponent<TestController>();
    n.controller->_character.reset(n.character);
    // The controller receives the recording StubbornMovement here, so walks it starts itself are
    // counted and can be refused too.
    n.controller->_movementSystem.reset(n.movement);
    n.controller->_inventory.reset(n.inventory);
    // Must stay after the last assignment, since activation makes the parts eligible to start.
    n.root->SetActive(true);
    return n;
}

// A world with the services' doubles, a 20 x 20 floor and an uninitialized game manager as the instance.
class NpcFixture : public core_test::ServicesFixture {
protected:
    explicit NpcFixture(std::map<std::string, std::string> remoteValues = {}) {
        StartServices(std::move(remoteValues));
        engine::GameObject* g = world.CreateObject("GameManager");
        g->SetActive(false);  // never started: only its fields and state are read
        gm = g->AddComponent<GameManager>();
        GameManagerTestAccess::Install(gm);
        floor = std::make_unique<navtest::Floor>();
        floor->Build();
    }
    // Clears the static pointer, which would otherwise outlast the world that owns the manager.
    ~NpcFixture() override { GameManagerTestAccess::Install(nullptr); }

    template <class F>
    bool StepUntil(F done, float seconds = 20.f) {
        // Tests the condition before every step and once more after the last, so a condition that
        // already holds costs no frame. The time limit turns a walk that never ends into a false
        // result instead of a hang.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Step(kDt);
        }
        return done();
    }

    GameManager* gm = nullptr;
    std::unique_ptr<navtest::Floor> floor;
};

}  // namespace npctest
