// The shipped floors laid out for play, with every site built: nothing stands within 3 m of the ground's
// edge, no arcade machine's trigger stands in or against a venue's area, no supply zone touches a refill
// zone (a player standing in both would hand the goods back and forth), every site shows a price, nothing
// that acts on standing lies within 2 m of a spawn point, every solid prop stops the player, the zones a
// player must find lie marked where the follow camera shows them, and every arcade machine shows its title.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/floors/GroundEdges.h"
#include "core/floors/Mall.h"
#include "items/DropZone.h"
#include "items/SupplyZone.h"
#include "mall/idle/IdleShop.h"
#include "mall/sites/ContructionSite.h"
#include "mall/upgrades/UpgradeArea.h"
#include "mall/venues/Shop.h"
#include "minigames/framework/MinigamesInteractor.h"
#include "minigames/wheel/LuckWheel.h"
#include "platform/graphics/Shape.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTrigger.h"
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
constexpr float kSpawnClearance = 2.f;    // between a spawn point and anything that acts on standing
// A drawn solid a player can walk into: standing on the floor (its bottom at most this far above it),
// at least this tall and at least this wide on both sides of its footprint.
constexpr float kSolidMaxLift = 0.3f;
constexpr float kSolidMinHeight = 0.5f;
constexpr float kSolidMinWidth = 0.3f;

// The world-space box a shape draws.
Bounds DrawnBounds(const Shape& shape) {
    const Transform& t = shape.transform();
    Vec3 mn{1e9f, 1e9f, 1e9f}, mx{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = shape.center + Vec3{(i & 1 ? 0.5f : -0.5f) * shape.size.x, (i & 2 ? 0.5f : -0.5f) * shape.size.y,
                                                (i & 4 ? 0.5f : -0.5f) * shape.size.z};
        const Vec3 w = t.TransformPoint(corner);
        mn = Vec3{std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
        mx = Vec3{std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

// The share of a's ground footprint that b covers.
float FootprintCovered(const Bounds& a, const Bounds& b) {
    const float dx = std::min(a.max().x, b.max().x) - std::max(a.min().x, b.min().x);
    const float dz = std::min(a.max().z, b.max().z) - std::max(a.min().z, b.min().z);
    if (dx <= 0 || dz <= 0) return 0;
    return dx * dz / ((a.max().x - a.min().x) * (a.max().z - a.min().z));
}

// The ground-plane distance from a point to a box (0 inside it).
float GapToPoint(const Bounds& b, Vec3 p) {
    const float dx = std::max({0.f, b.min().x - p.x, p.x - b.max().x});
    const float dz = std::max({0.f, b.min().z - p.z, p.z - b.max().z});
    return std::hypot(dx, dz);
}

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

// Entering a floor puts the player on a spawn point: nothing that pays, opens or starts when the player
// stands in it (a site, an upgrade or collect zone, a machine's pad, the store's pad) lies within 2 m of one.
TEST_P(FloorLayoutTest, NothingThatActsOnStandingLiesNearASpawnPoint) {
    std::vector<Collider*> acting;
    for (auto list : {CollidersOf<ContructionSite>(), CollidersOf<UpgradeArea>(), CollidersOf<MinigamesInteractor>(),
                      CollidersOf<LayerTrigger>()})
        for (Collider* c : list)
            if (c->isTrigger()) acting.push_back(c);
    ASSERT_FALSE(acting.empty());
    ASSERT_GT(mall->SpawnPointCount(), 0);
    for (int i = 0; i < mall->SpawnPointCount(); ++i) {
        const Transform* point = mall->GetSpawnPoint(i);
        ASSERT_NE(point, nullptr) << "spawn point " << i;
        for (Collider* zone : acting)
            EXPECT_GE(GapToPoint(zone->bounds(), point->position()), kSpawnClearance)
                << NameOf(*zone) << " near spawn point " << i;
    }
}

// The player's capsule stops at everything solid it can walk into: every drawn solid standing on the floor,
// half a metre tall or more and 0.3 m wide or more, sits inside a collider that is not a trigger.
TEST_P(FloorLayoutTest, EverySolidPropOnTheFloorHasACollider) {
    GroundEdges* edges = mall->gameObject().GetComponentInChildren<GroundEdges>();
    ASSERT_NE(edges, nullptr);
    GroundEdges::Extent ground;
    ASSERT_TRUE(edges->GroundExtent(ground));
    std::vector<Collider*> solids;
    for (GameObject* root : roots)
        for (Collider* c : root->GetComponentsInChildren<Collider>(true))
            if (!c->isTrigger() && c->bounds().max().y >= ground.top + kSolidMaxLift) solids.push_back(c);
    int checked = 0;
    for (GameObject* root : roots)
        for (Shape* shape : root->GetComponentsInChildren<Shape>(true)) {
            if (shape->kind == ShapeKind::Plane || shape->kind == ShapeKind::Quad) continue;
            const Bounds drawn = DrawnBounds(*shape);
            if (drawn.min().y > ground.top + kSolidMaxLift || drawn.max().y < ground.top + kSolidMinHeight) continue;
            if (drawn.size().x < kSolidMinWidth || drawn.size().z < kSolidMinWidth) continue;
            ++checked;
            float best = 0;
            for (Collider* c : solids) best = std::max(best, FootprintCovered(drawn, c->bounds()));
            EXPECT_GE(best, 0.5f) << NameOf(*shape) << " is walked through";
        }
    EXPECT_GT(checked, 0);
}

// The follow camera looks along +z, so "in front of" a thing as the player sees it is its -z side. A zone
// that lies wholly on that side, marked by a ground sheet covering it, is seen and never hidden under the
// thing it belongs to.
TEST_P(FloorLayoutTest, ZonesAPlayerMustFindLieMarkedOnTheCamerasSide) {
    struct Zone {
        std::string name;
        Bounds zone;
        float frontOf;  // the least z of what the zone belongs to
    };
    std::vector<Zone> zones;
    for (IdleShop* box : All<IdleShop>()) {
        ASSERT_NE(box->_interactionZone.get(), nullptr) << NameOf(*box);
        const Collider* solid = nullptr;
        for (Collider* c : box->gameObject().GetComponents<Collider>())
            if (!c->isTrigger()) solid = c;
        ASSERT_NE(solid, nullptr) << NameOf(*box);
        zones.push_back({NameOf(*box), box->_interactionZone->gameObject().GetComponent<Collider>()->bounds(), solid->bounds().min().z});
    }
    for (LuckWheel* wheel : All<LuckWheel>()) {
        ASSERT_NE(wheel->entryZone.get(), nullptr);
        ASSERT_NE(wheel->wheelVisual.get(), nullptr);
        float front = 1e9f;
        for (Shape* s : wheel->wheelVisual->GetComponentsInChildren<Shape>(true)) front = std::min(front, DrawnBounds(*s).min().z);
        zones.push_back({NameOf(*wheel), wheel->entryZone->gameObject().GetComponent<Collider>()->bounds(), front});
    }
    if (std::string(GetParam()) == "Floor0") {
        EXPECT_GE(zones.size(), 3u) << "the lobby and corner boxes and the wheel";
    }
    std::vector<Bounds> marks;
    for (GameObject* root : roots)
        for (Shape* s : root->GetComponentsInChildren<Shape>(true))
            if (s->kind == ShapeKind::Plane) marks.push_back(DrawnBounds(*s));
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.name);
        EXPECT_LE(z.zone.max().z, z.frontOf + 0.01f) << "the zone reaches behind what it belongs to";
        float covered = 0;
        for (const Bounds& m : marks)
            if (std::fabs(m.center.y - z.zone.min().y) < 0.05f) covered = std::max(covered, FootprintCovered(z.zone, m));
        EXPECT_GE(covered, 0.95f) << "no ground marking covers the zone";
    }
}

// A machine shows the title its game's panels show, on a world label over it.
TEST_P(FloorLayoutTest, EveryArcadeMachineShowsItsGamesTitle) {
    for (MinigamesInteractor* machine : All<MinigamesInteractor>()) {
        SCOPED_TRACE(NameOf(*machine));
        const Transform* body = machine->transform().parent();
        ASSERT_NE(body, nullptr);
        bool shown = false;
        for (Text* t : body->gameObject().GetComponentsInChildren<Text>(true)) {
            const Canvas* canvas = t->gameObject().GetComponentInParent<Canvas>();
            if (canvas && canvas->renderMode == RenderMode::WorldSpace && t->text == machine->gamePrettyName) shown = true;
        }
        EXPECT_TRUE(shown) << "no label reads \"" << machine->gamePrettyName << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorLayoutTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// The player walking straight at an arcade cabinet on floor 0 stops against it, its capsule outside the
// cabinet's drawn box.
TEST(FloorSolidsTest, APlayerWalkingIntoACabinetStopsOutsideIt) {
    testsupport::UseProjectLayers();
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    World world;
    ASSERT_NE(world.scenes().LoadSceneNow("Floor0"), nullptr);
    GameObject* arcade = world.Find("Arcade");
    ASSERT_NE(arcade, nullptr);
    Transform* found = arcade->transform().Find("Machine_Moto/Cabinet");
    ASSERT_NE(found, nullptr);
    GameObject* cabinet = &found->gameObject();
    const Bounds drawn = DrawnBounds(*cabinet->GetComponent<Shape>());
    GameObject* player = world.CreateObject("Player");
    player->transform().setPosition({drawn.max().x + 3.f, 0, drawn.center.z});
    auto* capsule = player->AddComponent<CharacterController>();
    capsule->setRadius(kPlayerRadius);
    capsule->setHeight(1.8f);
    capsule->setCenter({0, 0.9f, 0});
    for (int frame = 0; frame < 180; ++frame) {  // 3 s at 4 m/s: far past the cabinet if nothing stops it
        capsule->SimpleMove({-4.f, 0, 0});
        world.Step(1.f / 60.f);
    }
    EXPECT_GE(player->transform().position().x, drawn.max().x + kPlayerRadius - 0.05f);
    EXPECT_LT(player->transform().position().x, drawn.max().x + kPlayerRadius + 0.2f) << "it walked up to the cabinet";
}
