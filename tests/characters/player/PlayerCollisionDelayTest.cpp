#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "characters/player/PlayerCollisionDelay.h"
#include "platform/physics/Physics.h"

using namespace engine;
using namespace playertest;

namespace {
class PlayerCollisionDelayTest : public PlayerFixture {
protected:
    // A 1 x 1 x 1 crate appearing at `at`; its delay starts as it is created.
    std::pair<GameObject*, BoxCollider*> MakeCrate(Vec3 at) {
        GameObject* g = world.CreateObject("Crate");
        g->SetActive(false);
        g->transform().setPosition(at + Vec3{0, 0.5f, 0});
        BoxCollider* box = g->AddComponent<BoxCollider>();
        box->setSize({1, 1, 1});
        g->AddComponent<PlayerCollisionDelay>()->_collider.reset(box);
        g->SetActive(true);
        return {g, box};
    }
};
}  // namespace

TEST_F(PlayerCollisionDelayTest, ACrateOnThePlayerDoesNotPushItUntilItWalksClear) {
    Player p = MakePlayer();
    Steps(2);
    auto [crate, box] = MakeCrate({0, 0, 0});
    auto* delay = crate->GetComponent<PlayerCollisionDelay>();
    EXPECT_TRUE(Physics::GetIgnoreCollision(*box, *p.capsule));
    EXPECT_NEAR(delay->clearance(), std::sqrt(0.5f) + 0.4f, 1e-4f);
    Steps(10);
    EXPECT_LT(Flat(p.root->transform().position(), {}), 1e-4f) << "standing inside, not shoved";
    EXPECT_TRUE(delay->watching());
    // Walk out along +x; collisions come back once the surface is farther than the clearance.
    InputFeed::Joystick({1, 0});
    bool restoredEarly = false;
    for (int i = 0; i < 120 && delay->watching(); ++i) {
        Step(kDt);
        const float fromSurface = p.root->transform().position().x - 0.5f;
        if (!Physics::GetIgnoreCollision(*box, *p.capsule) && fromSurface <= delay->clearance()) restoredEarly = true;
    }
    EXPECT_FALSE(restoredEarly);
    EXPECT_FALSE(delay->watching());
    EXPECT_FALSE(Physics::GetIgnoreCollision(*box, *p.capsule));
    // Walking back now meets the crate.
    InputFeed::Joystick({-1, 0});
    Steps(120);
    EXPECT_GT(p.root->transform().position().x, 0.5f + 0.39f);
}

TEST_F(PlayerCollisionDelayTest, EitherSideGoingAwayEndsTheWatch) {
    struct Case {
        const char* name;
        bool destroyCrate;
    };
    for (const Case c : {Case{"crate destroyed", true}, Case{"player destroyed", false}}) {
        Player p = MakePlayer();
        Steps(2);
        auto [crate, box] = MakeCrate({0, 0, 0});
        auto* delay = crate->GetComponent<PlayerCollisionDelay>();
        Steps(3);
        world.Destroy(c.destroyCrate ? crate : p.root);
        Steps(3);
        if (!c.destroyCrate) {
            EXPECT_FALSE(delay->watching()) << c.name;
            world.Destroy(crate);
        } else {
            world.Destroy(p.root);
        }
        Steps(1);
    }
}

// The watch stops when the crate goes inactive or its delay goes while the crate stays: the pair it
// held ends there too, or the player would pass through the crate for the rest of the session.
TEST_F(PlayerCollisionDelayTest, AWatchCutShortLetsThePlayerTouchTheCrateAgain) {
    struct Case {
        const char* name;
        bool deactivate;  // else the delay alone is destroyed
    };
    for (const Case c : {Case{"crate inactive mid-hold", true}, Case{"delay destroyed mid-hold", false}}) {
        SCOPED_TRACE(c.name);
        Player p = MakePlayer();
        Steps(2);
        auto [crate, box] = MakeCrate({0, 0, 0});
        auto* delay = crate->GetComponent<PlayerCollisionDelay>();
        Steps(3);
        ASSERT_TRUE(delay->watching());
        ASSERT_TRUE(Physics::GetIgnoreCollision(*box, *p.capsule));
        if (c.deactivate) {
            crate->SetActive(false);
            EXPECT_FALSE(delay->watching());
            Steps(2);
            crate->SetActive(true);
        } else {
            world.Destroy(delay);
        }
        Steps(2);
        EXPECT_FALSE(Physics::GetIgnoreCollision(*box, *p.capsule));
        world.Destroy(crate);
        world.Destroy(p.root);
        Steps(1);
    }
}

// The player going first mid-hold ends the watch; a crate still held when the world goes (a quit) is safe.
TEST_F(PlayerCollisionDelayTest, APlayerGoneMidHoldOrAQuitMidHoldIsSafe) {
    Player gone = MakePlayer();
    Steps(2);
    auto [first, firstBox] = MakeCrate({0, 0, 0});
    auto* delay = first->GetComponent<PlayerCollisionDelay>();
    Steps(3);
    ASSERT_TRUE(delay->watching());
    world.Destroy(gone.root);
    Steps(2);
    EXPECT_FALSE(delay->watching()) << "the watch ends with the player";
    world.Destroy(first);
    Steps(1);

    Player p = MakePlayer();
    Steps(2);
    auto [held, heldBox] = MakeCrate({0, 0, 0});
    Steps(3);
    ASSERT_TRUE(held->GetComponent<PlayerCollisionDelay>()->watching());
    ASSERT_TRUE(Physics::GetIgnoreCollision(*heldBox, *p.capsule));
}

TEST_F(PlayerCollisionDelayTest, WithoutAPlayerNothingIsIgnored) {
    auto [crate, box] = MakeCrate({0, 0, 0});
    EXPECT_FALSE(crate->GetComponent<PlayerCollisionDelay>()->watching());
}
