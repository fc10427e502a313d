#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
std::vector<std::string> lifecycleCalls;

struct Probe : Component {
    std::string id;
    void Awake() override { lifecycleCalls.push_back(id + ".Awake"); }
    void OnEnable() override { lifecycleCalls.push_back(id + ".OnEnable"); }
    void Start() override { lifecycleCalls.push_back(id + ".Start"); }
    void Update() override { lifecycleCalls.push_back(id + ".Update"); }
    void LateUpdate() override { lifecycleCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { lifecycleCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { lifecycleCalls.push_back(id + ".OnDestroy"); }
};

// Runs a hook from inside the frame (after the frame's starts), as game code does.
struct Hook : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

// Makes a copy of a template under its own object while that object is being destroyed.
struct SpawnsOnDestroy : Component {
    const GameObject* original = nullptr;
    Ref<GameObject>* spawned = nullptr;
    void OnDestroy() override { *spawned = world().Instantiate(*original, &transform()); }
};

Probe* addProbe(GameObject* g, const std::string& id) {
    auto p = g->AddComponent<Probe>();
    p->id = id;
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { lifecycleCalls.clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, RunsInEngineOrderAndStartsBeforeFirstUpdate) {
    GameObject* g = world.CreateObject("a");
    // Awake/OnEnable run at once when added to an active object; the id is set afterwards here,
    // so give the probe its id through a subclass-free path: check the counts instead.
    lifecycleCalls.clear();
    auto* p = g->AddComponent<Probe>();
    p->id = "a";
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{".Awake", ".OnEnable"}));
    lifecycleCalls.clear();
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* g = world.CreateObject("a");
    g->SetActive(false);
    auto* p = addProbe(g, "a");
    (void)p;
    world.Step(0.016f);
    EXPECT_TRUE(lifecycleCalls.empty());
    g->SetActive(true);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    lifecycleCalls.clear();
    g->SetActive(false);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", &parent->transform());
    addProbe(parent, "p");
    addProbe(child, "c");
    Ref<GameObject> pr(parent), cr(child);
    Ref<Probe> probe(child->GetComponent<Probe>());
    world.Step(0.016f);
    lifecycleCalls.clear();
    Destroy(parent);
    EXPECT_TRUE(pr);  // still there until the frame ends
    world.Step(0.016f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_TRUE(probe == nullptr);
    // Updates of the destroyed objects no longer run once destroy was requested.
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRunsAwakeAtOnce) {
    GameObject* src = world.CreateObject("src");
    GameObject* kid = world.CreateObject("kid", &src->transform());
    kid->transform().setLocalPosition({1, 2, 3});
    addProbe(src, "s");
    lifecycleCalls.clear();
    GameObject* copy = world.Instantiate(*src, Vec3{5, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "src(Clone)");
    EXPECT_EQ(lifecycleCalls.size(), 2u);  // Awake + OnEnable of the copied probe
    ASSERT_EQ(copy->transform().childCount(), 1u);
    EXPECT_EQ(copy->transform().GetChild(0)->position(), (Vec3{6, 2, 3}));
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsFirstStartLeavesEveryQueue) {
    // A prop that gains a rigidbody and is released in the same frame: the new component never starts.
    struct Case { const char* name; std::function<void(World&, Probe*)> destroy; };
    const Case cases[] = {
        {"deferred component", [](World&, Probe* p) { Destroy(p); }},
        {"immediate component", [](World& w, Probe* p) { w.DestroyImmediate(p); }},
        {"deferred object", [](World&, Probe* p) { Destroy(&p->gameObject()); }},
        {"immediate object", [](World& w, Probe* p) { w.DestroyImmediate(&p->gameObject()); }},
    };
    for (auto& c : cases) {
        lifecycleCalls.clear();
        World w;
        Hook* hook = w.CreateObject("hook")->AddComponent<Hook>();
        GameObject* prop = w.CreateObject("prop");
        w.Step(0.016f);  // the hook starts
        hook->onUpdate = [&] {
            Probe* p = addProbe(prop, "p");
            p->Invoke(0.02f, [] { lifecycleCalls.push_back("invoked"); });
            c.destroy(w, p);
        };
        w.Step(0.016f);
        w.Step(0.016f);
        w.Step(0.016f);
        for (auto& line : lifecycleCalls)
            EXPECT_TRUE(line != "p.Start" && line != "p.Update" && line != "invoked") << c.name << ": " << line;
    }
    // Destroyed outside a frame, before the frame's starts run.
    lifecycleCalls.clear();
    Probe* p = addProbe(world.CreateObject("q"), "q");
    world.DestroyImmediate(p);
    world.Step(0.016f);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{".Awake", ".OnEnable", "q.OnDisable", "q.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyTakesWhatIsUnderTheObjectAtTheEndOfTheFrame) {
    GameObject* parent = world.CreateObject("p");
    GameObject* leaving = world.CreateObject("leaving", &parent->transform());
    GameObject* staying = world.CreateObject("staying", &parent->transform());
    GameObject* joining = world.CreateObject("joining");
    addProbe(leaving, "l");
    addProbe(joining, "j");
    Ref<GameObject> pr(parent), sr(staying), lr(leaving), jr(joining);
    world.Step(0.016f);
    Destroy(parent);
    EXPECT_EQ(world.Find("leaving"), nullptr);
    EXPECT_EQ(leaving->GetComponent<Probe>(), nullptr);
    leaving->transform().SetParent(nullptr);  // re-parented out before the frame ends: survives
    joining->transform().SetParent(&parent->transform());  // parented in: goes with the parent
    EXPECT_EQ(world.Find("leaving"), leaving);
    EXPECT_NE(leaving->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(world.Find("joining"), nullptr);
    EXPECT_EQ(joining->GetComponent<Probe>(), nullptr);
    lifecycleCalls.clear();
    world.Step(0.016f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(sr);
    EXPECT_FALSE(jr);
    ASSERT_TRUE(lr);
    EXPECT_FALSE(leaving->destroyRequested());
    EXPECT_EQ(world.Find("leaving"), leaving);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"l.Update", "l.LateUpdate", "j.OnDisable", "j.OnDestroy"}));
    world.DestroyImmediate(leaving);

    // A child that missed its Start (and its Awake) while marked gets them once it is out.
    GameObject* p2 = world.CreateObject("p2");
    Hook* hook = world.CreateObject("hook")->AddComponent<Hook>();
    world.Step(0.016f);
    GameObject* kid = world.CreateObject("kid", &p2->transform());
    addProbe(kid, "k");
    Destroy(p2);
    GameObject* late = world.CreateObject("late", &p2->transform());  // created under a doomed object
    EXPECT_TRUE(late->destroyRequested());
    lifecycleCalls.clear();
    addProbe(late, "late");
    EXPECT_TRUE(lifecycleCalls.empty());
    hook->onUpdate = [&] {
        kid->transform().SetParent(nullptr);
        late->transform().SetParent(nullptr);
    };
    world.Step(0.016f);  // the frame's starts pass over the marked probe; the hook moves it out
    world.Step(0.016f);
    ASSERT_NE(world.Find("kid"), nullptr);
    ASSERT_NE(world.Find("late"), nullptr);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "k.Start", "late.Start", "k.Update",
                                               "late.Update", "k.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsMadeUnderADyingObjectGoWithIt) {
    GameObject* tmpl = world.CreateObject("bit");
    addProbe(tmpl, "b");
    GameObject* host = world.CreateObject("host");
    Ref<GameObject> spawned;
    auto* spawner = host->AddComponent<SpawnsOnDestroy>();
    spawner->original = tmpl;
    spawner->spawned = &spawned;
    world.Step(0.016f);
    Destroy(host);
    world.Step(0.016f);
    EXPECT_FALSE(spawned);
    EXPECT_EQ(world.Find("bit(Clone)"), nullptr);

    // The same when the object goes at once, and when a child is moved out from an OnDestroy.
    GameObject* host2 = world.CreateObject("host2");
    auto* spawner2 = host2->AddComponent<SpawnsOnDestroy>();
    spawner2->original = tmpl;
    spawner2->spawned = &spawned;
    world.DestroyImmediate(host2);
    EXPECT_FALSE(spawned);
    struct MovesChildOut : Component {
        Transform* child = nullptr;
        void OnDestroy() override { child->SetParent(nullptr); }
    };
    GameObject* host3 = world.CreateObject("host3");
    GameObject* kid = world.CreateObject("kid", &host3->transform());
    host3->AddComponent<MovesChildOut>()->child = &kid->transform();
    world.DestroyImmediate(host3);  // the kid was under it when its destroy began: it goes too
    EXPECT_EQ(world.Find("kid"), nullptr);
    world.Step(0.016f);
    EXPECT_EQ(world.AllObjects(true).size(), 1u);  // only "bit" is left
}

TEST_F(LifecycleTest, DestroyingATemplateOutsideTheWorldIsRefused) {
    auto tmpl = GameObject::CreateDetached("Template", nullptr);
    auto part = GameObject::CreateDetached("Part", &tmpl->transform());
    GameObject* live = world.CreateObject("live");
    Ref<GameObject> tr(tmpl.get()), lr(live);
    using DestroyFn = void (*)(World&, GameObject*);
    const DestroyFn ways[] = {[](World& w, GameObject* g) { w.Destroy(g); },
                              [](World& w, GameObject* g) { w.DestroyImmediate(g); }};
    for (DestroyFn destroy : ways) {
        LogCapture log;
        destroy(world, tmpl.get());
        world.Step(0.016f);
        EXPECT_TRUE(log.contains("Destroying the template 'Template' is not allowed: it is not in the world"));
        EXPECT_TRUE(tr);
        EXPECT_TRUE(lr);
        EXPECT_FALSE(tmpl->destroyRequested());
        EXPECT_EQ(tmpl->transform().childCount(), 1u);
        EXPECT_EQ(world.Find("live"), live);
    }
}
