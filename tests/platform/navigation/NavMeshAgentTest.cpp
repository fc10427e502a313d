/*
 * Walks agents over small floors built in code and follows them from the request for a destination
 * to arrival. A typical test builds a floor, adds an agent, gives it a destination or a ready path
 * and steps the world by kDt: one step plans the path, later ones move the agent, and hasPath
 * turning false marks the end. Further tests change something on the way, such as the mesh, a
 * link, the transform or the destination, and check that the agent follows suit. The tests use the
 * fixture's world, except two that loop over cases and give each case its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

using namespace engine;
using namespace navtest;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so no floor or agent carries over from
    // one to the next.
    World world;
};

TEST_F(NavMeshAgentTest, DestinationIsPlannedInALaterFrameAndArrivalEndsAtExactlyZero) {
    Floor floor;
    floor.Build();
    NavMeshAgent* agent = AddAgent({-5, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());

    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // SetDestination only files the request. Until a step has planned it, pathPending is true and
    // hasPath false, so code waiting for arrival must look at both.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    world.Step(kDt);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight walk is 10 m, and a single frame can have used up only a little of it.
    EXPECT_GT(agent->remainingDistance(), 9.5f);

    float topSpeed = 0;
    ASSERT_TRUE(StepUntil(world, [&] {
        // The peak is sampled on the way because the agent is at rest again by the time it has
        // arrived.
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        return !agent->hasPath();
    }));
    // Compared exactly and not with a tolerance, because waiting code may test for == 0.f, as
    // AgentsSentToOnePointAllArrive does below.
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(topSpeed, agent->speed, 0.05f);
    EXPECT_EQ(agent->velocity(), Vec3{});
    EXPECT_LT(Dist2D(agent->transform().position(), {5, 0, 0}), 0.01f);
    EXPECT_GT(agent->transform().forward().x, 0.9f) << "turned towards where it walked";
    // It stays put afterwards.
    Vec3 p = agent->transform().position();
    world.Run(0.5f, kDt);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), p), 1e-4f);
}

TEST_F(NavMeshAgentTest, SetPathTakesACalculatedPathAtOnce) {
    Floor floor;
    floor.Box({0, 1, 0}, {4, 2, 4});
    floor.Build();
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(agent->transform().position(), {6, 0, 0}, NavMesh::AllAreas, path));
    // Unlike SetDestination, this needs no planning step: the path is in use before the world
    // moves on, so the checks below run without a Step.
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // The distance left is measured along the corners round the box, which is longer than the 12 m
    // straight line.
    EXPECT_NEAR(agent->remainingDistance(), PathLength(path.corners), 0.01f);
    EXPECT_EQ(agent->path().corners.size(), path.corners.size());
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }));
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_LT(Dist2D(agent->transform().position(), {6, 0, 0}), 0.01f);
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesPathsUntilAMeshAppears) {
    NavMeshAgent* agent = AddAgent({2, 0, 2});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    NavMeshPath path;
    // The path is filled in by hand as complete with two corners, so that the refusal comes from
    // the agent being off the mesh and not from an empty path.
    path.status = NavMeshPathStatus::PathComplete;
    path.corners = {{2, 0, 2}, {0, 0, 0}};
    EXPECT_FALSE(agent->SetPath(path));
    EXPECT_FALSE(agent->Warp({0, 0, 0}));

    Floor floor;
    floor.Build();
    // Building the surface is enough to place the waiting agent; no step of the world comes
    // between.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({0, 0, 0}));
}

TEST_F(NavMeshAgentTest, StoppingAndUnreachableDestinations) {
    Floor floor;
    floor.Box({0, 1, 0}, {20, 2, 1});  // a wall across the floor
    floor.Build();
    NavMeshAgent* agent = AddAgent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    world.Step(kDt);
    // An unreachable destination still yields a path. It is marked partial and leads to the
    // closest point that can be reached.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial) << "arrived at the closest point";
    // The wall fills z from -0.5 to 0.5, so a position below -0.9 means that the agent stopped
    // short of its near face.
    EXPECT_LT(agent->transform().position().z, -0.9f);

    agent->SetDestination({5, 0, -5});
    world.Step(kDt);
    // The flag brakes the agent but leaves path and destination alone, so clearing it later is
    // enough to go on.
    agent->isStopped = true;
    world.Run(1.f, kDt);
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    const float left = agent->remainingDistance();
    agent->isStopped = false;
    world.Run(0.5f, kDt);
    // No new destination was set, so the progress of more than 0.5 m in half a second comes from
    // the path that was kept.
    EXPECT_LT(agent->remainingDistance(), left - 0.5f);
}

TEST_F(NavMeshAgentTest, WarpAndDisableDropThePath) {
    Floor floor;
    floor.Build();
    NavMeshAgent* agent = AddAgent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    world.Run(0.3f, kDt);
    ASSERT_TRUE(agent->hasPath());
    // The target lies 0.3 m above the floor. Warp puts the agent on the mesh below it, which the
    // check of y confirms.
    EXPECT_TRUE(agent->Warp({3, 0.3f, 3}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Dist2D(agent->transform().position(), {3, 0, 3}), 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0, 0.1f) << "put on the mesh";

    agent->SetDestination({-3, 0, 3});
    world.Run(0.3f, kDt);
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    // A disabled agent is taken out of the system altogether and not merely paused.
    EXPECT_EQ(world.system<NavigationSystem>().agentCount(), 0u);
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Enabling places the agent on the mesh again but does not bring the old path back; the owner
    // has to set a destination anew.
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheAgent) {
    Floor floor;
    floor.Build();
    NavMeshAgent* agent = AddAgent({0, 0, 0});
    // The transform is changed behind the simulation's back. The next step must take the new place
    // over and plan from there, not pull the agent back to the origin.
    agent->transform().setPosition({6, 0, -4});  // as after Instantiate at the origin
    agent->SetDestination({6, 0, 4});
    world.Step(kDt);
    EXPECT_LT(Dist2D(agent->nextPosition(), {6, 0, -4}), 0.1f);
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }));
    EXPECT_LT(Dist2D(agent->transform().position(), {6, 0, 4}), 0.01f);
}

// Two platforms with a 3 m gap, joined by a link from x = -2 to x = 2.
struct GapFloor {
    GameObject* root;
    NavMeshSurface* surface;
    OffMeshLink* link;
    GapFloor() {
        root = GameObject::Create("Gap");
        surface = root->AddComponent<NavMeshSurface>();
        // Limits the surface to what hangs under this root, which is why the boxes and the link
        // are made as its children.
        surface->collectObjects = CollectObjects::Children;
        // Each box is 9 m wide, so West covers x from -10.5 to -1.5 and East from 1.5 to 10.5.
        // With a centre at y = -0.1 and a height of 0.2 the tops lie at y = 0, and the link's ends
        // at -2 and 2 stand half a metre inside the edges.
        AddBox(&root->transform(), "West", {-6, -0.1f, 0}, {9, 0.2f, 8});
        AddBox(&root->transform(), "East", {6, -0.1f, 0}, {9, 0.2f, 8});
        GameObject* g = GameObject::Create("Link", &root->transform());
        link = g->AddComponent<OffMeshLink>();
        link->startPoint = {-2, 0, 0};
        link->endPoint = {2, 0, 0};
        // This comes last because the boxes and the link have to exist when the surface is built.
        surface->BuildNavMesh();
    }
};

TEST_F(NavMeshAgentTest, PathsCrossActiveLinksOnly) {
    GapFloor gap;
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    gap.link->activated = false;
    // The switch is a plain field, so the assignment itself does nothing; the step gives the
    // system a frame in which to notice it.
    world.Step(kDt);
    // The call still succeeds with the link off, and only the status tells that the path ends on
    // the near side.
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    gap.link->activated = true;
    world.Step(kDt);
    NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshAgentTest, LinkCrossedByHand) {
    GapFloor gap;
    NavMeshAgent* agent = AddAgent({-7, 0, 0});
    // With this off the agent halts at the link's start and stays in the link state until
    // CompleteOffMeshLink is called.
    agent->autoTraverseOffMeshLink = false;
    agent->SetDestination({7, 0, 0});
    ASSERT_TRUE(StepUntil(world, [&] { return agent->isOnOffMeshLink(); }, 10));
    OffMeshLinkData d = agent->currentOffMeshLinkData();
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.offMeshLink.get(), gap.link);
    // The ends are compared loosely with the link's own points, to 0.6 m. The later checks then
    // use the reported ends, which is where the agent really waits and lands.
    EXPECT_NEAR(d.startPos.x, -2, 0.6f);
    EXPECT_NEAR(d.endPos.x, 2, 0.6f);
    EXPECT_LT(Dist2D(agent->transform().position(), d.startPos), 0.05f);
    EXPECT_TRUE(agent->hasPath());
    // The distance left covers the crossing and the ground beyond it: about 4 m of link and then
    // some 5 m to x = 7.
    EXPECT_GT(agent->remainingDistance(), Dist2D(d.startPos, d.endPos));

    // It waits there for its owner.
    world.Run(0.5f, kDt);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    EXPECT_LT(Dist2D(agent->transform().position(), d.startPos), 0.05f);

    // The owner walks it across, then hands it back.
    Transform& t = agent->transform();
    // The squared limit of 0.1 ends the walk about 0.32 m before the end, and leaves that rest to
    // CompleteOffMeshLink.
    while ((d.endPos - t.position()).sqrMagnitude() > 0.1f) {
        Vec3 step = (d.endPos - t.position()).normalized() * (agent->speed * kDt);
        t.setPosition(t.position() + step);
        world.Step(kDt);
        ASSERT_TRUE(agent->isOnOffMeshLink());
    }
    EXPECT_GT(t.position().x, 1.f) << "the transform was not pulled back to the link start";
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_FALSE(agent->currentOffMeshLinkData().valid);
    // The call closes the remaining gap by putting the transform on the link's end, hence the
    // tight tolerance.
    EXPECT_LT(Dist2D(t.position(), d.endPos), 1e-3f);
    // The same path goes on after the link, without a new destination.
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }, 10));
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_LT(Dist2D(t.position(), {7, 0, 0}), 0.01f);
}

TEST_F(NavMeshAgentTest, LinkCrossedByItself) {
    GapFloor gap;
    NavMeshAgent* agent = AddAgent({-7, 0, 0});
    agent->SetDestination({7, 0, 0});
    bool sawLink = false;
    ASSERT_TRUE(StepUntil(world, [&] {
        // The crossing lasts only some of the frames and is over on arrival, so one sighting has
        // to be remembered.
        sawLink |= agent->isOnOffMeshLink();
        // Straight after SetDestination there is no path yet, so without the pathPending test the
        // wait could end before the walk began.
        return !agent->pathPending() && !agent->hasPath();
    }, 15));
    EXPECT_TRUE(sawLink);
    EXPECT_LT(Dist2D(agent->transform().position(), {7, 0, 0}), 0.01f);
}

// The link switched off while the agent is a step or a few from it: whichever frame that lands on, the
// agent does not cross and stops at the gap's edge.
TEST_F(NavMeshAgentTest, ALinkSwitchedOffJustAheadIsNotCrossed) {
    GapFloor gap;
    NavMeshAgent* agent = AddAgent({-7, 0, 0});
    agent->autoTraverseOffMeshLink = false;
    agent->SetDestination({7, 0, 0});
    ASSERT_TRUE(StepUntil(world, [&] { return agent->isOnOffMeshLink(); }, 10));
    // The first walk only serves to find out where the agent stops for the link; the loop measures
    // its distances from that point.
    const Vec3 linkStart = agent->currentOffMeshLinkData().startPos;
    for (int steps = 1; steps <= 6; ++steps) {
        SCOPED_TRACE("switched off " + std::to_string(steps) + " steps before the link");
        // The previous round left the link off, and it must be on again before the new path is
        // planned or that path would not lead across.
        gap.link->activated = true;
        ASSERT_TRUE(agent->Warp({-7, 0, 0}));
        ASSERT_TRUE(agent->SetDestination({7, 0, 0}));
        world.Step(kDt);
        // The way covered in that many frames at full speed, so each round switches the link off a
        // little earlier.
        const float near = static_cast<float>(steps) * agent->speed * kDt;
        ASSERT_TRUE(StepUntil(world, [&] { return Dist2D(agent->transform().position(), linkStart) <= near; }, 10));
        // If the agent had already entered the link, switching it off would no longer test the
        // approach.
        ASSERT_FALSE(agent->isOnOffMeshLink());
        gap.link->activated = false;
        world.Run(2.f, kDt);
        EXPECT_FALSE(agent->isOnOffMeshLink());
        // The near platform ends at x = -1.5, so anything from -1 on would be out over the gap.
        EXPECT_LT(agent->transform().position().x, -1.f) << "it stayed on the near side";
    }
}

// Also once agents made before them are gone: the crowd's places then differ from its count, and the
// two must still see each other.
TEST_F(NavMeshAgentTest, TwoAgentsCrossWithoutOverlapping) {
    // With three earlier agents, A and B are added fourth and fifth, yet only two agents remain
    // after the removal. Code that went over the first two places would miss them both.
    for (int gone : {0, 3}) {
        SCOPED_TRACE(gone);
        World w;
        Floor floor;
        floor.Build();
        std::vector<NavMeshAgent*> earlier;
        for (int i = 0; i < gone; ++i) earlier.push_back(AddAgent({-8, 0, -8.f + 2.f * static_cast<float>(i)}, "Earlier"));
        NavMeshAgent* a = AddAgent({-6, 0, 0}, "A");
        // B's line lies only 0.1 m beside A's, so the two walk almost head-on. Without steering
        // aside they would meet with that small gap, far below the 0.6 m asked for further down.
        NavMeshAgent* b = AddAgent({6, 0, 0.1f}, "B");
        // The earlier agents take part in one step before they are destroyed, so they have really
        // held their places.
        w.Step(kDt);
        for (NavMeshAgent* e : earlier) Destroy(e->gameObject());
        a->SetDestination({6, 0, 0});
        b->SetDestination({-6, 0, 0.1f});
        // Both paths are planned in this step, so a missing path in the wait below means arrival
        // and not a request still pending.
        w.Step(kDt);
        // The -1 stands for "not met yet". If the two never came near each other it would stay,
        // and the check against 0.6 would fail.
        float closest = 1e9f, gapWhenMeeting = -1;
        int touching = 0;
        ASSERT_TRUE(StepUntil(w, [&] {
            Vec3 pa = a->transform().position(), pb = b->transform().position();
            closest = std::min(closest, Dist2D(pa, pb));
            if (Dist2D(pa, pb) < 1.05f) ++touching;
            // Only the first frame with less than 1.2 m between them along x is recorded, since
            // the sideways gap at that moment shows whether they had already stepped aside.
            if (gapWhenMeeting < 0 && std::fabs(pa.x - pb.x) < 1.2f) gapWhenMeeting = std::fabs(pa.z - pb.z);
            return !a->hasPath() && !b->hasPath();
        }, 20));
        EXPECT_GT(closest, 0.8f) << "radii add up to 1";
        // They step aside before they meet rather than bumping into each other (which takes ~30 frames).
        EXPECT_GT(gapWhenMeeting, 0.6f);
        EXPECT_LT(touching, 15);
        EXPECT_LT(Dist2D(a->transform().position(), {6, 0, 0}), 0.01f);
        EXPECT_LT(Dist2D(b->transform().position(), {-6, 0, 0.1f}), 0.01f);
    }
}

// Agents sent to one point (customers leaving by one door): each one reaches it, the others that
// arrived before and stand there make way, and arrival still ends at exactly 0.
TEST_F(NavMeshAgentTest, AgentsSentToOnePointAllArrive) {
    struct Case {
        const char* name;
        std::vector<Vec3> starts;
    };
    std::vector<Case> cases;
    Case ring{"a ring around the point", {}};
    for (int i = 0; i < 10; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 10.f;
        // The radius cycles through 6, 6.4 and 6.8 m, so the agents do not all reach the point in
        // the same frame.
        const float r = 6.f + 0.4f * static_cast<float>(i % 3);
        ring.starts.push_back({r * std::cos(angle), 0, r * std::sin(angle)});
    }
    cases.push_back(ring);
    Case queue{"a queue from one side", {}};
    // The queue starts 2 m from the point and its last agent stands at x = -2 - 1.2 * 9 = -12.8,
    // still on the 30 m floor, which ends at -15.
    for (int i = 0; i < 10; ++i) queue.starts.push_back({-2.f - 1.2f * static_cast<float>(i), 0, 0.05f * static_cast<float>(i)});
    cases.push_back(queue);
    // Agents on exactly the same spot have no line between them along which to part, which makes
    // this the hardest start.
    Case stack{"all made at one spot", std::vector<Vec3>(10, Vec3{-6, 0, 3})};
    cases.push_back(stack);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Floor floor({}, 30.f);
        floor.Build();
        std::vector<NavMeshAgent*> agents;
        for (Vec3 p : c.starts) {
            NavMeshAgent* a = AddAgent(p);
            a->speed = 4;
            a->acceleration = 20;
            agents.push_back(a);
        }
        w.Step(kDt);
        for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination({0, 0, 0}));
        w.Step(kDt);
        std::vector<bool> arrived(agents.size(), false);
        const bool all = StepUntil(w, [&] {
            // An arrival is latched: an agent that got there may be pushed aside by the next one,
            // so they need not all stand at the point together. The path must also be complete,
            // because a partial one ends somewhere else.
            for (size_t i = 0; i < agents.size(); ++i)
                if (!agents[i]->pathPending() && agents[i]->remainingDistance() == 0.f &&
                    agents[i]->pathStatus() == NavMeshPathStatus::PathComplete)
                    arrived[i] = true;
            return std::all_of(arrived.begin(), arrived.end(), [](bool b) { return b; });
        }, 15.f);
        EXPECT_TRUE(all) << std::count(arrived.begin(), arrived.end(), false) << " of 10 never got there";
        // The crowd parts them again once they stand there.
        w.Run(2.f, kDt);
        float closest = 1e9f;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Dist2D(agents[i]->transform().position(), agents[j]->transform().position()));
        // The bound is low on purpose of the shared destination: it shows that no two agents
        // coincide, not that they stand a full diameter apart.
        EXPECT_GT(closest, 0.1f) << "none stays stacked on another";
    }
}

// The length left is the whole walk around the blocks, whether asked for once or every frame.
TEST_F(NavMeshAgentTest, RemainingDistanceFollowsTheWalk) {
    Floor floor({}, 30.f);
    // The blocks stand at x = -6, -2, 2 and 6. Even ones cover z from -9 to 3 and odd ones from -3
    // to 9, so each of them bars the straight line along z = 0 and the short way weaves between
    // them.
    for (int i = 0; i < 4; ++i) floor.Box({-6.f + 4.f * static_cast<float>(i), 1, i % 2 ? 3.f : -3.f}, {1, 2, 12});
    floor.Build();
    NavMeshAgent* agent = AddAgent({-12, 0, 0});
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({12, 0, 0}, path));
    // Six corners are the start, the end and at least four turns.
    ASSERT_GE(path.corners.size(), 6u) << "the path zigzags between the blocks, past the next few corners";
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_NEAR(agent->remainingDistance(), PathLength(path.corners), 1e-3f);

    float previous = agent->remainingDistance();
    int frames = 0;
    ASSERT_TRUE(StepUntil(world, [&] {
        // This leaves before measuring, because after arrival there is no path whose length could
        // be compared.
        if (!agent->hasPath()) return true;
        ++frames;
        const float left = agent->remainingDistance();
        EXPECT_NEAR(left, PathLength(agent->path().corners), 1e-3f);
        // The distance may stay level but not grow; the millimetre allows for rounding when it is
        // summed anew.
        EXPECT_LE(left, previous + 1e-3f) << "frame " << frames;
        previous = left;
        return false;
    }));
    // Makes sure that the comparisons inside the wait really ran over a good part of the walk.
    EXPECT_GT(frames, 60);
    EXPECT_EQ(agent->remainingDistance(), 0.f);
}

TEST_F(NavMeshAgentTest, AgentsFollowARebuildAndLoseAVanishedMesh) {
    Floor floor;
    floor.Build();
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    agent->SetDestination({6, 0, 0});
    world.Run(0.2f, kDt);
    ASSERT_TRUE(agent->hasPath());

    // The new block covers x and z from -2 to 2, right across the straight line the agent is
    // following.
    floor.Box({0, 1, 0}, {4, 2, 4});
    floor.Build();  // new data in place of the old: the walk goes on around the new block
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    // A straight path has two corners, so more than two show that the walk was planned again
    // during the build, before any step.
    EXPECT_GT(agent->path().corners.size(), 2u);
    world.Run(0.2f, kDt);

    floor.surface->setEnabled(false);  // the floor unloading
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    const Vec3 p = agent->transform().position();
    world.Run(0.2f, kDt);
    // Exact equality is meant: without a mesh the steps must not move the transform at all.
    EXPECT_EQ(agent->transform().position(), p);
    floor.surface->setEnabled(true);
    // The surface comes back by being enabled, with no Build call here, and picks the agent up
    // again.
    EXPECT_TRUE(agent->isOnNavMesh());
}


// Steering keeps the corners it found for a few frames; whatever changes the path must still show
// in the very next step, and keeping them must not slow the agent where its path turns.
class NavMeshAgentSteeringTest : public NavMeshAgentTest {
protected:
    void SetUp() override {
        floor.Box({0, 1, 0}, {4, 2, 4});
        floor.Build();
        agent = AddAgent(kStart);
    }
    // The first corner of a fresh path from where the agent stands.
    Vec3 FreshCorner(Vec3 to) {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(agent->transform().position(), to, NavMesh::AllAreas, path));
        // corners[0] is the start itself, so the first point to steer for is corners[1]. A path
        // without one gives the zero vector.
        return path.corners.size() > 1 ? path.corners[1] : Vec3{};
    }
    static constexpr Vec3 kStart{-6, 0, 0.5f};
    // Members of the base class are constructed first, so the world exists before this floor is
    // made.
    Floor floor;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentSteeringTest, ANewPathIsSteeredForAtOnce) {
    struct Case {
        const char* name;
        bool byPath;  // SetPath rather than SetDestination
        Vec3 to;
    };
    const Case cases[] = {
        {"new destination behind it", false, {-6, 0, 6}},
        {"new path behind it", true, {-6, 0, 6}},
        {"the end moved round the box's other side", false, {6, 0, -5}},
    };
    for (const Case& c : cases) {
        // The change comes on each frame of the search cycle, the frames without a search among them.
        for (int wait = 20; wait < 28; ++wait) {
            SCOPED_TRACE(std::string(c.name) + ", after " + std::to_string(wait) + " frames");
            // Warp drops the path of the previous round, so each round begins from the same place
            // with nothing to follow.
            ASSERT_TRUE(agent->Warp(kStart));
            ASSERT_TRUE(agent->SetDestination({6, 0, 5}));
            for (int f = 0; f < wait; ++f) world.Step(kDt);
            ASSERT_TRUE(agent->hasPath());
            if (c.byPath) {
                NavMeshPath path;
                ASSERT_TRUE(NavMesh::CalculatePath(agent->transform().position(), c.to, NavMesh::AllAreas, path));
                // SetPath works at once, while SetDestination needs the additional step in the
                // other branch. After either, one more step is left for the steering to react.
                ASSERT_TRUE(agent->SetPath(path));
            } else {
                ASSERT_TRUE(agent->SetDestination(c.to));
                world.Step(kDt);  // planned
            }
            world.Step(kDt);
            // The expected corner is planned independently from where the agent stands now. A
            // corner kept from the old path would lie elsewhere and fail here.
            EXPECT_LT(Dist2D(agent->steeringTarget(), FreshCorner(c.to)), 0.05f);
        }
    }
}

TEST_F(NavMeshAgentSteeringTest, ItWalksRoundTheBoxAtFullSpeedAndKeepsOff) {
    ASSERT_TRUE(agent->SetDestination({6, 0, -0.5f}));
    float closest = 1e9f, slowest = 1e9f;
    int frame = 0;
    ASSERT_TRUE(StepUntil(world, [&] {
        const Vec3 p = agent->transform().position();
        // Distance on the ground from the 4 x 4 box.
        const float dx = std::max(std::fabs(p.x) - 2.f, 0.f), dz = std::max(std::fabs(p.z) - 2.f, 0.f);
        closest = std::min(closest, std::hypot(dx, dz));
        // Up to speed after a second, and not yet braking for the end.
        if (++frame > 60 && Dist2D(p, {6, 0, -0.5f}) > 2.f) slowest = std::min(slowest, agent->velocity().magnitude());
        return !agent->pathPending() && !agent->hasPath();
    }));
    EXPECT_LT(Dist2D(agent->transform().position(), {6, 0, -0.5f}), 0.01f);
    // The tenth taken off the radius allows for slight corner cutting.
    EXPECT_GT(closest, agent->radius * 0.9f) << "it kept off the box by about its radius";
    EXPECT_GT(slowest, agent->speed * 0.8f) << "it turned the box's corners without stopping at them";
}

}  // namespace
