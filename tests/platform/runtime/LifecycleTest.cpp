#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/World.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Probe : Component {
    std::string id;
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

Probe* addProbe(GameObject* g, const std::string& id) {
    auto p = g->AddComponent<Probe>();
    p->id = id;
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, RunsInEngineOrderAndStartsBeforeFirstUpdate) {
    GameObject* g = world.CreateObject("a");
    // Awake/OnEnable run at once when added to an active object; the id is set afterwards here,
    // so give the probe its id through a subclass-free path: check the counts instead.
    calls.clear();
    auto* p = g->AddComponent<Probe>();
    p->id = "a";
    EXPECT_EQ(calls, (std::vector<std::string>{".Awake", ".OnEnable"}));
    calls.clear();
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* g = world.CreateObject("a");
    g->SetActive(false);
    auto* p = addProbe(g, "a");
    (void)p;
    world.Step(0.016f);
    EXPECT_TRUE(calls.empty());
    g->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    g->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", &parent->transform());
    addProbe(parent, "p");
    addProbe(child, "c");
    Ref<GameObject> pr(parent), cr(child);
    Ref<Probe> probe(child->GetComponent<Probe>());
    world.Step(0.016f);
    calls.clear();
    Destroy(parent);
    EXPECT_TRUE(pr);  // still there until the frame ends
    world.Step(0.016f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_TRUE(probe == nullptr);
    // Updates of the destroyed objects no longer run once destroy was requested.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRunsAwakeAtOnce) {
    GameObject* src = world.CreateObject("src");
    GameObject* kid = world.CreateObject("kid", &src->transform());
    kid->transform().setLocalPosition({1, 2, 3});
    addProbe(src, "s");
    calls.clear();
    GameObject* copy = world.Instantiate(*src, Vec3{5, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "src(Clone)");
    EXPECT_EQ(calls.size(), 2u);  // Awake + OnEnable of the copied probe
    ASSERT_EQ(copy->transform().childCount(), 1u);
    EXPECT_EQ(copy->transform().GetChild(0)->position(), (Vec3{6, 2, 3}));
}
