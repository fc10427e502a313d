// The movement base (freezing, animator feed) and the NPCs' walking on the navigation mesh.
#include <gtest/gtest.h>

#include "NpcTestSupport.h"

using namespace engine;
using namespace npctest;

namespace {

// ---- freezing with blocker keys ----

struct ToggleCall {
    // One call to Toggle; a case plays its calls in list order.
    bool on;
    // Index into the test's keys array, which has four entries, so values must stay within 0 to 3.
    int key;
    bool force;
};
struct ToggleCase {
    const char* name;
    std::vector<ToggleCall> calls;
    // State expected after the last call of the case; the steps between calls are not checked.
    bool activated;
    std::set<int> blockers;
};

// Pins down that activation and the blocker set are separate results. An on call activates at once
// and removes its own key alone, so off with key 1 followed by on with key 2 gives an activated
// character whose set still holds key 1. Force matters for on calls, where it empties the set; a
// forced off adds its key like a plain one.
TEST(CharacterMovementToggleTest, BlockerKeysFollowEachParty) {
    const std::vector<ToggleCase> cases = {
        {"off A", {{false, 1, false}}, false, {1}},
        {"off A, on A", {{false, 1, false}, {true, 1, false}}, true, {}},
        {"off A, on B leaves A blocking", {{false, 1, false}, {true, 2, false}}, true, {1}},
        {"off A, off B, on A", {{false, 1, false}, {false, 2, false}, {true, 1, false}}, true, {2}},
        {"off A twice, on A once", {{false, 1, false}, {false, 1, false}, {true, 1, false}}, true, {}},
        {"forced on clears all", {{false, 1, false}, {false, 2, false}, {true, 3, true}}, true, {}},
        {"forced off still adds", {{false, 1, true}}, false, {1}},
    };
    World world;
    // The addresses serve as keys and the values are never read. Toggle takes a pointer, so four
    // distinct elements of one array give four distinct parties.
    const int keys[4] = {};
    for (const auto& c : cases) {
        GameObject* g = GameObject::Create(c.name);
        auto* m = g->AddComponent<CharacterMovementSystem>();
        // A frame has to pass before the calls, because the cases start from the activated state
        // the next assertion demands.
        world.Step(kDt);
        ASSERT_TRUE(m->IsActivated()) << c.name;
        for (const auto& call : c.calls) m->Toggle(call.on, &keys[call.key], call.force);
        // Translates the case's indexes into the addresses handed to Toggle, so that whole sets
        // are compared and an extra leftover key fails as well as a missing one.
        std::set<const void*> expected;
        for (int k : c.blockers) expected.insert(&keys[k]);
        EXPECT_EQ(m->IsActivated(), c.activated) << c.name;
        EXPECT_EQ(m->Blockers(), expected) << c.name;
    }
}

// ---- animator feed ----

struct FeedCase {
    // Value passed to SetAnimator; it becomes Speed unless the character swims, and it selects the
    // weights in both cases.
    float disposition;
    bool swimming;
    float speed, idle, run;
};

// The weights switch between 1 and 1.01: a disposition of exactly 1 still counts as idle, while
// 1.01 gives IdleWeight 0 and RunWeight 1. Swimming suspends the Speed write and nothing else, so
// a swimming case with 5 keeps Speed at 0.7 and still gets the run weight.
TEST(CharacterMovementAnimatorTest, FeedsSpeedAndWeightsAndKeepsSpeedWhileSwimming) {
    const std::vector<FeedCase> cases = {
        {0.f, false, 0.f, 1.f, 0.f},  {1.f, false, 1.f, 1.f, 0.f},  {1.01f, false, 1.01f, 0.f, 1.f},
        {5.f, false, 5.f, 0.f, 1.f},  {5.f, true, 0.7f, 0.f, 1.f},  {0.5f, true, 0.7f, 1.f, 0.f},
    };
    World world;
    LogCapture log;
    for (const auto& c : cases) {
        GameObject* g = GameObject::Create("Rig");
        g->SetActive(false);  // authored first, as a template is
        GameObject* avatar = GameObject::Create("Avatar", &g->transform());
        auto* animator = avatar->AddComponent<Animator>();
        auto* character = g->AddComponent<Character>();
        character->_availableAvatars.emplace_back(avatar);
        auto* m = g->AddComponent<CharacterMovementSystem>();
        m->_character.reset(character);
        g->SetActive(true);
        world.Step(kDt);
        ASSERT_EQ(character->Animator(), animator) << "taken from the shown avatar";
        // Seeds a value that no case passes as its disposition, so a Speed that was left alone can
        // be told from one that was written.
        animator->SetFloat("Speed", 0.7f);
        if (c.swimming) m->ToggleSwimming(true);
        m->SetAnimator(c.disposition);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), c.swimming ? 0.7f : c.speed) << c.disposition;
        EXPECT_FLOAT_EQ(animator->GetFloat("IdleWeight"), c.idle) << c.disposition;
        EXPECT_FLOAT_EQ(animator->GetFloat("RunWeight"), c.run) << c.disposition;
        EXPECT_EQ(animator->GetBool("Swimming"), c.swimming);
    }
    // The capture spans the whole loop, so this holds if at least one of the two swimming cases
    // logged the change.
    EXPECT_TRUE(log.contains("Toggle Swim: True"));
}

// Both gaps in the chain from movement to character to animator have to be tolerated by
// SetAnimator, and the second one by ToggleSwimming too. Getting to the end without a crash is the
// whole check.
TEST(CharacterMovementAnimatorTest, ARigWithoutAnimatorIsFedNothing) {
    World world;
    GameObject* g = GameObject::Create("Rig");
    auto* m = g->AddComponent<CharacterMovementSystem>();
    world.Step(kDt);
    m->SetAnimator(3.f);  // no character at all
    m->_character.reset(g->AddComponent<Character>());
    m->SetAnimator(3.f);  // a character without avatars
    m->ToggleSwimming(true);
    SUCCEED();
}

// ---- walking ----

class AIMovementTest : public NpcFixture {};

// The authored values reach the agent during the first frame, not in MakeNpc. The animator's
// playback speed is derived from the walking speed at one fifth of it: 2.5 gives 0.5, and in the
// rush test 2 gives 0.4 and 3 gives 0.6.
TEST_F(AIMovementTest, StartPreparesTheAgentFromTheAuthoredValues) {
    Npc n = MakeNpc({-5, 0, 0}, 2.5f);
    Step();
    EXPECT_FLOAT_EQ(n.agent->speed, 2.5f);
    EXPECT_FLOAT_EQ(n.agent->acceleration, 20.f);
    EXPECT_TRUE(n.agent->autoBraking);
    EXPECT_FALSE(n.agent->autoTraverseOffMeshLink);
    EXPECT_TRUE(n.agent->updatePosition);
    EXPECT_FLOAT_EQ(n.animator()->speed, 0.5f);
    EXPECT_TRUE(n.movement->IsActivated());
    EXPECT_EQ(n.movement->Agent(), n.agent) << "looked up on the same object";
}

TEST_F(AIMovementTest, WalksToTheLocationAndArrivesOnce) {
    Npc n = MakeNpc({-5, 0, 0});
    Step();
    int arrivals = 0;
    // These checks run inside the event and fix its order: activated goes false first, then
    // handlers run, then the target is cleared. A handler can therefore still see that a target
    // was set.
    n.movement->ArrivedAtTarget.Add([&] {
        ++arrivals;
        EXPECT_FALSE(n.movement->IsActivated()) << "activated is cleared before the event";
        EXPECT_TRUE(n.movement->TargetSet()) << "the target is cleared after it";
    });
    n.movement->SetMovementLocation({5, 0, 3});
    EXPECT_TRUE(n.movement->TargetSet());
    Step();
    EXPECT_TRUE(n.movement->Moving());
    float topAnimSpeed = 0;
    // The predicate runs before each step, so it doubles as a sampler for the highest Speed fed
    // during the walk. That peak should reach the default maximum speed of 3.
    ASSERT_TRUE(StepUntil([&] {
        topAnimSpeed = std::max(topAnimSpeed, n.animator()->GetFloat("Speed"));
        return arrivals > 0;
    }));
    EXPECT_NEAR(topAnimSpeed, 3.f, 0.1f) << "the controller's Move feeds the agent's velocity";
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {5, 0, 3}), 0.05f);
    EXPECT_FALSE(n.movement->TargetSet());
    EXPECT_FALSE(n.movement->Moving());
    // Another second of standing on the target would expose an arrival that is raised again in
    // later frames.
    Run(1.f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(n.controller->arrivals, 1) << "the controller's OnArrivedTarget is bound to the event";
}

TEST_F(AIMovementTest, ALocationOffTheMeshIsAimedAtHeightOneAndAnInvalidPathLeavesTheCharacterWaiting) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    // Far outside the 20 x 20 floor, whose edge is at 10, so no valid path comes back and
    // HandOverPath is never reached. The request stays pending: target set, still activated, no
    // movement.
    n.movement->SetMovementLocation({60, 0, 60});
    Run(1.f);
    EXPECT_EQ(arrivals, 0) << "no path was handed over: the agent's idle state is not an arrival";
    EXPECT_TRUE(n.movement->TargetSet());
    EXPECT_TRUE(n.movement->IsActivated());
    EXPECT_EQ(n.movement->handOvers, 0);
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {0, 0, 0}), 0.01f);
}

TEST_F(AIMovementTest, ALocationNearTheMeshIsSnappedOntoIt) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->SetMovementLocation({12.5f, 0, 0});  // 2.5 beyond the edge at x = 10
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
    // The snapped goal lies near the edge at x = 10, not at the requested 12.5, so the check
    // leaves one unit of slack.
    EXPECT_GT(n.root->transform().position().x, 9.f);
}

TEST_F(AIMovementTest, AfterAnEarlierArrivalARefusedPathDoesNotArrive) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->SetMovementLocation({3, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }));
    // The first walk has left the agent in a state that looks like an arrival. With the new path
    // refused, that stale state must not be taken for the end of the second walk.
    n.movement->refuse = true;
    n.movement->SetMovementLocation({-3, 0, 0});
    // Stays under the one second after which a refused path is asked for again, so only the
    // per-frame retries are observed.
    Run(0.9f);
    EXPECT_EQ(arrivals, 1) << "the agent still looks arrived from the previous walk";
    EXPECT_GT(n.movement->handOvers, 40) << "handed over again every frame";
}

TEST_F(AIMovementTest, APathRefusedForASecondIsAskedForAgainAfterAWarpOntoTheMesh) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->refuse = true;
    n.movement->SetMovementLocation({4, 0, 0});
    // Lift the character off the mesh: the warp puts it back on.
    n.root->transform().setPosition({0, 0.6f, 0});
    // Keeps the agent from writing its own position to the transform, which would pull the
    // character back down to the mesh before the warp is due.
    n.agent->updatePosition = false;
    // Ends just short of the one-second limit: nothing has been warped yet and the height is still
    // 0.6.
    Run(0.95f);
    EXPECT_EQ(arrivals, 0);
    EXPECT_NEAR(n.root->transform().position().y, 0.6f, 1e-4f);
    n.movement->refuse = false;
    n.agent->updatePosition = true;
    // Takes the total to 1.15 seconds, past the limit, so the warp and the new path request fall
    // into this stretch. Refusal was lifted beforehand so that the new path is accepted.
    Run(0.2f);
    EXPECT_NEAR(n.root->transform().position().y, 0.f, 0.05f) << "warped to the mesh point below";
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {4, 0, 0}), 0.05f);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(AIMovementTest, ANewRequestStopsTheHandOverStillRetryingForTheOldOne) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->refuse = true;
    n.movement->SetMovementLocation({-6, 0, 0});
    Run(0.2f);
    n.movement->refuse = false;
    n.movement->SetMovementLocation({6, 0, 0});
    // Read with no frame in between, so the new request's own hand-over is already included. A
    // retry left over from the old request would raise the count during the next 0.1 seconds.
    const int handOvers = n.movement->handOvers;
    Run(0.1f);
    EXPECT_EQ(n.movement->handOvers, handOvers) << "only the new request's hand-over ran";
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {6, 0, 0}), 0.05f);
}

TEST_F(AIMovementTest, ANextLocationAskedFromTheArrivalHandlerIsKept) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    // The event comes before the target is cleared, so a request made here must survive that
    // clearing. The counter limits it to the first arrival; otherwise the second one would ask
    // again.
    n.movement->ArrivedAtTarget.Add([&] {
        if (++arrivals == 1) n.movement->SetMovementLocation({0, 0, 4});
    });
    n.movement->SetMovementLocation({4, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return arrivals == 2; }));
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {0, 0, 4}), 0.05f);
}

TEST_F(AIMovementTest, ToggleFreezesTheAgentAndNoArrivalIsRaisedWhileFrozen) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->SetMovementLocation({5, 0, 0});
    Run(0.3f);
    const int key = 0;
    n.movement->Toggle(false, &key, false);
    EXPECT_FALSE(n.agent->enabled());
    const Vec3 frozenAt = n.root->transform().position();
    // Long enough to have finished the walk: at most 5 units at 3 per second take under two
    // seconds, so the missing arrival is due to the freeze.
    Run(3.f);
    EXPECT_EQ(arrivals, 0);
    EXPECT_LT(Vec3::Distance(n.root->transform().position(), frozenAt), 1e-4f);
    n.movement->Toggle(true, &key, false);
    EXPECT_TRUE(n.agent->enabled());
    // The location is requested anew after the thaw; whether the earlier request would have
    // resumed is left open here.
    n.movement->SetMovementLocation({5, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
}

TEST_F(AIMovementTest, CustomerRushSpeedsWalkingAndAnimationByHalf) {
    Npc n = MakeNpc({-8, 0, 0}, 2.f);
    Step();
    n.movement->SetMovementLocation({8, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(n.agent->speed, 2.f);
    EXPECT_FLOAT_EQ(n.animator()->speed, 0.4f);
    GameManagerTestAccess::SetCustomerRush(*gm, true);
    // One second lets the agent speed up from 2 to 3 at an acceleration of 20 and still leaves
    // most of the 16 units to walk, so the velocity is measured at full pace.
    Run(1.f);
    EXPECT_FLOAT_EQ(n.agent->speed, 3.f);
    EXPECT_FLOAT_EQ(n.animator()->speed, 0.6f);
    EXPECT_NEAR(n.agent->velocity().magnitude(), 3.f, 0.05f);
    EXPECT_FLOAT_EQ(n.movement->MaxSpeed(), 2.f) << "the rush does not change the authored speed";
    GameManagerTestAccess::SetCustomerRush(*gm, false);
    Step();
    EXPECT_FLOAT_EQ(n.agent->speed, 2.f);
}

TEST_F(AIMovementTest, OffMeshLinksAreCrossedByHand) {
    // The strip at x = 0 runs across the floor and splits it, leaving the link at z = 5 as the way
    // over. Since autoTraverseOffMeshLink is off, the movement system has to carry the character
    // across itself.
    floor->Box({0, 0.5f, 0}, {1, 1, 20}, NavMesh::NotWalkableArea);
    floor->Link({-1.5f, 0, 5}, {1.5f, 0, 5});
    floor->Build();
    Npc n = MakeNpc({-5, 0, 5});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->SetMovementLocation({5, 0, 5});
    // Latches the link state, which is true only during the crossing and would be gone by the time
    // of arrival.
    bool onLink = false;
    ASSERT_TRUE(StepUntil([&] {
        onLink = onLink || n.agent->isOnOffMeshLink();
        return arrivals > 0;
    }));
    EXPECT_TRUE(onLink);
    EXPECT_LT(navtest::Dist2D(n.root->transform().position(), {5, 0, 5}), 0.05f);
}

TEST_F(AIMovementTest, WarpToAndIsReadyForAction) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    n.movement->WarpTo({3, 0, -2});
    EXPECT_LT(Vec3::Distance(n.root->transform().position(), {3, 0, -2}), 1e-4f);
    // Standing still after a warp is not enough to be ready; in this test readiness follows once
    // the agent is marked as stopped.
    EXPECT_FALSE(n.movement->IsReadyForAction());
    n.agent->isStopped = true;
    EXPECT_TRUE(n.movement->IsReadyForAction());
}

// ---- lifetimes ----

TEST_F(AIMovementTest, ACharacterDestroyedMidWalkOrWhileItsHandOverRetriesLeavesNothingBehind) {
    // Two characters cover two kinds of pending work: one is following an accepted path, the other
    // is still offering a refused path frame by frame.
    Npc walking = MakeNpc({-5, 0, 0}, 3.f, "Walking");
    Npc retrying = MakeNpc({5, 0, 0}, 3.f, "Retrying");
    Step();
    walking.movement->SetMovementLocation({5, 0, 5});
    retrying.movement->refuse = true;
    retrying.movement->SetMovementLocation({-5, 0, 5});
    Run(0.5f);
    world.Destroy(walking.root);
    world.Destroy(retrying.root);
    // Runs beyond the one-second mark of the refused path, so a retry or renewed request that
    // outlived its owner would get its chance to run.
    Run(2.f);
    EXPECT_EQ(GameObject::Find("Walking"), nullptr);
    EXPECT_EQ(GameObject::Find("Retrying"), nullptr);
}

TEST_F(AIMovementTest, DestroyedFromItsOwnArrivalHandler) {
    Npc n = MakeNpc({0, 0, 0});
    Step();
    int arrivals = 0;
    // Destroys the object while its own movement system is still raising the event. The code after
    // the event then has to cope with its owner being destroyed.
    n.movement->ArrivedAtTarget.Add([&] {
        ++arrivals;
        world.Destroy(n.root);
    });
    n.movement->SetMovementLocation({2, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
    Run(0.5f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(GameObject::Find("Npc"), nullptr);
}

TEST_F(AIMovementTest, TheFloorGoingAwayMidWalkStopsTheWalkWithoutArrival) {
    Npc n = MakeNpc({-5, 0, 0});
    Step();
    int arrivals = 0;
    n.movement->ArrivedAtTarget.Add([&] { ++arrivals; });
    n.movement->SetMovementLocation({5, 0, 0});
    // The walk is 10 units at 3 per second, so after half a second the character is well on its
    // way when the mesh disappears.
    Run(0.5f);
    world.Destroy(floor->root);
    Run(2.f);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(n.agent->isOnNavMesh());
    // A new floor lets it finish the next request.
    navtest::Floor next;
    next.Build();
    // The interrupted walk is not expected to resume by itself; the location is requested again
    // once the new mesh is built.
    n.movement->SetMovementLocation({5, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }));
}

}  // namespace
