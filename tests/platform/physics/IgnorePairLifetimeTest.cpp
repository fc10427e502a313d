// A pair set to pass through each other (Physics::IgnoreCollision) is held by both colliders. Whichever
// goes first, in whatever state it is (switched off before it ever joined the physics world, switched off
// later, in the world, or on an object that never woke), the other is left holding nothing of it; under
// the sanitizers a stale entry shows as a use after free when the survivor goes.
#include "PhysicsFixture.h"

#include <functional>
#include <utility>

namespace engine::test {
namespace {

class IgnorePairLifetimeTest : public PhysicsFixture {
protected:
    CharacterController* Capsule() {
        auto* cc = Object("Player", {0, 0, 0})->AddComponent<CharacterController>();
        cc->setRadius(0.4f);
        cc->setHeight(1.8f);
        return cc;
    }
};

// How the zone stands when the pair is made.
struct ZoneState {
    const char* name;
    std::function<BoxCollider*(GameObject&)> make;
};

const ZoneState kZoneStates[] = {
    {"authored off (never in the physics world)",
     [](GameObject& g) {
         g.SetActive(false);
         auto* box = g.AddComponent<BoxCollider>();
         box->setEnabled(false);
         g.SetActive(true);  // wakes, stays off
         return box;
     }},
    {"switched off after joining", [](GameObject& g) {
         auto* box = g.AddComponent<BoxCollider>();
         box->setEnabled(false);
         return box;
     }},
    {"in the world", [](GameObject& g) { return g.AddComponent<BoxCollider>(); }},
    {"on an object that never woke",
     [](GameObject& g) {
         g.SetActive(false);
         return g.AddComponent<BoxCollider>();
     }},
};

enum class Goes { ZoneObject, ZoneComponent, CapsuleObject };

TEST_F(IgnorePairLifetimeTest, WhicheverSideGoesFirstTheOtherKeepsNothingOfThePair) {
    for (const ZoneState& state : kZoneStates) {
        for (auto [goes, first] : {std::pair{Goes::ZoneObject, "the zone's object"}, std::pair{Goes::ZoneComponent, "the zone alone"},
                                   std::pair{Goes::CapsuleObject, "the capsule's object"}}) {
            SCOPED_TRACE(std::string(state.name) + ", first goes " + first);
            CharacterController* capsule = Capsule();
            GameObject* zoneObject = Object("Zone", {0, 0, 0});
            BoxCollider* zone = state.make(*zoneObject);
            Physics::IgnoreCollision(*zone, *capsule);
            ASSERT_TRUE(Physics::GetIgnoreCollision(*capsule, *zone));
            Steps(1);

            Collider* survivor = goes == Goes::CapsuleObject ? static_cast<Collider*>(zone) : capsule;
            if (goes == Goes::ZoneObject) Destroy(zoneObject);
            if (goes == Goes::ZoneComponent) Destroy(zone);
            if (goes == Goes::CapsuleObject) Destroy(&capsule->gameObject());
            Steps(1);
            EXPECT_EQ(survivor->ignoredCount(), 0u);

            Destroy(&survivor->gameObject());
            if (goes == Goes::ZoneComponent) Destroy(zoneObject);  // left without its collider
            Steps(1);
        }
    }
}

// Tearing the world down with pairs in place, one side never attached: nothing is touched after it went.
TEST_F(IgnorePairLifetimeTest, AWorldTornDownWithPairsInPlace) {
    {
        World inner;
        CharacterController* capsule = Capsule();
        GameObject* floorZone = Object("Zone", {0, 0, 0});
        BoxCollider* off = kZoneStates[0].make(*floorZone);
        BoxCollider* on = floorZone->AddComponent<BoxCollider>();
        Physics::IgnoreCollision(*off, *capsule);
        Physics::IgnoreCollision(*on, *capsule);
        inner.Step(kDt);
        Destroy(off);  // gone a frame before the rest
        inner.Step(kDt);
        EXPECT_EQ(capsule->ignoredCount(), 1u);
    }
    SUCCEED();
}

}  // namespace
}  // namespace engine::test
