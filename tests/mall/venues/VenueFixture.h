/*
 * Builds the world that venue tests run in and drives customers through it. The fixture's
 * constructor starts the services and makes the game manager, configs and floor; MakeVenue then
 * creates the venue and stores it in a member that the table, post and customer helpers work on,
 * so it has to be called before them. Configs are held by shared pointer, so a test can still
 * change a value after the venue is made. Time moves only when a test steps it, and the waiting
 * helpers step until a condition holds or their time runs out.
 */
#pragma once
// A small restaurant floor built in code: a 20 x 20 navigation mesh, a mall (its own set-up switched
// off, so each test sets the venue up), a restaurant or concert hall with its supply zones, tables
// added as built stations, a customer template, and a game manager installed without starting it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/customers/TheaterCustomerController.h"
#include "core/CoreTestSupport.h"
#include "core/floors/Mall.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/DropZone.h"
#include "items/MultipleDropZone.h"
#include "items/PropPool.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "items/SupplyZone.h"
#include "mall/venues/ConcertHall.h"
#include "mall/venues/Restaurant.h"
#include "mall/venues/VenueSeams.h"
#include "mall/venues/VenueTally.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavTestScene.h"

// Assigns the manager's fields directly, so a test can switch on a rush or a VIP day without
// playing up to it.
struct GameManagerTestAccess {
    static void Install(GameManager* gm) { GameManager::_instance.reset(gm); }
    static void SetCustomerRush(GameManager& gm, bool on) { gm._customerRushActivated = on; }
    static void SetVIPDay(GameManager& gm, bool on) { gm._vipDayActivated = on; }
    static void SetTutorial(GameManager& gm, engine::GameObject* tutorial) { gm._tutorialController.reset(tutorial); }
    static const std::vector<GameManager::EarningEntry>& Earnings(const GameManager& gm) { return gm._latestEarnings; }
};

namespace venues_test {

using navtest::kDt;

// Every step counts as finished, so nothing waits for the tutorial; a test raises the completed
// event itself when it wants listeners to react.
struct TestTutorial : engine::Component, IMallTutorial {
    engine::Event<std::string> completed;
    bool IsTutorialStepFinished(const std::string&) const override { return true; }
    engine::Event<std::string>& TutorialStepCompleted() override { return completed; }
};

// Hiding is only counted and does not raise the closed event. Code that waits for the closing
// animation goes on when the test invokes it.
struct TestPopup : engine::Component, IShopUpgradePopup {
    engine::Event<> closed;
    int hides = 0;
    void showClass(IUpgradable&) override {}
    void hideClass() override { ++hides; }
    engine::Event<>& CloseAnimationFinished() override { return closed; }
};

// The bonus list sets the number of levels: index 0 is the state before any purchase, so {0, 0.5}
// gives a top level of 1. Prices get the same length, 10 each. The list is moved from last because
// its size is read before that.
inline std::shared_ptr<UpgradeConfig> MakeUpgrade(const std::string& id, UpgradeType type, std::vector<float> bonus) {
    auto u = std::make_shared<UpgradeConfig>();
    u->_data.Id = id;
    u->_data.Type = type;
    u->_data.MaxLevel = static_cast<int>(bonus.size()) - 1;
    u->_data.Prices.assign(bonus.size(), 10);
    u->_data.BonusAmounts = std::move(bonus);
    return u;
}

// Each call makes a separate kind, even for the same name. Tests compare kinds by pointer, so keep
// the returned pointer and reuse it.
inline ResourceConfigPtr MakeKind(const std::string& name, int price, ConsumeType consume = ConsumeType::Edible) {
    auto k = std::make_shared<ResourceConfig>();
    k->resourceName = name;
    k->cashPrice = price;
    k->consumeType = consume;
    return k;
}

class VenueFixture : public core_test::ServicesFixture {
protected:
    explicit VenueFixture(std::map<std::string, std::string> remoteValues = {{"ShowTutorial", "false"}}) {
        StartServices(std::move(remoteValues));
        engine::GameObject* g = world.CreateObject("GameManager");
        g->SetActive(false);  // never started: only its fields and state are read
        gm = g->AddComponent<GameManager>();
        config = std::make_shared<GlobalConfig>();
        config->_vipCashMultiplier = 3;
        config->_customerRushMultiplier = 2;
        config->_customerMaxWaitDuration = 2;
        // The manager shares this object with the fixture, so a multiplier changed in the middle
        // of a test is seen at the next read.
        gm->_globalConfig = config;
        prices = std::make_shared<PriceConfig>();
        gm->_priceConfigOverrides = prices;
        GameManagerTestAccess::Install(gm);
        PropPool::Initialize();
        floor = std::make_unique<navtest::Floor>();
        floor->Build();
        burger = MakeKind("Burger", 5);
        shopConfig = std::make_shared<ShopConfig>();
        shopConfig->_id = "Restaurant";
        shopConfig->_baseCustomerConsumeDuration = 1;
        shopConfig->_baseWorkerSpeed = 2;
        shopConfig->_baseWorkerStack = 2;
        // Top levels are 3, 1 and 2, one less than each list's length. The ids become the ends of
        // the storage keys that tests read, so renaming one breaks those tests.
        shopConfig->_upgrades = {MakeUpgrade("HireEmployee", UpgradeType::HireEmployee, {0, 1, 2, 3}),
                                 MakeUpgrade("WorkerSpeed", UpgradeType::Speed, {0, 0.5f}),
                                 MakeUpgrade("ExtraMoney", UpgradeType::ExtraMoneyPerCustomer, {0, 2, 4})};
    }
    // The instance is static and outlives the test; clearing it keeps the next test from finding
    // this one's manager.
    ~VenueFixture() override { GameManagerTestAccess::Install(nullptr); }

    // The mall and its venue (not yet set up); `T` is Restaurant or ConcertHall.
    template <class T = Restaurant>
    T* MakeVenue(const std::string& mallId = "FirstMall", std::vector<ResourceConfigPtr> kinds = {}) {
        // A further call overwrites the mall and restaurant members, so the helpers then work on
        // the newest venue.
        mallObject = world.CreateObject("Mall");
        mall = mallObject->AddComponent<Mall>();
        mall->_id = mallId;
        mall->setEnabled(false);
        engine::GameObject* v = world.CreateObject("Restaurant", &mallObject->transform());
        // Kept inactive until the fields, door and supplies are in place; it is activated as the
        // last step, so the venue does not come alive half built.
        v->SetActive(false);
        T* venue = v->AddComponent<T>();
        venue->_id = "Restaurant";
        venue->_config = shopConfig;
        venue->_createJobs = true;
        venue->_autoStartCustomerSpawn = autoSpawn;
        // The timing tests count on these two numbers: the first customer comes after two delays,
        // at 2 s, and the next one interval later, at 6 s.
        venue->_customerSpawnDelay = 1;
        venue->_customerSpawnInterval = 4;
        venue->_maxVipPerTable = 0;  // no VIP timer customers unless a test asks
        // Equal ends leave nothing to chance: the interval is 5 whatever is drawn.
        venue->_minVipInterval = venue->_maxVipInterval = 5;
        engine::GameObject* door = world.CreateObject("Door", &v->transform());
        door->transform().setPosition(engine::Vec3{8, 0, -8});
        venue->_customerSpawnPoint.reset(&door->transform());
        // Only ConcertHall itself gets theater customers; a class derived from it would get the
        // plain ones.
        venue->_debugCustomerPrefab.reset(CustomerTemplate(std::is_same_v<T, ConcertHall>));
        if (kinds.empty()) kinds = {burger};
        // Supplies stand 2 apart along the door's side: three kinds are at x = -8, -6 and -4. A
        // ninth would land on the door at x = 8.
        for (size_t i = 0; i < kinds.size(); ++i) AddSupply(*v, kinds[i], engine::Vec3{-8.f + 2.f * i, 0, -8});
        v->SetActive(true);
        restaurant = venue;
        return venue;
    }

    void AddSupply(engine::GameObject& venue, const ResourceConfigPtr& kind, engine::Vec3 at) {
        engine::GameObject* s = world.CreateObject("Supply", &venue.transform());
        s->transform().setPosition(at);
        auto* dispenser = s->AddComponent<ResourceDispenser>();
        dispenser->_resource = kind;
        auto* zone = s->AddComponent<SupplyZone>();
        zone->relocators.emplace_back(dispenser);
    }

    // A table (or hall seat) built as a station: zone, deposit and seat; it joins the venue's drop points.
    template <class Z = DropZone>
    Z* AddTable(engine::Vec3 at, bool vipSeat = false) {
        // Needs a venue from MakeVenue, since the table becomes a child of the current restaurant.
        engine::GameObject* t = world.CreateObject("Table", &restaurant->transform());
        t->transform().setPosition(at);
        engine::GameObject* top = world.CreateObject("Top", &t->transform());
        auto* inventory = top->AddComponent<StaticInventory>();
        auto* deposit = top->AddComponent<ResourceDeposit>();
        deposit->_inventory.reset(inventory);
        engine::GameObject* seat = world.CreateObject("Seat", &t->transform());
        // The seat is set in world space, 0.45 up and 1 towards negative z: a table at (-3, 0, 3)
        // has its seat at (-3, 0.45, 2).
        seat->transform().setPosition(at + engine::Vec3{0, 0.45f, -1});
        Z* zone = t->AddComponent<Z>();
        zone->relocators.emplace_back(deposit);
        // Zone and deposit refer to each other, so both links have to be set before the table is
        // handed to the venue.
        deposit->_interactionLocation.reset(zone);
        zone->_npcSlot.reset(&seat->transform());
        // Resolved at compile time, because a plain DropZone need not have these fields; for it
        // the vipSeat argument has no effect. A VIP seat is the same transform as the ordinary
        // slot, not a second chair.
        if constexpr (std::is_same_v<Z, MultipleDropZone>) {
            zone->_slots.emplace_back(&seat->transform());
            if (vipSeat) zone->_vipSeat.reset(&seat->transform());
        }
        // Has to come last, as the venue inspects the finished station here.
        restaurant->CheckConstructedBuilding(t, false);
        return zone;
    }

    // The fixture owns the template and the caller gets a plain pointer, valid until the next call
    // replaces the template or the test ends.
    engine::GameObject* CustomerTemplate(bool theater) {
        using namespace engine;
        customerTemplate = GameObject::CreateDetached("Customer", nullptr);
        GameObject* c = customerTemplate.get();
        auto* agent = c->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        std::vector<GameObject*> avatars;
        for (int i = 0; i < 3; ++i) {
            // A detached object is owned by the pointer returned, even when it has a parent.
            // Without this list the avatar would be destroyed at the end of each turn of the loop.
            templateParts.push_back(GameObject::CreateDetached("Avatar" + std::to_string(i), &c->transform()));
            GameObject* a = templateParts.back().get();
            a->AddComponent<Animator>();
            a->SetActive(i == 0);
            avatars.push_back(a);
        }
        auto* character = c->AddComponent<Character>();
        for (GameObject* a : avatars) character->_availableAvatars.emplace_back(a);
        // Taken from avatar 0, the only one left active above.
        character->animator.reset(avatars[0]->GetComponent<Animator>());
        auto* movement = c->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        CustomerController* controller = theater ? c->AddComponent<TheaterCustomerController>()
                                                 : c->AddComponent<CustomerController>();
        controller->_character.reset(character);
        controller->_movementSystem.reset(movement);
        return c;
    }

    engine::GameObject* WorkerTemplate() {
        workerTemplate = engine::GameObject::CreateDetached("Worker", nullptr);
        workerTemplate->AddComponent<CustomerController>();  // any NPC controller can be hired
        return workerTemplate.get();
    }
    // Posts stand in a row from z = -6 in steps of 1. They are appended, so a second call adds
    // more posts, at the same spots again.
    void AddPosts(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* p = world.CreateObject("Post", &restaurant->transform());
            p->transform().setPosition(engine::Vec3{6, 0, -6.f + static_cast<float>(i)});
            restaurant->_workerPosts.emplace_back(&p->transform());
        }
    }

    // The cast drops empty references as well as visitors of other types, so the result can be
    // shorter than the venue's own list.
    std::vector<CustomerController*> Customers() const {
        std::vector<CustomerController*> out;
        for (auto& c : restaurant->Customers())
            if (auto* cc = dynamic_cast<CustomerController*>(c.get())) out.push_back(cc);
        return out;
    }

    template <class F>
    bool StepUntil(F done, float seconds = 20.f) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no time and one met on the final step still counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Step(kDt);
        }
        return done();
    }
    // Walks a customer to its seat (it orders on arrival).
    bool Seat(CustomerController* c) {
        // The reference goes empty if the customer is destroyed on its way. That ends the wait
        // with true as well, so true alone does not prove that someone is sitting.
        engine::Ref<CustomerController> ref(c);
        return StepUntil([&] { return !ref || (ref->State() == CustomerState::OnTable && ref->TargetDropZone()->HasJobs()); });
    }
    // What a delivery does at the zone: the last required unit arrives.
    void Serve(DropZone* zone, const ResourceConfigPtr& kind) {
        // The deposit is filled before the event is raised, so listeners find the goods already
        // there.
        zone->Deposit()->FillInventory(1.f);
        zone->RequirementsSatisfied.Invoke(zone, kind);
    }

    // Copied into the venue by MakeVenue, so set it before that call.
    bool autoSpawn = true;  // tests that place their own customers switch the spawn loop off
    GameManager* gm = nullptr;
    std::shared_ptr<GlobalConfig> config;
    std::shared_ptr<PriceConfig> prices;
    std::shared_ptr<ShopConfig> shopConfig;
    ResourceConfigPtr burger;
    std::unique_ptr<navtest::Floor> floor;
    engine::GameObject* mallObject = nullptr;
    Mall* mall = nullptr;
    // Null until MakeVenue runs. A concert hall is held here as its Restaurant base.
    Restaurant* restaurant = nullptr;
    std::unique_ptr<engine::GameObject> customerTemplate;
    std::unique_ptr<engine::GameObject> workerTemplate;
    // Declared after the template, so these children are destroyed before their parent.
    std::vector<std::unique_ptr<engine::GameObject>> templateParts;  // a detached template's children
};

}  // namespace venues_test
