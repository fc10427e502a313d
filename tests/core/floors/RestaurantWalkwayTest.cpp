// Floor 0's restaurant with every table built: a player steering straight at a table's site, from where a
// player stands in the restaurant's round (the burger supply, the way in from the lobby), gets there
// without a detour: the ways between the tables leave it room to pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mall/sites/ContructionSite.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace restaurant_walkway {

constexpr float kPlayerRadius = 0.4f;  // the player's capsule in the game scene
constexpr float kPlayerSpeed = 4.f;    // its top speed
constexpr float kStep = 1.f / 60.f;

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
        world.Step(kStep);  // the colliders of what was just built take their places
    }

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

}  // namespace restaurant_walkway
