// The squares the renderer draws for effects: one per living particle in the effect's colour and size,
// fading with age, none for an effect with nothing alive (it once drew a pulsing ball for any playing one).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/ParticleSystem.h"
#include "platform/render/ParticleQuads.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;
using engine::render::CollectParticleQuads;
using engine::render::ParticleQuad;

namespace {

class ParticleQuadsTest : public ::testing::Test {
protected:
    // Makes a stopped, empty effect with known settings. The component is stopped and cleared
    // before it is configured, so no particle with default settings remains. The rate is 0, so
    // particles come only from Emit() or from what a test sets itself. The lifetime of 1 s makes a
    // particle's age in seconds equal to the share of its life that has passed.
    ParticleSystem* make(Vec3 at = {}) {
        GameObject* g = world.CreateObject("Fx");
        g->transform().setPosition(at);
        auto* p = g->AddComponent<ParticleSystem>();
        p->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        p->main.startLifetime = 1;
        p->main.startSize = 0.3f;
        p->main.startColor = Color(1, 0.8f, 0.2f, 0.9f);
        p->main.startSpeed = 1;
        p->emission.rateOverTime = 0;
        return p;
    }
    // The eye looks down at 45 degrees, and its line of sight passes through the world's origin.
    std::vector<ParticleQuad> quads(ParticleSystem* p) {
        std::vector<ParticleQuad> out;
        CollectParticleQuads({p}, {0, 10, -10}, Vec3{0, -1, 1}.normalized(), out);
        return out;
    }
    World world;
};

TEST_F(ParticleQuadsTest, AnEffectWithNothingAliveDrawsNothing) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> setUp;
        size_t drawn;
    };
    const Case cases[] = {
        {"playing without rate or burst", [](ParticleSystem& p) { p.Play(); }, 0},
        {"playing with emission off", [](ParticleSystem& p) { p.emission.rateOverTime = 50; p.emission.enabled = false; p.Play(); }, 0},
        {"a burst, then cleared", [](ParticleSystem& p) { p.emission.burstCount = 5; p.Play(); p.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }, 0},
        {"a burst, outlived", [](ParticleSystem& p) { p.main.loop = false; p.main.duration = 0.2f; p.emission.burstCount = 5; p.Play(); }, 0},
        {"a burst of five, alive", [](ParticleSystem& p) { p.main.startLifetime = 10; p.emission.burstCount = 5; p.Play(); }, 5},
        {"alive but of no size", [](ParticleSystem& p) { p.main.startLifetime = 10; p.main.startSize = 0; p.Emit(5); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* p = make();
        c.setUp(*p);
        // The run of 1.5 s outlasts the 1 s lifetime from make(), so a burst that does not repeat
        // is gone by now. The cases that need living particles raise the lifetime to 10 s.
        world.Run(1.5f, 0.01f);
        EXPECT_EQ(quads(p).size(), c.drawn);
        world.Destroy(&p->gameObject());
        world.Step(0.01f);
    }
}

TEST_F(ParticleQuadsTest, ParticlesShowTheEffectsColourAndSizeAndFadeOverTheirLife) {
    ParticleSystem* p = make({2, 0, 3});
    p->Emit(4);
    world.Step(0.01f);
    std::vector<ParticleQuad> born = quads(p);
    ASSERT_EQ(born.size(), 4u);
    for (const ParticleQuad& q : born) {
        EXPECT_FLOAT_EQ(q.size, 0.3f);
        EXPECT_FLOAT_EQ(q.color.r, 1.f);
        EXPECT_FLOAT_EQ(q.color.g, 0.8f);
        EXPECT_FLOAT_EQ(q.color.b, 0.2f);
        // One step of 0.01 s has already faded the alpha to about 0.9 * 0.99 = 0.891, hence the
        // tolerance.
        EXPECT_NEAR(q.color.a, 0.9f, 0.02f);
        EXPECT_LT((q.center - Vec3{2, 0, 3}).magnitude(), 1.1f) << "born at the effect";
    }
    world.Run(0.5f, 0.01f);
    // The age is now about 0.51 s, so the alpha is near 0.9 * 0.49 = 0.44.
    for (const ParticleQuad& q : quads(p)) EXPECT_NEAR(q.color.a, 0.45f, 0.03f);
    world.Run(0.3f, 0.01f);
    // At about 0.81 s the alpha is near 0.9 * 0.19 = 0.17.
    for (const ParticleQuad& q : quads(p)) EXPECT_NEAR(q.color.a, 0.18f, 0.03f);
    // This takes the age to about 1.06 s, past the lifetime.
    world.Run(0.25f, 0.01f);
    EXPECT_TRUE(quads(p).empty());
}

TEST_F(ParticleQuadsTest, SquaresComeFarthestFirst) {
    ParticleSystem* near = make({0, 0, 0});
    ParticleSystem* far = make({0, 0, 20});
    near->Emit(3);
    far->Emit(3);
    std::vector<ParticleQuad> out;
    const Vec3 eye{0, 10, -10}, forward = Vec3{0, -1, 1}.normalized();
    // The nearer effect is passed first, so plain collecting order would fail. Depth is measured
    // along the view direction: about 14.1 for the effect at the origin and 28.3 for the one at z
    // = 20.
    CollectParticleQuads({near, far}, eye, forward, out);
    ASSERT_EQ(out.size(), 6u);
    for (size_t i = 1; i < out.size(); ++i) EXPECT_GE(Vec3::Dot(out[i - 1].center - eye, forward), Vec3::Dot(out[i].center - eye, forward));
    EXPECT_GT(out.front().center.z, 10.f);
}

}  // namespace
