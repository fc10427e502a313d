// A zone that holds off the player's capsule until a fresh entry (a site's advertisement area under the
// tutorial, a site shown under the player, a pickup dropped on it) ends the hold however it goes: switched
// off, destroyed with or without its object, or left behind by the capsule going first. A hold that
// outlived its watch would keep the player out of a live zone for good, or leave the capsule holding a
// freed collider that it touches when it goes (the crash at quit).
#include <functional>

#include "items/Collectible.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/Physics.h"
#include "tests/mall/upgrades/CapsuleFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class EntryHoldLifetimeTest : public CapsuleTest {
protected:
    void SetUp() override {
        Begin({{"ShowTutorial", "true"}});
        PlaceAt(kOnSite);
    }

    // The holder component and the zone it holds the capsule off.
    struct Hold {
        Component* holder = nullptr;
        Collider* zone = nullptr;
    };

    // A site's advertisement area as the site template has it: its collider authored off, so it never
    // joined the physics world; under the tutorial it holds the player off from its first frame.
    Hold AdArea() {
        GameObject* g = world.CreateObject("AdArea");
        g->transform().setPosition(kOnSite);
        g->SetActive(false);
        auto* box = g->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({2, 2, 2});
        box->setEnabled(false);
        UpgradeArea* area = g->AddComponent<UpgradeArea>();
        g->SetActive(true);
        return {area, box};
    }
    Hold SiteUnderPlayer() {
        ContructionSite* site = Site();
        return {site, site->GetComponent<BoxCollider>()};
    }
    Hold DroppedPickup() {
        GameObject* g = world.CreateObject("Pickup");
        g->transform().setPosition(kOnSite);
        auto* ball = g->AddComponent<SphereCollider>();
        ball->setIsTrigger(true);
        auto* pickup = g->AddComponent<Collectible>();
        pickup->WaitForFreshEntry();
        return {pickup, ball};
    }

    struct Holder {
        const char* name;
        Hold (EntryHoldLifetimeTest::*make)();
    };
    static constexpr Holder kHolders[] = {
        {"advertisement area", &EntryHoldLifetimeTest::AdArea},
        {"site under the player", &EntryHoldLifetimeTest::SiteUnderPlayer},
        {"dropped pickup", &EntryHoldLifetimeTest::DroppedPickup},
    };

    void NewCapsule() {
        capsule = player->AddComponent<CharacterController>();
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
    }
};

enum class End { ObjectOff, ComponentOff, ObjectDestroyed, ComponentDestroyed, CapsuleDestroyed };

TEST_F(EntryHoldLifetimeTest, AHoldEndsWithItsHolderOrWithTheCapsule) {
    const struct {
        End end;
        const char* name;
    } ends[] = {{End::ObjectOff, "object switched off"},
                {End::ComponentOff, "holder switched off"},
                {End::ObjectDestroyed, "object destroyed"},
                {End::ComponentDestroyed, "holder destroyed, zone stays"},
                {End::CapsuleDestroyed, "capsule destroyed"}};
    for (const Holder& h : kHolders) {
        for (const auto& e : ends) {
            SCOPED_TRACE(std::string(h.name) + ": " + e.name);
            const Hold hold = (this->*h.make)();
            Run(0.2f);
            ASSERT_TRUE(Physics::GetIgnoreCollision(*hold.zone, *capsule)) << "not holding the player off";
            Ref<GameObject> object(&hold.holder->gameObject());
            Ref<Collider> zone(hold.zone);

            switch (e.end) {
                case End::ObjectOff: object->SetActive(false); break;
                case End::ComponentOff: hold.holder->setEnabled(false); break;
                case End::ObjectDestroyed: Destroy(object.get()); break;
                case End::ComponentDestroyed: Destroy(hold.holder); break;
                case End::CapsuleDestroyed: Destroy(capsule); break;
            }
            Run(0.1f);

            if (e.end == End::CapsuleDestroyed) {
                ASSERT_TRUE(zone);
                EXPECT_EQ(zone->ignoredCount(), 0u);
                NewCapsule();
            } else if (zone) {
                EXPECT_FALSE(Physics::GetIgnoreCollision(*zone, *capsule)) << "the player is kept out of a live zone";
            }
            EXPECT_EQ(capsule->ignoredCount(), 0u);
            if (object) Destroy(object.get());
            Run(0.1f);
            EXPECT_EQ(capsule->ignoredCount(), 0u);
        }
    }
}

// The game torn down while every kind of hold still runs: nothing is touched after it went.
TEST_F(EntryHoldLifetimeTest, TearingDownTheGameMidHold) {
    for (const Holder& h : kHolders) (this->*h.make)();
    Run(0.2f);
    EXPECT_EQ(capsule->ignoredCount(), 3u);
}

}  // namespace
