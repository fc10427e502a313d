/*
 * Builds small malls in code and checks what a mall gathers when it is activated, how it answers
 * lookups by id, path, position and index, and when it shows its construction sites. The fixture's
 * Build makes the shared mall, and the tests then read the counters and flags that the test venues
 * and sites keep. Start comes before Build in each test here, since the mall is checked together
 * with a running game manager. Building a site, or raising a venue's ConstructionCompleted event,
 * makes the mall check its sites again, which is how one site reveals the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/runtime/PlayerPrefs.h"
#include "progression/quests/Quests.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;
using namespace floors_test;

namespace {

// A mall built in code under the game manager's world: two venues (the café with two sites of its own),
// three mall sites, an idle box, an info desk and an inactive venue.
class MallTest : public FloorsTest {
protected:
    // The root stays inactive while it is filled, so the mall's set-up finds its fields and
    // children complete. The Step at the end runs the frame in which that set-up happens; without
    // it the lists the tests read would not be filled yet.
    void Build(bool countShops = true) {
        GameObject* root = world.CreateObject("Mall");
        root->SetActive(false);
        mall = root->AddComponent<Mall>();
        mall->_id = "FloorMall";
        mall->_countShopsForQuest = countShops;
        market = AddShop(root, "Market", 2);
        cafe = AddShop(root, "Cafe", 3);
        cafeTable = AddSite(&cafe->gameObject(), "Table1", {});
        cafe->sites.push_back(cafeTable);
        // With 50 customers, this venue would be plain to see if it were counted: the total would
        // be 55 instead of 5.
        hidden = AddShop(root, "Hidden", 50);
        hidden->gameObject().SetActive(false);
        // The escalator depends on a site that comes later among the children.
        escalator = AddSite(root, "Escalator", {"Corridor"});
        corridor = AddSite(root, "Corridor", {});
        // A plain id names a site of the mall, and "Cafe/Table1" names a site inside a venue. The
        // terrace needs one of each, so it covers both forms.
        terrace = AddSite(root, "Terrace", {"Cafe/Table1", "Corridor"});
        idle = world.CreateObject("Idle", &root->transform())->AddComponent<TestIdleShop>();
        idle->id = "Idle1";
        desk = world.CreateObject("Desk", &root->transform())->AddComponent<MallInfoDesk>();
        // Spawn point i stands at x = i, so a position tells which index was returned.
        for (int i = 0; i < 2; ++i) {
            GameObject* p = world.CreateObject("Spawn" + std::to_string(i), &root->transform());
            p->transform().setPosition(Vec3{static_cast<float>(i), 0, 0});
            mall->_playerSpawnPoints.emplace_back(&p->transform());
        }
        root->SetActive(true);
        Step();
    }
    // The id serves both as the object's name and as the venue's own id. The parent decides
    // whether the new venue is active at once, as it is when added under a running mall.
    TestShop* AddShop(GameObject* parent, const std::string& id, int customers) {
        TestShop* s = world.CreateObject(id, &parent->transform())->AddComponent<TestShop>();
        s->id = id;
        s->customers = customers;
        return s;
    }
    // Prerequisites are kept as text, so a site may name one that is created after it or one that
    // does not exist.
    TestSite* AddSite(GameObject* parent, const std::string& id, std::set<std::string> prerequisites) {
        TestSite* s = world.CreateObject(id, &parent->transform())->AddComponent<TestSite>();
        s->id = id;
        s->prerequisites = std::move(prerequisites);
        return s;
    }

    // These stay null until Build runs. The objects belong to the world, so nothing here deletes
    // them.
    Mall* mall = nullptr;
    TestShop* market = nullptr;
    TestShop* cafe = nullptr;
    TestShop* hidden = nullptr;
    TestSite* cafeTable = nullptr;
    TestSite* escalator = nullptr;
    TestSite* corridor = nullptr;
    TestSite* terrace = nullptr;
    TestIdleShop* idle = nullptr;
    MallInfoDesk* desk = nullptr;
};

TEST_F(MallTest, SetUpFindsItsActiveChildrenOnce) {
    Start();
    Build();
    EXPECT_TRUE(HasLine("[SEQ] Mall Initialized"));
    EXPECT_EQ(mall->Shops().size(), 2u) << "the inactive venue is left out";
    EXPECT_EQ(market->setups, 1);
    EXPECT_EQ(hidden->setups, 0);
    EXPECT_EQ(mall->ConstructionSites().size(), 3u) << "only the mall's own sites";
    EXPECT_EQ(idle->setups, 1);
    EXPECT_EQ(mall->InfoDesk(), desk);
    EXPECT_EQ(corridor->owner, "FloorMall");
    // The café's own sites are left to the café: the mall asks it once to toggle them and keeps
    // Table1 out of its own list.
    EXPECT_EQ(cafe->siteToggles, 1);
    EXPECT_EQ(mall->CustomerCount(), 5);
}

TEST_F(MallTest, LookupsByIdAndPath) {
    Start();
    Build();
    EXPECT_EQ(mall->GetShopById("Cafe"), cafe);
    EXPECT_EQ(mall->GetShopById("Hidden"), nullptr);
    EXPECT_EQ(mall->GetShopById("cafe"), nullptr);
    EXPECT_EQ(mall->GetIdleShopById("Idle1"), idle);
    EXPECT_EQ(mall->GetConstructionSiteById("Corridor"), corridor);
    EXPECT_EQ(mall->GetConstructionSiteById("Table1"), nullptr) << "a venue's site is not the mall's";

    // The answers expected from the three path lookups for one path. A null means that lookup must
    // find nothing.
    struct PathCase {
        const char* path;
        MallShop* shop;
        MallConstructionSite* site;
        Component* upgradable;
    };
    // The part before the slash picks the venue and the part after it the site. "Cafe/Nope"
    // therefore still yields the café as shop and upgradable, but no site, while "Corridor"
    // without a slash is looked up among the mall's own sites.
    const PathCase cases[] = {
        {"Cafe", cafe, nullptr, cafe},
        {"Cafe/Table1", cafe, cafeTable, cafe},
        {"Cafe/Nope", cafe, nullptr, cafe},
        {"Corridor", nullptr, corridor, nullptr},
        {"Idle1", nullptr, nullptr, idle},
        {"InfoDesk", nullptr, nullptr, gm},
        {"Nope/Table1", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(mall->GetShopByPath(c.path), c.shop) << c.path;
        EXPECT_EQ(mall->GetConstructionSiteByPath(c.path), c.site) << c.path;
        EXPECT_EQ(mall->GetUpgradableByPath(c.path), c.upgradable) << c.path;
    }
    // A venue or an idle box with that id answers before the game manager.
    idle->id = "InfoDesk";
    EXPECT_EQ(mall->GetUpgradableByPath("InfoDesk"), idle);
    // Now the venue and the idle box share the id and the venue wins, so the order is venue, idle
    // box, game manager. Both ids changed after set-up, so the lookup has to go by the current id.
    market->id = "InfoDesk";
    EXPECT_EQ(mall->GetUpgradableByPath("InfoDesk"), market);

    EXPECT_EQ(mall->GetSpawnPoint(1)->position(), (Vec3{1, 0, 0}));
    // Two points exist, so 0 and 1 are valid; an index past the end or below zero gives null.
    EXPECT_EQ(mall->GetSpawnPoint(2), nullptr);
    EXPECT_EQ(mall->GetSpawnPoint(-1), nullptr);
}

TEST_F(MallTest, VenueByPositionUsesItsBoxCollider) {
    Start();
    Build();
    cafe->transform().setPosition(Vec3{10, 0, 0});
    BoxCollider* box = cafe->gameObject().AddComponent<BoxCollider>();
    box->setSize(Vec3{4, 4, 4});
    // A frame passes so that the collider is in place at the café's new position before the
    // lookups. Centred on x = 10 and 4 wide, it spans x from 8 to 12 and y and z from -2 to 2:
    // (11, 1, -1) lies inside and x = 13 outside.
    Step();
    EXPECT_EQ(mall->GetShopByPosition(Vec3{11, 1, -1}), cafe);
    EXPECT_EQ(mall->GetShopByPosition(Vec3{13, 0, 0}), nullptr);
    EXPECT_EQ(mall->GetShopByPosition(Vec3{0, 0, 0}), nullptr) << "the market has no collider";
}

TEST_F(MallTest, ConfigLookupsById) {
    Start();
    Build();
    EXPECT_EQ(mall->GetShopConfigById("Market"), nullptr) << "no configuration set";
    auto config = std::make_shared<MallConfig>();
    auto marketConfig = std::make_shared<VenueConfigBase>();
    marketConfig->_id = "Market";
    auto idleConfig = std::make_shared<VenueConfigBase>();
    idleConfig->_id = "Idle1";
    // The null entry stands first, so the search has to step over it to reach the market's
    // configuration.
    config->_shopConfigs = {nullptr, marketConfig};
    config->_idleShopConfigs = {idleConfig};
    mall->_config = config;
    EXPECT_EQ(mall->GetShopConfigById("Market"), marketConfig.get());
    // Venues and idle boxes have separate lists, and an id from one is not found through the
    // other.
    EXPECT_EQ(mall->GetShopConfigById("Idle1"), nullptr);
    EXPECT_EQ(mall->GetIdleShopConfigById("Idle1"), idleConfig.get());
}

TEST_F(MallTest, VenuesActAsOne) {
    Start();
    Build();
    int done = 0;
    mall->RandomizeShops([&] { ++done; });
    // The callback runs once for each of the two active venues, and both calls have come before
    // RandomizeShops returns.
    EXPECT_EQ(done, 2);
    mall->FillAllShelves(true);
    mall->SetVIPDay();
    mall->ToggleCustomerRushParticles(true);
    for (TestShop* s : {market, cafe}) {
        EXPECT_EQ(s->filled, 1);
        EXPECT_TRUE(s->vipDay);
        EXPECT_TRUE(s->rushParticles);
    }
    EXPECT_EQ(hidden->filled, 0);
    gm->SaveMallState();  // the manager's current mall is floor 0's, not this one
    EXPECT_EQ(market->saves, 0);
    mall->SaveConstructionSites();
    mall->SaveIdleShopStates();
    mall->SaveShopStates();
    EXPECT_EQ(corridor->saves, 1);
    EXPECT_EQ(idle->saves, 1);
    EXPECT_EQ(cafe->saves, 1);
}

// With no venue to call back for, the mall makes the call itself, so a caller that waits for it
// still goes on.
TEST_F(FloorsTest, AMallWithoutVenuesCallsBackOnce) {
    Start();
    Mall* empty = world.CreateObject("Empty")->AddComponent<Mall>();
    Step();
    int done = 0;
    empty->RandomizeShops([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(empty->CustomerCount(), 0);
}

// ---- sites ---------------------------------------------------------------------------------------

TEST_F(MallTest, SitesShowOnceTheirPrerequisitesAreBuilt) {
    Start();
    Build();
    EXPECT_TRUE(corridor->shown);
    EXPECT_FALSE(escalator->shown) << "needs the corridor";
    EXPECT_FALSE(terrace->shown);

    // No building is handed over here, only the completion. The mall notes the id and checks its
    // waiting sites within this call, so no frame has to pass before the expectations.
    corridor->Build(nullptr, true);
    EXPECT_TRUE(mall->ConstructedSiteIds().contains("Corridor"));
    EXPECT_TRUE(escalator->shown);
    EXPECT_FALSE(terrace->shown) << "still needs the cafe's table";

    // The café's record gets Table1 before the event is raised by hand, so a check made during the
    // event already finds it built. The corridor is done by now, which leaves nothing else for the
    // terrace to wait for.
    cafe->builtSites.insert("Table1");
    cafe->ConstructionCompleted.Invoke(*cafe, *cafeTable, true);
    EXPECT_TRUE(terrace->shown);
}

TEST_F(MallTest, ASiteBuiltEarlierCountsFromTheStart) {
    Start();
    GameObject* root = world.CreateObject("Mall2");
    root->SetActive(false);
    Mall* m = root->AddComponent<Mall>();
    TestSite* later = AddSite(root, "Later", {"Early"});
    TestSite* early = AddSite(root, "Early", {});
    // Set before the root is activated, as a loaded save would have it. Later comes first among
    // the children, so a single pass would check it before Early had been noted as built.
    early->built = true;
    root->SetActive(true);
    Step();
    EXPECT_TRUE(m->ConstructedSiteIds().contains("Early"));
    EXPECT_TRUE(later->shown) << "the second pass sees the earlier site as built";
    EXPECT_EQ(early->toggles, 0) << "a built site is never toggled";
}

TEST_F(MallTest, DependenciesOffOrDebugModeShowEverySite) {
    Start({{"UseConstructionDependencies", "false"}});
    Build();
    EXPECT_TRUE(escalator->shown);
    EXPECT_TRUE(terrace->shown);
    // The setting is read at each check, so switching it on takes effect without a new set-up. The
    // terrace then fails on its unbuilt prerequisites until debug mode overrides them.
    remote->values["UseConstructionDependencies"] = "true";
    EXPECT_FALSE(mall->CheckPrerequisites(*terrace));
    gm->_debugMode = true;
    EXPECT_TRUE(mall->CheckPrerequisites(*terrace));
}

TEST_F(MallTest, AVenueNamedByAPrerequisiteMustExist) {
    Start();
    Build();
    terrace->prerequisites = {"Bakery/Oven"};
    // Clearing the log makes sure the line found below comes from this check and not from set-up.
    log.clear();
    EXPECT_FALSE(mall->CheckPrerequisites(*terrace));
    EXPECT_FALSE(LinesStartingWith("[FLOORS] Site Terrace needs Bakery/Oven").empty());
}

TEST_F(MallTest, AVenueBuiltInPlayCountsTowardTheQuests) {
    Start();
    Build();
    // The count is static, so the test compares against its value at this point rather than a
    // fixed number.
    const int before = GameManager::ShopsPurchased();
    GameObject* building = world.CreateObject("Bakery", &mall->transform());
    TestShop* bakery = building->AddComponent<TestShop>();
    bakery->id = "Bakery";
    // The finished building is passed in with its venue. The mall adds that venue to its lookups
    // and sets it up once, and the true flag marks it as built in play, which is what raises the
    // count.
    corridor->Build(building, true);
    EXPECT_EQ(mall->GetShopById("Bakery"), bakery);
    EXPECT_EQ(bakery->setups, 1);
    EXPECT_EQ(GameManager::ShopsPurchased(), before + 1);
    EXPECT_EQ(Quests::GetIntResult("shopCount", ""), before + 1);
    // Not in play (loading a save): no count.
    GameObject* second = world.CreateObject("Deli", &mall->transform());
    second->AddComponent<TestShop>()->id = "Deli";
    escalator->Build(second, false);
    EXPECT_EQ(GameManager::ShopsPurchased(), before + 1);
}

TEST_F(MallTest, MallsThatDoNotCountLeaveTheVenueCountAlone) {
    Start();
    Build(false);
    const int before = GameManager::ShopsPurchased();
    GameObject* building = world.CreateObject("Bakery", &mall->transform());
    building->AddComponent<TestShop>()->id = "Bakery";
    corridor->Build(building, true);
    // The flag switches off only the counting; the venue still joins the mall and can be looked
    // up.
    EXPECT_EQ(GameManager::ShopsPurchased(), before);
    EXPECT_NE(mall->GetShopById("Bakery"), nullptr);
}

TEST_F(MallTest, RevealedSitesGetACameraVisitOnlyAfterTheFirstSeconds) {
    Start();
    Build();
    escalator->zoomOnReveal = true;
    corridor->Build(nullptr, true);
    EXPECT_TRUE(escalator->shown);
    EXPECT_EQ(gm->queuedCameraVisits(), 0u) << "within the first 10 s of play";

    // Play time passes the 10 s mark, then the escalator is put back to unbuilt and hidden so that
    // it can be revealed a second time.
    Run(10.f);
    escalator->built = false;
    escalator->shown = false;
    terrace->zoomOnReveal = true;
    cafe->builtSites.insert("Table1");
    cafe->ConstructionCompleted.Invoke(*cafe, *cafeTable, true);
    EXPECT_TRUE(terrace->shown);
    // One event makes the mall check its sites again, so the escalator, whose corridor is already
    // built, is revealed along with the terrace: two visits.
    EXPECT_EQ(gm->queuedCameraVisits(), 2u) << "the escalator and the terrace";
}

}  // namespace
