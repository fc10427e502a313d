// One 3D physics step of a busy mall floor: 500 static colliders (shelves, pillars, zone triggers) and
// 200 characters walking circles through them, as kinematic capsules or as character controllers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

// Counts the ground too: the loop in buildFloor starts at 1, leaving 499 other colliders.
constexpr int kStatics = 500;
constexpr int kCharacters = 200;
constexpr float kDt = 0.02f;

// Small repeatable number source. The seed is fixed and each benchmark starts a new one, so both
// get the same floor and the same walkers as long as the order of draws is unchanged.
struct Lcg {
    uint32_t s = 12345;
    float next() {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        s = s * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and
        // always below 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

struct Walker {
    Vec3 centre;
    float radius, phase, speed;
    // Position depends on t alone. Dividing by the radius makes speed a ground speed: radius 2 and
    // speed 4 turn 2 radians a second.
    Vec3 at(float t) const {
        float a = phase + speed * t / radius;
        return centre + Vec3{std::cos(a) * radius, 0, std::sin(a) * radius};
    }
};

// A 100 x 80 floor: one ground box, shelves, pillars and a trigger zone in every fourth place.
void buildFloor(Lcg& rng) {
    GameObject* ground = GameObject::Create("Ground");
    // Centred half its height below zero, so the top is at height 0, spanning x from 0 to 100 and
    // z from 0 to 80.
    ground->transform().setPosition({50, -0.5f, 40});
    ground->AddComponent<BoxCollider>()->setSize({100, 1, 80});
    for (int i = 1; i < kStatics; ++i) {
        // Braces evaluate their values left to right, which keeps the draws in a fixed order.
        Vec3 p{rng.range(2, 98), 0, rng.range(2, 78)};
        GameObject* g = GameObject::Create("Static");
        g->transform().setPosition(p);
        g->transform().setEulerAngles({0, rng.range(0, 90), 0});
        // Yields 124 zones and 125 each of shelves, pillars and bins. Each centre is raised by
        // half the shape's height so that it rests on the ground.
        switch (i % 4) {
            case 0: {
                auto* zone = g->AddComponent<BoxCollider>();
                zone->setSize({3, 1, 3});
                zone->setCenter({0, 0.5f, 0});
                zone->setIsTrigger(true);
                break;
            }
            case 1: {
                auto* shelf = g->AddComponent<BoxCollider>();
                shelf->setSize({2, 2, 0.6f});
                shelf->setCenter({0, 1, 0});
                break;
            }
            case 2: {
                auto* pillar = g->AddComponent<CapsuleCollider>();
                pillar->setRadius(0.3f);
                pillar->setHeight(3);
                pillar->setCenter({0, 1.5f, 0});
                break;
            }
            default: {
                auto* bin = g->AddComponent<SphereCollider>();
                bin->setRadius(0.4f);
                bin->setCenter({0, 0.4f, 0});
                break;
            }
        }
    }
}

std::vector<Walker> makeWalkers(Lcg& rng) {
    std::vector<Walker> w;
    for (int i = 0; i < kCharacters; ++i)
        w.push_back({{rng.range(8, 92), 0, rng.range(8, 72)}, rng.range(2, 6), rng.range(0, 6.28f), rng.range(1, 4)});
    return w;
}

// Sets each body's target from its circle, then runs the physics step directly, without a whole
// world frame. The moves are part of the timed work.
void BM_PhysicsStep_KinematicCapsules(benchmark::State& state) {
    World world;
    Lcg rng;
    buildFloor(rng);
    std::vector<Walker> walkers = makeWalkers(rng);
    std::vector<Rigidbody*> bodies;
    for (const Walker& w : walkers) {
        GameObject* g = GameObject::Create("Customer");
        g->transform().setPosition(w.at(0));
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        capsule->setCenter({0, 0.9f, 0});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        bodies.push_back(rb);
    }
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    float t = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        t += kDt;
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->MovePosition(walkers[i].at(t));
        physics.OnFixedStep(kDt);
        pairs += physics.contactPairCount();
    }
    // Averaged over iterations: 3000 pairs in 10 steps report 300.
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep_KinematicCapsules)->Unit(benchmark::kMicrosecond);

// Same floor and circles as the capsule run, but each character is moved by its own Move call
// before the step, and that cost is timed too.
void BM_PhysicsStep_CharacterControllers(benchmark::State& state) {
    World world;
    Lcg rng;
    buildFloor(rng);
    std::vector<Walker> walkers = makeWalkers(rng);
    std::vector<CharacterController*> characters;
    for (const Walker& w : walkers) {
        GameObject* g = GameObject::Create("Customer");
        // Starts 0.01 above the ground so that it doesn't begin in contact.
        g->transform().setPosition(w.at(0) + Vec3{0, 0.01f, 0});
        auto* cc = g->AddComponent<CharacterController>();
        cc->setRadius(0.3f);
        cc->setHeight(1.8f);
        cc->setCenter({0, 0.9f, 0});
        characters.push_back(cc);
    }
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    float t = 0;
    size_t pairs = 0;
    for (auto _ : state) {
        t += kDt;
        for (size_t i = 0; i < characters.size(); ++i) {
            CharacterController* cc = characters[i];
            Vec3 target = walkers[i].at(t);
            Vec3 p = cc->transform().position();
            // Measured from where the character really is, so one held back by a shelf heads for
            // the current point of its circle. The small downward part presses it to the ground.
            cc->Move({target.x - p.x, -0.01f, target.z - p.z});
        }
        physics.OnFixedStep(kDt);
        pairs += physics.contactPairCount();
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep_CharacterControllers)->Unit(benchmark::kMicrosecond);

}  // namespace
