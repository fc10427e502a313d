// The shipped market and game-center templates placed on a small floor: they set up with their own
// registers, shelves and machines, and a shopper buys an apple and pays at the built-in register.
#include <fstream>
#include <sstream>

#include "MarketFixture.h"
#include "mall/sites/ContructionSite.h"
#include "mall/venues/gamecenter/GameCenter.h"
#include "platform/runtime/Resources.h"

using namespace market_test;

namespace {

// A file that cannot be opened yields an empty string and no error here, so a wrong path shows up
// only when the resource is used.
std::string Shipped(const std::string& path) {
    std::ifstream f(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The constructor copies the shipped files into the fixture's resource store under their own
// paths, so that a template finds the other resources it names. Place() then puts one venue under
// a mall, and each test sets that venue up itself.
class TemplateTest : public MarketFixture {
protected:
    TemplateTest() {
        for (const char* path :
             {"Venues/Market", "Venues/GameCenter", "Venues/MarketShelfApple", "Venues/MarketShelfBread", "Venues/MarketRegister",
              "Venues/ArcadeMachine", "Items/Apple", "Items/Bread", "Items/Props/AppleProp", "Items/Props/BreadProp",
              "Items/ProgressBubble", "Characters/Shopper", "Characters/ArcadeCustomer", "Animators/Customer",
              "Characters/Worker", "Animators/Worker",
              "Configs/Shops/Market", "Configs/Shops/GameCenter", "Sites/ConstructionSite", "Sites/Buildings/Table",
              "Characters/HireMeWorker"})
            resources.Write(path, Shipped(path));
        // Two venues with four upgrades each, at paths such as
        // Configs/Shops/MarketUpgrades/HireEmployee.
        for (const char* venue : {"Market", "GameCenter"})
            for (const char* u : {"HireEmployee", "WorkerSpeed", "WorkerStack", "ExtraMoney"})
                resources.Write(std::string("Configs/Shops/") + venue + "Upgrades/" + u,
                                Shipped(std::string("Configs/Shops/") + venue + "Upgrades/" + u));
    }
    // Returns null if the template does not load, after recording a failure, so callers assert on
    // the result before using it.
    template <class T>
    T* Place(const char* path, Vec3 at) {
        mallObject = world.CreateObject("Mall");
        mall = mallObject->AddComponent<Mall>();
        mall->_id = "FirstMall";
        // The mall is there as the venue's parent; being disabled, it runs no updates of its own
        // during the test.
        mall->setEnabled(false);
        GameObject* tmpl = Resources::LoadTemplate(path);
        EXPECT_NE(tmpl, nullptr) << path;
        if (!tmpl) return nullptr;
        GameObject* g = world.Instantiate(*tmpl, &mallObject->transform());
        g->transform().setPosition(at);
        return g->GetComponent<T>();
    }
};

TEST_F(TemplateTest, TheShippedMarketSellsAnAppleAtItsBuiltInRegister) {
    Market* placed = Place<Market>("Venues/Market", Vec3{30, 0, 0});
    ASSERT_NE(placed, nullptr);
    // The fixture's own helpers work through this pointer, so it has to name the placed market.
    market = placed;
    // Switched off before SetupShop, so that setting up does not bring in shoppers the test has
    // not made.
    placed->_autoStartCustomerSpawn = false;
    placed->SetupShop();
    // Gives the navigation mesh and the free shelf time to be built before they are checked.
    Run(1.5f);
    ASSERT_TRUE(placed->NavMeshReady());
    ASSERT_EQ(placed->CashRegisters().size(), 1u);
    ASSERT_EQ(placed->Shelves().size(), 1u);  // the free apple shelf builds at once; bread and registers cost
    // The bread supply stays hidden until its shelf is built: shoppers ask for apples only.
    EXPECT_EQ(placed->AvailableResources().size(), 1u);
    placed->FillAllShelves(false);
    auto* shopper = dynamic_cast<Shopper*>(placed->CreateCustomer(false));
    ASSERT_NE(shopper, nullptr);
    // Taken from the shelf itself, so that the shopper's list and the shelf refer to the same
    // config object.
    const ResourceConfigPtr kind = placed->Shelves()[0]->Resource();
    MarketCustomerTestAccess::SetRequirements(*shopper, {kind});
    Ref<Shopper> ref(shopper);
    ASSERT_TRUE(StepUntil([&] { return Paid() == 1; }, 40.f));
    EXPECT_EQ(Earned(), 4);  // the apple's own price: this fixture holds no price overrides
    EXPECT_TRUE(StepUntil([&] { return !ref; }, 30.f));
}

TEST_F(TemplateTest, TheShippedGameCenterListsItsFreeMachine) {
    GameCenter* center = Place<GameCenter>("Venues/GameCenter", Vec3{-30, 0, 0});
    ASSERT_NE(center, nullptr);
    // Spawning has to be off before set-up, or other players could add to the single game and the
    // 10 earned that are expected below.
    center->_autoStartCustomerSpawn = false;
    center->SetupShop();
    Run(0.5f);
    EXPECT_EQ(center->Arcades().size(), 1u);
    EXPECT_TRUE(LinesStartingWith("[ARCADE] Found arcade: ").size() == 1u);
    // The player may leave and be destroyed while the test waits, so it is held through a Ref.
    Ref<AIControllerBase> player(center->AddCustomer(false));
    ASSERT_TRUE(player);
    ASSERT_TRUE(StepUntil([&] { return VenueTally::Get().arcadeGames() == 1; }, 30.f));
    EXPECT_EQ(VenueTally::Get().earned(), 10);
}

}  // namespace
