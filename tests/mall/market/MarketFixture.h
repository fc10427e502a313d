/*
 * Builds a market in code so that tests can run shoppers through shelves and a checkout.
 * MakeMarket comes first, because AddShelf and AddRegister put their stations under the market and
 * register them with CheckConstructedBuilding. Shoppers are made by the venue from the template
 * that ShopperTemplate assembles, and NewShopper can replace their shopping list before their
 * first step. Stock passes from a shelf's inventory through its dispenser to the shopper, and
 * sales are read back from the shared VenueTally.
 */
#pragma once
// A small market built in code on the venue fixture's floor: shelves built as stations (stock, dispenser
// with its zone, refill drop zone, capacity label), registers with a straight five-point queue path and
// a trigger at its head, and a shopper template assembled as the shipped one is (agent, rig, movement,
// inventory and stack, a kinematic body on the NPC layer, a head widget).
#include <memory>
#include <string>
#include <vector>

#include "characters/customers/MarketCustomerController.h"
#include "items/CapacityIndicator.h"
#include "items/DynamicInventory.h"
#include "items/InventoryStack.h"
#include "items/ProgressIndicator.h"
#include "items/Prop.h"
#include "items/Shelf.h"
#include "items/TriggerProxy.h"
#include "mall/venues/VenueFixture.h"
#include "mall/venues/market/CashRegister.h"
#include "mall/venues/market/Market.h"
#include "platform/anim/BezierPathComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Layers.h"

// Reaches the shopper's preset list, which only tests and benchmarks set.
struct MarketCustomerTestAccess {
    static void SetRequirements(MarketCustomerController& shopper, std::vector<ResourceConfigPtr> kinds) {
        shopper.SetRequirements(std::move(kinds));
    }
};

namespace market_test {

using namespace engine;
using Shopper = MarketCustomerController;
using State = MarketCustomerController::CustomerState;

// Pointers to the parts of one shelf, for tests to inspect or change. They own nothing; the
// objects belong to the world.
struct BuiltShelf {
    Shelf* shelf = nullptr;
    StaticInventory* stock = nullptr;
    ResourceDispenser* dispenser = nullptr;
    CapacityIndicator* label = nullptr;
};

class MarketFixture : public venues_test::VenueFixture {
protected:
    // The tutorial is turned off through the base fixture's settings. The prices 4, 6 and 9 give a
    // different sum for every combination of single units (10, 13, 15, 19), so a total shows what
    // was bought.
    MarketFixture() : VenueFixture({{"ShowTutorial", "false"}}) {
        shopConfig->_id = "Market";
        shopConfig->_baseCustomerConsumeDuration = 1;
        apple = Kind("Apple", 4);
        bread = Kind("Bread", 6);
        milk = Kind("Milk", 9);
    }

    // A kind whose units show as props (so the shopper's stack has something to place).
    ResourceConfigPtr Kind(const std::string& name, int price) {
        ResourceConfigPtr kind = venues_test::MakeKind(name, price);
        kind->icon = "Icons/" + name;
        kind->resourceType = ResourceTypeEnum::shelfResource;
        // The fixture keeps the template alive and the kind only refers to it. Growing the vector
        // moves the unique_ptrs, not the objects, so earlier references stay valid.
        propTemplates.push_back(GameObject::CreateDetached(name + "Prop", nullptr));
        propTemplates.back()->AddComponent<Prop>();
        kind->itemTemplate.reset(propTemplates.back().get());
        // The pool is told of the kind only after its template is set.
        PropPool::AddNewProp(kind, 0);
        return kind;
    }

    // The market (set up unless asked not to), with supplies for `kinds`; no spawn loop unless asked.
    Market* MakeMarket(std::vector<ResourceConfigPtr> kinds, bool setup = true) {
        mallObject = world.CreateObject("Mall");
        mall = mallObject->AddComponent<Mall>();
        mall->_id = "FirstMall";
        mall->setEnabled(false);
        GameObject* v = world.CreateObject("Market", &mallObject->transform());
        // The market stays inactive until its door, shopper template and supplies are in place;
        // SetupShop runs after activation, or is left to the test when setup is false.
        v->SetActive(false);
        market = v->AddComponent<Market>();
        market->_id = "Market";
        market->_config = shopConfig;
        market->_createJobs = true;
        // Follows the fixture's flag, so a test that wants the spawn loop must set it before
        // calling MakeMarket.
        market->_autoStartCustomerSpawn = autoSpawn;
        market->_customerSpawnDelay = 0;
        market->_minVipInterval = market->_maxVipInterval = 1000;  // no VIPs unless a test asks
        GameObject* door = world.CreateObject("Door", &v->transform());
        door->transform().setPosition(Vec3{8, 0, -8});
        market->_customerSpawnPoint.reset(&door->transform());
        market->_debugCustomerPrefab.reset(ShopperTemplate());
        // Supplies stand in a row at z -8, two units apart: x is -8, -6, -4 and so on. A ninth
        // kind would land on the door at x 8.
        for (size_t i = 0; i < kinds.size(); ++i) AddSupply(*v, kinds[i], Vec3{-8.f + 2.f * static_cast<float>(i), 0, -8});
        v->SetActive(true);
        if (setup) market->SetupShop();
        return market;
    }

    // A shelf of `kind` holding `units` of `capacity`, built as a station at `at` (customers stand at -z).
    BuiltShelf AddShelf(const ResourceConfigPtr& kind, Vec3 at, int units, int capacity = 10, float period = 0.1f) {
        BuiltShelf b;
        GameObject* s = world.CreateObject(kind->resourceName + "Shelf", &market->transform());
        s->transform().setPosition(at);
        GameObject* stockObject = world.CreateObject("Stock", &s->transform());
        stockObject->transform().setPosition(at + Vec3{0, 1, 0});
        b.stock = stockObject->AddComponent<StaticInventory>();
        // Capacity goes before units here, the reverse of AddShelf's own parameters.
        b.stock->_availableResources.emplace_back(kind, capacity, units);

        // The sales zone is where shoppers are served. With its centre 1.2 in front of the shelf
        // and a depth of 1.2, it covers z from -1.8 to -0.6 and x from -1 to 1 relative to the
        // shelf.
        GameObject* sales = world.CreateObject("Sales", &s->transform());
        sales->transform().setPosition(at + Vec3{0, 0, -1.2f});
        auto* zoneBox = sales->AddComponent<BoxCollider>();
        zoneBox->setIsTrigger(true);
        zoneBox->setSize(Vec3{2, 2, 1.2f});
        zoneBox->setCenter(Vec3{0, 1, 0});
        auto* proxy = sales->AddComponent<TriggerProxy>();
        proxy->_collider.reset(zoneBox);
        b.dispenser = sales->AddComponent<ResourceDispenser>();
        b.dispenser->_resource = kind;
        b.dispenser->_inventory.reset(b.stock);
        b.dispenser->_transferDuration = period;
        // Keeps the player from taking stock here, so what leaves through the dispenser goes to
        // customers.
        b.dispenser->_canPlayerInteract = false;
        auto* point = sales->AddComponent<InteractionPoint>();
        // The link runs both ways: the point lists the dispenser as a relocator, and the dispenser
        // refers back to the point as its location. The deposit and its drop zone below are paired
        // in the same way.
        point->relocators.emplace_back(b.dispenser);
        point->_collider.reset(zoneBox);
        point->_npcColliderProxy.reset(proxy);
        b.dispenser->_interactionLocation.reset(point);

        // Refilling happens behind the shelf at +z, away from the shoppers. The deposit fills the
        // same inventory that the dispenser empties.
        GameObject* refill = world.CreateObject("Refill", &s->transform());
        refill->transform().setPosition(at + Vec3{0, 0, 1.2f});
        auto* deposit = refill->AddComponent<ResourceDeposit>();
        deposit->_inventory.reset(b.stock);
        auto* drop = refill->AddComponent<DropZone>();
        drop->relocators.emplace_back(deposit);
        deposit->_interactionLocation.reset(drop);

        GameObject* labelObject = world.CreateObject("Label", &s->transform());
        labelObject->transform().setPosition(at + Vec3{0, 2.5f, 0});
        b.label = labelObject->AddComponent<CapacityIndicator>();

        // The shelf ties together the parts made above and shares the sales zone's collider. The
        // drop zone then gets its link back to the shelf.
        b.shelf = s->AddComponent<Shelf>();
        b.shelf->_dispenser.reset(b.dispenser);
        b.shelf->_deposit.reset(deposit);
        b.shelf->_inventory.reset(b.stock);
        b.shelf->_interactionZone.reset(zoneBox);
        b.shelf->_indicator.reset(b.label);
        drop->_shelf.reset(b.shelf);
        // Comes last, so the market meets a shelf whose references are all set.
        market->CheckConstructedBuilding(s, false);
        return b;
    }

    // A register at `at` whose queue runs towards +z from its head at the register, `interval` apart.
    CashRegister* AddRegister(Vec3 at, int capacity = 10, float interval = 1.f) {
        GameObject* r = world.CreateObject("Register", &market->transform());
        r->transform().setPosition(at);
        // The trigger is centred on the register, 1.2 units square on the floor, so it covers the
        // head of the queue and, at the default interval of 1, not the next place at z 1.
        auto* trigger = r->AddComponent<BoxCollider>();
        trigger->setIsTrigger(true);
        trigger->setSize(Vec3{1.2f, 2, 1.2f});
        trigger->setCenter(Vec3{0, 1, 0});
        auto* path = r->AddComponent<BezierPathComponent>();
        // All points have x 0, so the queue is a straight line and a place in it can be told from
        // z alone. Rebuild follows because the points have just been replaced.
        path->points = {Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, 2}, Vec3{0, 0, 3}, Vec3{0, 0, 4}, Vec3{0, 0, 12}};
        path->Rebuild();
        GameObject* bubble = world.CreateObject("Progress", &r->transform());
        auto* indicator = bubble->AddComponent<ProgressIndicator>();
        auto* reg = r->AddComponent<CashRegister>();
        reg->_path.reset(path);
        // Capacity limits how many can queue and the interval sets the gap between them; both are
        // set before the register is handed to the market.
        reg->_maxNumber = capacity;
        reg->_queueIntervals = interval;
        reg->_indicator.reset(indicator);
        market->CheckConstructedBuilding(r, false);
        return reg;
    }

    GameObject* ShopperTemplate() {
        // A second call replaces the earlier template, so the market must be given the pointer
        // from the latest one.
        shopperTemplate = GameObject::CreateDetached("Shopper", nullptr);
        GameObject* c = shopperTemplate.get();
        c->setLayer(LayerMask::NameToLayer("NPC"));
        auto* agent = c->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        std::vector<GameObject*> avatars;
        // Three avatars are offered but only the first is active, and the character's animator
        // starts out as that one's.
        for (int i = 0; i < 3; ++i) {
            templateParts.push_back(GameObject::CreateDetached("Avatar" + std::to_string(i), &c->transform()));
            GameObject* a = templateParts.back().get();
            a->AddComponent<Animator>();
            a->SetActive(i == 0);
            avatars.push_back(a);
        }
        auto* character = c->AddComponent<Character>();
        for (GameObject* a : avatars) character->_availableAvatars.emplace_back(a);
        character->animator.reset(avatars[0]->GetComponent<Animator>());
        auto* movement = c->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        auto* inventory = c->AddComponent<DynamicInventory>();
        auto* stack = c->AddComponent<InventoryStack>();
        c->AddComponent<SphereCollider>()->setRadius(0.35f);
        auto* body = c->AddComponent<Rigidbody>();
        // Kinematic, so collisions do not push the shopper about and the navigation agent alone
        // moves it, while its collider can still set off triggers.
        body->setIsKinematic(true);
        templateParts.push_back(GameObject::CreateDetached("Widget", &c->transform()));
        auto* widget = templateParts.back()->AddComponent<ProgressIndicator>();
        // Added after the parts it needs, whose references are then filled in by hand.
        auto* shopper = c->AddComponent<Shopper>();
        shopper->_character.reset(character);
        shopper->_movementSystem.reset(movement);
        shopper->_inventory.reset(inventory);
        shopper->_stackVisualizer.reset(stack);
        shopper->_indicator.reset(widget);
        return c;
    }

    // A shopper made by the venue, started, with its list set to `wants` (its own draw is replaced).
    Shopper* NewShopper(std::vector<ResourceConfigPtr> wants = {}) {
        // Returns null when the market makes no customer, so a test can also check for a refusal.
        auto* shopper = dynamic_cast<Shopper*>(market->AddCustomer(false));
        if (!shopper) return nullptr;
        // The list is replaced before the first step, so the shopper starts with it. With an empty
        // list it keeps the one it drew.
        if (!wants.empty()) MarketCustomerTestAccess::SetRequirements(*shopper, std::move(wants));
        Step();
        return shopper;
    }

    // Both totals cover the whole venue, not one shopper, because they come from a single shared
    // tally.
    int Paid() const { return VenueTally::Get().served(); }
    int64_t Earned() const { return VenueTally::Get().earned(); }

    Market* market = nullptr;
    ResourceConfigPtr apple, bread, milk;
    // Must outlive the making of shoppers, since the market holds only a reference to it.
    std::unique_ptr<GameObject> shopperTemplate;
    std::vector<std::unique_ptr<GameObject>> propTemplates;
};

}  // namespace market_test
