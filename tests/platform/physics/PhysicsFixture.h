/*
 * Gives 3D physics tests a world that moves only when they step it. A test places objects through
 * the helpers, adds a ContactLog where it wants to observe, calls Steps, and then reads the
 * recorded events. The collider helpers add no rigidbody, so a test that needs a moving object
 * adds the body itself. Events pile up in arrival order and are not cleared between steps.
 */
#pragma once
// A world with helpers to place colliders and bodies, and a component that records contact callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace engine::test {

// Logs "enter:Other", "stay:Other", "exit:Other", "hit:Other", "part:Other" as callbacks arrive.
struct ContactLog : Component {
    std::vector<std::string> events;
    // Filled by collision enters only, so its indexes do not match those of events.
    std::vector<Collision> hits;
    void OnTriggerEnter(Collider& o) override { events.push_back("enter:" + o.gameObject().name()); }
    void OnTriggerStay(Collider& o) override { events.push_back("stay:" + o.gameObject().name()); }
    void OnTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        hits.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("part:" + c.gameObject->name()); }
    // Matches the whole string, prefix included, as in "stay:Floor".
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;  // one fixed step per frame

    GameObject* Object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().setPosition(position);
        return g;
    }
    // Size and trigger flag are set after the collider has been added, so it first exists with its
    // defaults.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    SphereCollider* Ball(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<SphereCollider>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return c;
    }
    // A floor whose top face is at y = 0.
    BoxCollider* Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {40, 1, 40}); }
    // Advances n * 0.02 seconds; nothing is simulated between calls.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Looks the physics system up in the fixture's own world.
    PhysicsWorld& physics() { return world.system<PhysicsWorld>(); }

    World world;
};

}  // namespace engine::test
