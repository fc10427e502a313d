// The game center: machines from built stations only, one customer per free machine, the price rules,
// full play time during a rush, and a customer gone mid-game freeing its machine.
#include "characters/customers/ArcadeCustomerController.h"
#include "mall/venues/gamecenter/ArcadeMachine.h"
#include "mall/venues/gamecenter/GameCenter.h"
#include "mall/venues/VenueFixture.h"

using namespace engine;
using namespace venues_test;

namespace {

// Runs a GameCenter with arcade machines and customers made on demand, and checks reservation,
// pricing, play time and clean-up. MakeCenter has to come first, since AddMachine hangs its
// station under the center and hands it over through CheckConstructedBuilding. AddCustomer then
// reserves a free machine for the new customer or returns null. The customer walks to the
// machine's slot, plays, pays into the game manager's earnings and leaves, and tests follow this
// by stepping the world.
class GameCenterTest : public VenueFixture {
protected:
    // No customers arrive by themselves, so each reservation in a test comes from its own
    // AddCustomer call. The duration of 2 is the play time in seconds that the rush test measures.
    GameCenterTest() {
        autoSpawn = false;
        shopConfig->_id = "GameCenter";
        shopConfig->_baseCustomerConsumeDuration = 2;
    }

    GameCenter* MakeCenter() {
        mallObject = world.CreateObject("Mall");
        mall = mallObject->AddComponent<Mall>();
        mall->_id = "FirstMall";
        mall->setEnabled(false);
        GameObject* v = world.CreateObject("GameCenter", &mallObject->transform());
        // Inactive until the config, door and customer template are set; only then is the venue
        // switched on and SetupShop called.
        v->SetActive(false);
        center = v->AddComponent<GameCenter>();
        center->_id = "GameCenter";
        center->_config = shopConfig;
        center->_createJobs = true;
        center->_autoStartCustomerSpawn = false;
        center->_customerPrice = 8;
        // Far longer than a test runs, so a VIP appears only when a test asks for one.
        center->_minVipInterval = center->_maxVipInterval = 1000;
        GameObject* door = world.CreateObject("Door", &v->transform());
        door->transform().setPosition(Vec3{8, 0, -8});
        center->_customerSpawnPoint.reset(&door->transform());
        // The template lives outside the world and is owned by the fixture; the center only refers
        // to it, so it must stay alive as long as customers are made.
        arcadeTemplate = GameObject::CreateDetached("Player", nullptr);
        auto* agent = arcadeTemplate->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        auto* character = arcadeTemplate->AddComponent<Character>();
        auto* movement = arcadeTemplate->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_agent.reset(agent);
        movement->_maxSpeed = 4;
        movement->_acceleration = 20;
        auto* controller = arcadeTemplate->AddComponent<ArcadeCustomerController>();
        controller->_movementSystem.reset(movement);
        controller->_character.reset(character);
        center->_debugCustomerPrefab.reset(arcadeTemplate.get());
        v->SetActive(true);
        center->SetupShop();
        return center;
    }

    // A built station holding one machine, plus a drop zone that must not join the venue.
    ArcadeMachine* AddMachine(Vec3 at, const std::string& name) {
        GameObject* b = world.CreateObject("Station", &center->transform());
        b->transform().setPosition(at);
        GameObject* m = world.CreateObject(name, &b->transform());
        GameObject* slot = world.CreateObject("Slot", &m->transform());
        // The customer stands one unit in front of the machine: a machine at z 3 has its slot at z
        // 2.
        slot->transform().setPosition(at + Vec3{0, 0, -1});
        auto* machine = m->AddComponent<ArcadeMachine>();
        machine->_npcSlot.reset(&slot->transform());
        machine->_animationTriggerString = "Play";
        world.CreateObject("Zone", &b->transform())->AddComponent<DropZone>();
        // Handed over last, because the center looks through the station for machines at this call
        // and the slot must already be set.
        center->CheckConstructedBuilding(b, false);
        return machine;
    }

    GameCenter* center = nullptr;
    std::unique_ptr<GameObject> arcadeTemplate;
};

TEST_F(GameCenterTest, BuiltStationsBringMachinesOnlyAndEachFreeMachineOneCustomer) {
    MakeCenter();
    ArcadeMachine* a = AddMachine(Vec3{-3, 0, 3}, "Racer");
    ArcadeMachine* b = AddMachine(Vec3{3, 0, 3}, "Pinball");
    EXPECT_TRUE(HasLine("[ARCADE] Found arcade: Racer"));
    EXPECT_TRUE(HasLine("[ARCADE] Found arcade: Pinball"));
    EXPECT_TRUE(center->DropPoints().empty());
    // A maximum of 0 does not block the next two customers; the number of free machines is the
    // limit.
    EXPECT_EQ(center->MaxCustomerCount(), 0);
    ASSERT_NE(center->AddCustomer(false), nullptr);
    ASSERT_NE(center->AddCustomer(false), nullptr);
    // Both are reserved as soon as AddCustomer returns, with no step in between, which is why the
    // third call finds nothing free.
    EXPECT_TRUE(a->Reserved() && b->Reserved());
    EXPECT_EQ(center->AddCustomer(false), nullptr);
}

// One row of the price table: what is configured for the venue, the upgrade levels bought, and the
// price expected from them.
struct PriceCase {
    const char* name;
    int sellOverride;  // -1: no entry for the venue
    int extraMoneyLevel;
    bool vip;
    int expected;
};

class GamePriceTest : public GameCenterTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(GamePriceTest, AGameIsPricedByTheVenueNotByAnItem) {
    // The override has to be in the price table before MakeCenter builds and sets up the venue. An
    // override of 0 does get an entry here, unlike -1.
    if (GetParam().sellOverride >= 0) {
        MallOverride m;
        m._id = "FirstMall";
        ShopOverride entry;
        entry._id = "GameCenter";
        entry._individualSellPriceOverride = GetParam().sellOverride;
        ResourceOverride ignored;  // an item override plays no part here
        ignored._resourceName = "Burger";
        ignored._overridePrice = 100;
        entry._resourcePriceOverrides.push_back(ignored);
        m._shopOverrides.push_back(entry);
        prices->_mallOverrides.push_back(m);
    }
    MakeCenter();
    // Each level adds 2 to the price, so two levels turn 8 into 12.
    for (int i = 0; i < GetParam().extraMoneyLevel; ++i) center->Upgrade(UpgradeType::ExtraMoneyPerCustomer);
    EXPECT_EQ(center->GamePrice(GetParam().vip), GetParam().expected);
}

// The VIP factor of 3 applies after the bonus: (11 + 2) × 3 = 39, whereas tripling the price alone
// would give 35.
INSTANTIATE_TEST_SUITE_P(Prices, GamePriceTest,
                         ::testing::Values(PriceCase{"OwnPrice", -1, 0, false, 8}, PriceCase{"OverrideOfZeroKeepsOwn", 0, 0, false, 8},
                                           PriceCase{"OverrideAboveZero", 11, 0, false, 11}, PriceCase{"BonusAdded", -1, 2, false, 12},
                                           PriceCase{"VipMultipliesPriceAndBonus", 11, 1, true, 39}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCenterTest, ACustomerPlaysTheFullTimeInARushAndPaysAsAutomated) {
    MakeCenter();
    ArcadeMachine* machine = AddMachine(Vec3{0, 0, 3}, "Racer");
    // Switched on before the customer is made, so the whole visit falls within the rush.
    GameManagerTestAccess::SetCustomerRush(*gm, true);
    auto* customer = dynamic_cast<ArcadeCustomerController*>(center->AddCustomer(true));
    ASSERT_NE(customer, nullptr);
    // The reference turns empty once the customer is destroyed, which the wait near the end relies
    // on; the raw pointer would dangle.
    Ref<ArcadeCustomerController> ref(customer);
    ASSERT_TRUE(StepUntil([&] { return customer->State() == ArcadeCustomerController::CustomerState::Playing; }));
    EXPECT_NEAR(customer->transform().position().z, 2.f, 0.05f);
    // The game lasts 2 s: nothing is earned after 1.9 s, and the payment is there after 2.1 s.
    Run(1.9f);
    EXPECT_TRUE(GameManagerTestAccess::Earnings(*gm).empty());
    Run(0.2f);
    const auto& earnings = GameManagerTestAccess::Earnings(*gm);
    ASSERT_EQ(earnings.size(), 1u);
    // The own price of 8 times 3 for a VIP, with no override and no bonus.
    EXPECT_EQ(earnings[0].Amount(), 24);
    EXPECT_EQ(earnings[0].EarningType(), EarningType::Customer | EarningType::Automated | EarningType::VIP);
    EXPECT_EQ(VenueTally::Get().arcadeGames(), 1);
    // The machine is free once the game is paid for, while the customer may still be on its way
    // out.
    EXPECT_FALSE(machine->Reserved());
    EXPECT_TRUE(StepUntil([&] { return !ref; }));
    EXPECT_EQ(center->CustomerCount(), 0);
}

TEST_F(GameCenterTest, ACustomerGoneMidGameFreesItsMachine) {
    MakeCenter();
    ArcadeMachine* machine = AddMachine(Vec3{0, 0, 3}, "Racer");
    AIControllerBase* customer = center->AddCustomer(false);
    ASSERT_TRUE(machine->Reserved());
    // The reservation dates from AddCustomer, so it must be given back even if the customer never
    // finishes a game; the step lets the removal take effect.
    center->DisposeCustomer(customer);
    Step();
    EXPECT_FALSE(machine->Reserved());
    EXPECT_NE(center->AddCustomer(false), nullptr);
    // An abandoned game is not counted.
    EXPECT_EQ(VenueTally::Get().arcadeGames(), 0);
}

}  // namespace
