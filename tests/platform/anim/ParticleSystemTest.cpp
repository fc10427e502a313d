/*
 * Plays particle systems and a trail in a small world and checks their play state, counts and
 * motion. The fixture hands out systems that are already stopped and empty, so a test decides when
 * emission begins, and it moves time in fine steps. Expected counts are worked out from rate,
 * lifetime, burst and duration, so changing one of these settings means working out the numbers
 * again. Play, Stop, Pause and Clear reach child systems by default, and passing false keeps them
 * to one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* make(const std::string& name, Transform* parent = nullptr) {
        auto* p = world.CreateObject(name, parent)->AddComponent<ParticleSystem>();
        p->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);  // added components play on awake
        return p;
    }
    // With steps of 0.01 s, checks placed 0.05 s past a lifetime or a cycle are several steps
    // clear of it.
    void run(float seconds) { world.Run(seconds, 0.01f); }
    World world;
};
}  // namespace

TEST_F(ParticleTest, PlayStopPauseAndClearReachChildrenOnlyWhenAsked) {
    ParticleSystem* root = make("Fx");
    ParticleSystem* child = make("Sparks", &root->transform());
    // The third level shows that calls travel down the whole tree and not just to direct children.
    ParticleSystem* grandchild = make("Smoke", &child->transform());

    root->Play();
    EXPECT_TRUE(root->isPlaying() && child->isPlaying() && grandchild->isPlaying());
    root->Stop(false);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying() && grandchild->isPlaying());
    // The root is stopped already, but the call must still pass on to the children that are
    // running.
    root->Stop();
    EXPECT_FALSE(child->isEmitting() || grandchild->isEmitting());

    // Just the child runs when the pause comes, so the later Play has one system to resume and
    // others to start.
    child->Play(false);
    root->Pause();
    EXPECT_TRUE(child->isPaused());
    EXPECT_FALSE(child->isPlaying());
    root->Play();  // resumes the paused one, starts the others
    EXPECT_TRUE(child->isPlaying() && root->isPlaying());

    // Emit acts on its own system alone, so each of the three gets its four particles separately.
    for (ParticleSystem* p : {root, child, grandchild}) p->Emit(4);
    root->Clear(false);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 4);
    root->Clear();
    EXPECT_EQ(grandchild->particleCount(), 0);
}

TEST_F(ParticleTest, EmissionLifetimeAndCounts) {
    ParticleSystem* p = make("Trail");
    p->main.startLifetime = 1.f;
    p->emission.rateOverTime = 20.f;
    p->main.maxParticles = 100;

    p->Emit(5);  // works while stopped, and particles age
    EXPECT_EQ(p->particleCount(), 5);
    run(1.05f);
    EXPECT_EQ(p->particleCount(), 0);

    p->Play();
    run(3.f);  // steady state: rate x lifetime
    // 20 per second living 1 s keep about 20 alive; the tolerance covers one particle being born
    // or dying right at the check.
    EXPECT_NEAR(p->particleCount(), 20, 1);
    p->Emit(500);
    // 20 alive plus 500 asked for would be 520; what goes beyond maxParticles is not created.
    EXPECT_EQ(p->particleCount(), 100);  // capped

    p->Clear();
    p->Stop();  // keeps what is alive...
    p->Emit(3);
    // Emission is off, yet three particles live on, so the system counts as stopped only after the
    // last of them has died.
    EXPECT_TRUE(p->IsAlive());
    EXPECT_FALSE(p->isEmitting());
    run(1.05f);  // ...until it dies out
    EXPECT_TRUE(p->isStopped());
    p->Play();
    p->Emit(3);
    // Unlike the plain Stop above, this removes living particles at once; the first argument
    // includes the children.
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleTest, OneShotEffectStopsAfterItsDurationAndLastParticle) {
    ParticleSystem* p = make("Confetti");
    p->main.loop = false;
    p->main.duration = 0.5f;
    p->main.startLifetime = 1.f;
    p->emission.rateOverTime = 10.f;
    p->emission.burstCount = 30;
    p->Play();
    run(0.6f);
    EXPECT_FALSE(p->isEmitting());
    // Emission ended at 0.5 s, but the system plays on until its last particle is gone.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->particleCount(), 35, 1);  // the burst and half a second of rate
    // Now at 1.6 s: the last particle was born by 0.5 s and lived 1 s, so nothing is left after
    // 1.5 s.
    run(1.f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);

    // A looping one bursts again every cycle.
    p->main.loop = true;
    // Without a rate just the bursts count. The duration is still 0.5 s, so the checks at 0.25,
    // 0.35 and 0.55 s see the first burst alive, dead after its 0.3 s, and the second burst.
    p->emission.rateOverTime = 0;
    p->main.startLifetime = 0.3f;
    p->Play();
    run(0.25f);
    EXPECT_EQ(p->particleCount(), 30);
    run(0.1f);
    EXPECT_EQ(p->particleCount(), 0);
    run(0.2f);
    EXPECT_EQ(p->particleCount(), 30);
}

TEST_F(ParticleTest, PlayOnAwakeFollowsActivationAndAuthoredFields) {
    LoadContext ctx;
    ctx.file = "inline";
    GameObject* g = nullptr;
    {
        // Without the hold the system could wake before its authored fields are read, and so miss
        // playOnAwake.
        World::LifecycleHold hold(world);
        ObjectReader reader(world.nodeFactory(), ctx);
        g = reader.Read(json::parse(R"({"name": "Splash", "components": [{"type": "ParticleSystem", "playOnAwake": true,
            "main": {"loop": false, "duration": 2, "startLifetime": 0.5}, "emission": {"rateOverTime": 4, "burstCount": 2}}]})"),
                        nullptr);
        reader.Finish();
    }
    world.runCreation(*g);
    auto* p = g->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->main.loop);
    EXPECT_FLOAT_EQ(p->main.duration, 2.f);
    EXPECT_EQ(p->emission.burstCount, 2);
    // Nobody called Play: the authored flag started the system when the object was created.
    EXPECT_TRUE(p->isPlaying());
    run(0.1f);
    g->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    // Switching the object off removes its particles as well, so they do not reappear when it
    // comes back.
    EXPECT_EQ(p->particleCount(), 0);
    g->SetActive(true);
    EXPECT_TRUE(p->isPlaying());

    // The flag is looked at on each activation, so clearing it now stops the next one from
    // playing.
    p->playOnAwake = false;
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FALSE(p->isPlaying());
    ASSERT_FALSE(p->record().empty());
    // The starts made by activation are logged like direct ones, while switching the object off
    // adds no entry after them.
    EXPECT_EQ(p->record().back().kind, ParticleRecordKind::Play);
}

TEST_F(ParticleTest, TrailSamplesTheMovingObjectUntilClearedOrStopped) {
    GameObject* note = world.CreateObject("Banknote");
    auto* t = note->AddComponent<TrailRenderer>();
    t->time = 0.1f;
    t->minVertexDistance = 0.5f;
    // The moves are 1 apart, above the minimum distance of 0.5, so each step adds a point. Five
    // steps take 0.05 s, too short for a point to reach the 0.1 s age limit.
    for (int i = 0; i < 5; ++i) {
        note->transform().setPosition({static_cast<float>(i), 0, 0});
        world.Step(0.01f);
    }
    EXPECT_EQ(t->positionCount(), 5);
    EXPECT_EQ(t->GetPosition(4), (Vec3{4, 0, 0}));
    note->transform().setPosition({4.1f, 0, 0});  // too close to the last point
    world.Step(0.01f);
    EXPECT_EQ(t->positionCount(), 5);

    t->Clear();
    EXPECT_EQ(t->positionCount(), 0);
    EXPECT_EQ(t->clearCount(), 1);
    t->emitting = false;
    note->transform().setPosition({9, 0, 0});
    world.Step(0.01f);
    EXPECT_EQ(t->positionCount(), 0);

    t->emitting = true;
    // Takes a fresh point at the new place; the clear above has left nothing at the old positions.
    world.Step(0.01f);
    // Lasts twice the trail's time, so points that can fade have done so.
    world.Run(0.2f, 0.01f);  // standing still: the old points fade, only the head is left
    EXPECT_EQ(t->positionCount(), 1);
    EXPECT_EQ(t->GetPosition(0), (Vec3{9, 0, 0}));
}

// Particles fly from the effect within its cone at its speed, fall with its gravity, stay where they are
// when the effect moves on, and come from the effect's own random sequence: playing one leaves the game's
// random numbers as they were, and the same effect gives the same particles each run.
TEST_F(ParticleTest, ParticlesFlyWithinTheConeAndLeaveTheGamesRandomNumbersAlone) {
    // Builds a new effect with the same settings each time; gravity is the one difference, so two
    // bursts can be compared particle by particle.
    auto burst = [&](float gravity) {
        ParticleSystem* p = make("Sparkles");
        p->transform().setPosition({1, 2, 3});
        p->main.startLifetime = 2;
        p->main.startSpeed = 2;
        p->main.gravityModifier = gravity;
        p->shape.angle = 30;
        p->shape.radius = 0.5f;
        p->emission.rateOverTime = 0;
        p->Emit(40);
        return p;
    };
    Random::InitState(7);
    const float before = Random::value();
    // Seeding again rewinds the game's sequence: if the burst drew a number, the next value would
    // no longer equal the first.
    Random::InitState(7);
    ParticleSystem* p = burst(0);
    EXPECT_FLOAT_EQ(Random::value(), before) << "the effect drew from the game's random numbers";

    for (const Particle& q : p->particles()) {
        // Particles start on a flat disc of radius 0.5 around the effect at (1, 2, 3), so x and z
        // vary while y stays at 2.
        EXPECT_LE(std::hypot(q.position.x - 1, q.position.z - 3), 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(q.position.y, 2.f);
        EXPECT_NEAR(q.velocity.magnitude(), 2.f, 1e-4f);
        // The cone opens along y, so y over the speed of 2 is the cosine of the angle from its
        // axis and must be at least cos 30, about 0.866.
        EXPECT_GE(q.velocity.y / 2.f, std::cos(30 * kDeg2Rad) - 1e-4f) << "outside the cone";
    }
    // A copy, because the run below moves the particles in the system's own list.
    std::vector<Particle> start = p->particles();
    p->transform().setPosition({50, 0, 0});  // the effect moves on; its particles do not follow
    run(0.5f);
    ASSERT_EQ(p->particles().size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) {
        const Vec3 expected = start[i].position + start[i].velocity * 0.5f;
        EXPECT_NEAR((p->particles()[i].position - expected).magnitude(), 0.f, 1e-3f);
        // Alpha falls evenly with age: 0.5 s of a 2 s life leaves 1 - 0.25 = 0.75.
        EXPECT_NEAR(p->particles()[i].alpha(), 0.75f, 0.01f);
    }

    ParticleSystem* falling = burst(1);
    EXPECT_EQ(falling->particles()[0].velocity, start[0].velocity) << "the same effect, the same particles";
    run(0.5f);
    // After half a second gravity has taken 9.81 * 0.5, about 4.9, off the upward speed.
    EXPECT_NEAR(falling->particles()[0].velocity.y, start[0].velocity.y - 9.81f * 0.5f, 0.01f);
}
