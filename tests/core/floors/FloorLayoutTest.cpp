// The shipped floors laid out for play, with every site built: nothing stands within 3 m of the ground's
// edge, no arcade machine's trigger stands in or against a venue's area, no supply zone touches a refill
// zone (a player standing in both would hand the goods back and forth), and every site shows a price.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/floors/GroundEdges.h"
#include "core/floors/Mall.h"
#include "items/DropZone.h"
#include "items/SupplyZone.h"
#include "mall/sites/ContructionSite.h"
#include "mall/venues/Shop.h"
#include "minigames/framework/MinigamesInteractor.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

constexpr float kEdgeClearance = 3.f;
constexpr float kMachineClearance = 1.f;  // a clear walk between a machine and a venue
constexpr float kZoneClearance = 1.f;     // wider than the player's capsule (0.8 m)
constexpr float kPlayerRadius = 0.4f;     // the player's capsule in the game scene

// The horizontal gap between two boxes; 0 when they overlap on the floor plane.
float Gap(const Bounds& a, const Bounds& b) {
    const float dx = std::max({0.f, a.min().x - b.max().x, b.min().x - a.max().x});
    const float dz = std::max({0.f, a.min().z - b.max().z, b.min().z - a.max().z});
    return std::hypot(dx, dz);
}

std::string NameOf(const Component& c) {
    std::string path = c.gameObject().name();
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

class FloorLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        ASSERT_NE(world.scenes().LoadSceneNow(GetParam()), nullptr);
        for (GameObject* root : world.scenes().GetSceneByName(GetParam())->GetRootGameObjects()) {
            roots.push_back(root);
            if (!mall) mall = root->GetComponentInChildren<Mall>();
        }
        ASSERT_NE(mall, nullptr);
        BuildEverySite();
    }

    // Puts every site's building where the site would, the buildings' own sites too (a venue's shelves).
    void BuildEverySite() {
        std::set<const ContructionSite*> done;
        for (bool more = true; more;) {
            more = false;
            for (ContructionSite* site : All<ContructionSite>()) {
                if (!done.insert(site).second) continue;
                sites.push_back(site);
                GameObject* prefab = site->BuildingPrefab();
                if (!prefab) continue;
                roots.push_back(world.Instantiate(*prefab, site->transform().position(), site->transform().rotation()));
                more = true;
            }
        }
    }

    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (GameObject* root : roots)
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
    // The colliders of the objects that carry a T, and of their children.
    template <class T>
    std::vector<Collider*> CollidersOf() const {
        std::vector<Collider*> out;
        for (T* c : All<T>())
            for (Collider* col : c->gameObject().template GetComponentsInChildren<Collider>(true)) out.push_back(col);
        return out;
    }

    World world;
    Mall* mall = nullptr;
    std::vector<GameObject*> roots;
    std::vector<ContructionSite*> sites;
};

TEST_P(FloorLayoutTest, NothingStandsWithinThreeMetresOfTheGroundsEdge) {
    GroundEdges* edges = mall->gameObject().GetComponentInChildren<GroundEdges>();
    ASSERT_NE(edges, nullptr);
    GroundEdges::Extent e;
    ASSERT_TRUE(edges->GroundExtent(e));
    int checked = 0;
    for (GameObject* root : roots)
        for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
            if (c->gameObject().GetComponentInParent<GroundEdges>()) continue;  // the ground and its walls
            const Bounds b = c->bounds();
            ++checked;
            EXPECT_GE(b.min().x, e.minX + kEdgeClearance) << NameOf(*c);
            EXPECT_LE(b.max().x, e.maxX - kEdgeClearance) << NameOf(*c);
            EXPECT_GE(b.min().z, e.minZ + kEdgeClearance) << NameOf(*c);
            EXPECT_LE(b.max().z, e.maxZ - kEdgeClearance) << NameOf(*c);
        }
    EXPECT_GT(checked, 0);
}

TEST_P(FloorLayoutTest, NoMachineTriggerStandsInOrAgainstAVenuesArea) {
    for (Collider* machine : CollidersOf<MinigamesInteractor>())
        for (Shop* venue : All<Shop>())
            for (Collider* area : venue->gameObject().GetComponents<Collider>())
                if (area->isTrigger()) {
                    EXPECT_GE(Gap(machine->bounds(), area->bounds()), kMachineClearance)
                        << NameOf(*machine) << " against " << NameOf(*venue);
                }
}

TEST_P(FloorLayoutTest, NoSupplyZoneTouchesARefillZone) {
    for (Collider* supply : CollidersOf<SupplyZone>())
        for (Collider* refill : CollidersOf<DropZone>())
            if (supply->isTrigger() && refill->isTrigger()) {
                EXPECT_GE(Gap(supply->bounds(), refill->bounds()), kZoneClearance)
                    << NameOf(*supply) << " against " << NameOf(*refill);
            }
}

TEST_P(FloorLayoutTest, EverySiteShowsItsPriceAndARadialFill) {
    ASSERT_FALSE(sites.empty());
    for (ContructionSite* site : sites) {
        SCOPED_TRACE(site->Id());
        EXPECT_NE(site->_indicatorCanvas.get(), nullptr);
        ASSERT_NE(site->inventoryAmountText.get(), nullptr);
        ASSERT_NE(site->_progress.get(), nullptr);
        EXPECT_EQ(site->_progress->fillMethod, Image::FillMethod::Radial360);
        // A corridor that opens a venue finishes as a section, with its confetti and sound.
        if (GameObject* building = site->BuildingPrefab(); building && building->GetComponent<Shop>()) {
            EXPECT_EQ(site->_constructionType, ConstructionTypeEnum::Section);
        }
    }
}

// After a visit the player is put at its machine's return point: it must stand on the ground, in the
// open, and with its whole capsule outside every machine's trigger, or it would be back in a game at once.
TEST_P(FloorLayoutTest, EveryMachineReturnsThePlayerBesideItOnTheGroundAndOutsideEveryTrigger) {
    GroundEdges* edges = mall->gameObject().GetComponentInChildren<GroundEdges>();
    ASSERT_NE(edges, nullptr);
    GroundEdges::Extent ground;
    ASSERT_TRUE(edges->GroundExtent(ground));
    const std::vector<Collider*> triggers = CollidersOf<MinigamesInteractor>();
    for (MinigamesInteractor* machine : All<MinigamesInteractor>()) {
        SCOPED_TRACE(NameOf(*machine));
        ASSERT_NE(machine->returnPoint.get(), nullptr);
        const Vec3 at = machine->returnPoint->position();
        const Bounds body(at + Vec3{0, 0.9f, 0}, Vec3{2 * kPlayerRadius, 1.8f, 2 * kPlayerRadius});
        EXPECT_NEAR(at.y, ground.top, 0.01f) << "not on the ground's top";
        EXPECT_TRUE(at.x > ground.minX && at.x < ground.maxX && at.z > ground.minZ && at.z < ground.maxZ);
        for (Collider* trigger : triggers) EXPECT_GT(Gap(body, trigger->bounds()), 0.f) << "in " << NameOf(*trigger);
        for (GameObject* root : roots)
            for (Collider* c : root->GetComponentsInChildren<Collider>(true))
                if (!c->isTrigger() && !c->gameObject().GetComponentInParent<GroundEdges>()) {
                    EXPECT_GT(Gap(body, c->bounds()), 0.f) << "inside " << NameOf(*c);
                }
        // Beside its own machine: nearer to its trigger than to any other.
        const Bounds own = machine->gameObject().GetComponent<Collider>()->bounds();
        for (Collider* trigger : triggers)
            if (trigger->gameObject().GetComponent<MinigamesInteractor>() != machine) {
                EXPECT_LT(Gap(body, own), Gap(body, trigger->bounds())) << NameOf(*trigger);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorLayoutTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
