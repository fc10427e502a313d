// Floor 0's restaurant with every table built: a player steering straight at a table's site, from where a
// player stands in the restaurant's round (the burger supply, the way in from the lobby), gets there
// without a detour: the ways between the tables leave it room to pass. And the tables the tutorial's
// forced first customer can take stand clear of the HUD's right column in the view from the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mall/sites/ContructionSite.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace restaurant_walkway {

constexpr float kPlayerRadius = 0.4f;  // the player's capsule in the game scene
constexpr float kPlayerSpeed = 4.f;    // its top speed
constexpr float kStep = 1.f / 60.f;
// Clear ground between two table bodies: the player's width and 0.4 m to spare, so a player steered at an
// angle slides past a corner instead of wedging between two tables.
constexpr float kWalkway = 2 * kPlayerRadius + 0.4f;

float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether a capsule standing at p overlaps a box on the floor plane.
bool Touches(const Bounds& b, Vec3 p) {
    const float dx = std::max({0.f, b.min().x - p.x, p.x - b.max().x});
    const float dz = std::max({0.f, b.min().z - p.z, p.z - b.max().z});
    return std::hypot(dx, dz) < kPlayerRadius;
}

class RestaurantWalkwayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        ASSERT_NE(world.scenes().LoadSceneNow("Floor0"), nullptr);
        GameObject* restaurant = world.Find("Restaurant");
        ASSERT_NE(restaurant, nullptr);
        for (ContructionSite* site : restaurant->GetComponentsInChildren<ContructionSite>(true)) {
            sites.push_back(site);
            if (GameObject* prefab = site->BuildingPrefab())
                tables.push_back(world.Instantiate(*prefab, site->transform().position(), site->transform().rotation()));
        }
        ASSERT_EQ(sites.size(), 6u);
        ASSERT_EQ(tables.size(), sites.size());
        world.Step(kStep);  // the colliders of what was just built take their places
    }
    void TearDown() override { Screen::RestoreDefaults(); }

    ContructionSite* Site(const std::string& id) const {
        for (ContructionSite* s : sites)
            if (s->Id() == id) return s;
        return nullptr;
    }
    static Bounds TriggerOf(const GameObject& g) {
        for (Collider* c : g.GetComponents<Collider>())
            if (c->isTrigger()) return c->bounds();
        return {};
    }
    static Bounds SiteArea(const ContructionSite& site) { return TriggerOf(site.gameObject()); }
    static Bounds BodyOf(const GameObject& g) {
        for (Collider* c : g.GetComponentsInChildren<Collider>())
            if (!c->isTrigger()) return c->bounds();
        return {};
    }

    // Steers a player from `from` straight at the site's middle each frame until it stands in the site;
    // the seconds that took, or a negative number when it had not arrived after twice the straight walk.
    float WalkInto(Vec3 from, const Bounds& area) {
        GameObject* player = world.CreateObject("Player");
        player->transform().setPosition(from);
        auto* capsule = player->AddComponent<CharacterController>();
        capsule->setRadius(kPlayerRadius);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        const Vec3 goal = area.center;
        const float straight = GroundDistance(from, goal) / kPlayerSpeed;
        float took = -1;
        for (float t = 0; t < 2 * straight + 1; t += kStep) {
            const Vec3 at = player->transform().position();
            if (Touches(area, at)) {
                took = t;
                break;
            }
            Vec3 d{goal.x - at.x, 0, goal.z - at.z};
            capsule->SimpleMove(d * (kPlayerSpeed / d.magnitude()));
            world.Step(kStep);
        }
        world.DestroyImmediate(player);
        return took;
    }

    World world;
    std::vector<ContructionSite*> sites;
    std::vector<GameObject*> tables;
};

TEST_F(RestaurantWalkwayTest, EveryTableIsWalkedToStraightFromTheSupplyAndTheWayIn) {
    struct Start {
        const char* name;
        Vec3 at;
    };
    const Start starts[] = {{"the burger supply", {-3, 0, 3}}, {"the way in from the lobby", {0, 0, 0}}};
    // What a player walks to: a table's site while it is for sale, the built table to serve it.
    std::vector<std::pair<std::string, Bounds>> goals;
    for (ContructionSite* site : sites)
        if (site->_requiredCash > 0) goals.emplace_back(site->Id() + "'s site", SiteArea(*site));
    for (GameObject* table : tables) goals.emplace_back("the table at " + std::to_string(table->transform().position().x), TriggerOf(*table));
    for (const Start& start : starts)
        for (const auto& [name, area] : goals) {
            SCOPED_TRACE(std::string(start.name) + " to " + name);
            const float took = WalkInto(start.at, area);
            ASSERT_GE(took, 0.f) << "stuck on the way";
            // Aimed at the middle, it enters the area before that: no longer than the straight walk to it.
            EXPECT_LE(took, GroundDistance(start.at, area.center) / kPlayerSpeed) << "a detour";
        }
}

TEST_F(RestaurantWalkwayTest, TheTablesStandAWalkwayApart) {
    for (size_t i = 0; i < tables.size(); ++i)
        for (size_t j = i + 1; j < tables.size(); ++j) {
            const Bounds a = BodyOf(*tables[i]), b = BodyOf(*tables[j]);
            const float dx = std::max({0.f, a.min().x - b.max().x, b.min().x - a.max().x});
            const float dz = std::max({0.f, a.min().z - b.max().z, b.min().z - a.max().z});
            EXPECT_GE(std::hypot(dx, dz), kWalkway) << sites[i]->Id() << " and " << sites[j]->Id();
        }
}

// The tutorial's first step seats a customer at a free table (any table built from the start), shows the
// customer, then frames the player standing at the start again: the customer and its order bubble are
// then seen left of the HUD's right column (the store and floors buttons, 150 px wide 100 px in from the
// right edge at the canvas's 1080 px reference width) in the 720 x 1280 window.
TEST_F(RestaurantWalkwayTest, TheFirstCustomersTablesAreSeenLeftOfTheHudsRightColumn) {
    constexpr int kWidth = 720, kHeight = 1280;
    constexpr float kColumnLeft = kWidth * (1080.f - 100 - 75) / 1080;
    constexpr float kBubbleHeight = 2.3f, kBubbleHalfWidth = 30;  // above the customer; its circle in pixels
    Screen::SetResolution(kWidth, kHeight, false);
    GameObject* start = world.Find("SpawnPoint1");
    ASSERT_NE(start, nullptr);
    // The follow camera: 50 degrees down, 18 m back from the player, with the virtual camera's lens (a 60
    // degree view; the main camera's own 40 is replaced by it).
    GameObject* camObject = world.CreateObject("Main Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = LensSettings{}.fieldOfView;
    camObject->transform().setRotation(Quat::Euler(50, 0, 0));
    camObject->transform().setPosition(start->transform().position() - camObject->transform().forward() * 18);
    int free = 0;
    for (size_t i = 0; i < sites.size(); ++i) {
        if (sites[i]->_requiredCash > 0) continue;
        ++free;
        const Transform* seat = tables[i]->transform().Find("Seat");
        ASSERT_NE(seat, nullptr);
        const Vec3 customer = cam->WorldToScreenPoint(seat->position());
        const Vec3 bubble = cam->WorldToScreenPoint(seat->position() + Vec3{0, kBubbleHeight, 0});
        EXPECT_GT(customer.x, 0) << sites[i]->Id() << "'s customer is left of the view";
        EXPECT_LT(customer.x, kColumnLeft) << sites[i]->Id() << "'s customer";
        EXPECT_LT(bubble.x + kBubbleHalfWidth, kColumnLeft) << sites[i]->Id() << "'s order bubble";
    }
    EXPECT_GT(free, 0);
}

}  // namespace restaurant_walkway
