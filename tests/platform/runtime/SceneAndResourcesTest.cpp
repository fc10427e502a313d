/*
 * Loads scenes, templates and assets from JSON fixtures and checks the objects that result: field
 * values, references between objects, shared assets and copied templates. Loading finds types and
 * fields by the names registered during static initialization, so that registration has to come
 * before any test. LoadSceneNow acts at once, while the other scene loads and unloads are queued
 * and take effect as the world steps. Broken files and refused destroys are judged by the messages
 * captured from the log. The last test writes and reads a registered record without any scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {
enum class Pace { Slow, Fast };

struct TestItem : Asset {
    int cashPrice = 0;
    std::string displayName;
};

// A plain record held by value in SceneProbe's list. Its reference is still resolved to a live
// object of the scene, as the check on slots[0] shows.
struct Slot {
    int capacity = 0;
    Ref<GameObject> spot;
};

// Shared by the probes and by the completion handler of the async test, so one list shows the
// order among them. SetUp empties it, since it outlives each test.
std::vector<std::string> events;

struct SceneProbe : Component {
    std::string label;
    float speed = 1;
    Pace kind = Pace::Slow;
    Ref<GameObject> target;
    std::shared_ptr<TestItem> item;
    std::vector<Slot> slots;
    void Awake() override { events.push_back(label + ".Awake"); }
    void Start() override { events.push_back(label + ".Start"); }
};

// The variable's initializer runs the registrations before main starts the tests. The strings are
// the names that files use and that error messages quote, so renaming one means changing the
// fixtures too.
const bool registered = [] {
    RegisterEnum<Pace>({{"Slow", Pace::Slow}, {"Fast", Pace::Fast}});
    RegisterAsset<TestItem>("TestItem", [](auto& t) {
        t.field("cashPrice", &TestItem::cashPrice);
        t.field("displayName", &TestItem::displayName);
    });
    RegisterRecord<Slot>("Slot", [](auto& t) {
        // The order of these calls is the order in which ToJson writes the fields.
        t.field("capacity", &Slot::capacity);
        t.field("spot", &Slot::spot);
    });
    RegisterComponent<SceneProbe, Component>("Probe", [](auto& t) {
        t.field("label", &SceneProbe::label);
        t.field("speed", &SceneProbe::speed);
        t.field("kind", &SceneProbe::kind);
        t.field("target", &SceneProbe::target);
        t.field("item", &SceneProbe::item);
        t.field("slots", &SceneProbe::slots);
    });
    return true;
}();

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The directory is a static setting that outlasts the test, so TearDown has to point it
        // back at the real assets.
        Resources::SetAssetsDir(std::string(GORVENNA_TEST_FIXTURES) + "/assets");
        testsupport::UseProjectLayers();
    }
    void TearDown() override { Resources::SetAssetsDir(GORVENNA_ASSETS_DIR); }
    World world;
};
}  // namespace

TEST_F(SceneTest, LoadsObjectsFieldsReferencesAssetsAndTemplates) {
    Scene* s = world.scenes().LoadSceneNow("Game");
    ASSERT_NE(s, nullptr);
    GameObject* shop = world.Find("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->transform().position(), (Vec3{1, 0, 2}));
    EXPECT_EQ(shop->layer(), 5);
    EXPECT_EQ(shop->tag(), "Respawn");
    auto* p = shop->GetComponent<SceneProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->kind, Pace::Fast);
    EXPECT_EQ(p->target.get(), world.Find("Door"));
    ASSERT_TRUE(p->item);
    EXPECT_EQ(p->item->cashPrice, 12);
    // Compares pointers, not contents: the scene's field and a later load must share one object.
    EXPECT_EQ(p->item, Resources::Load<TestItem>("Items/Burger"));  // identity: one asset per path
    ASSERT_EQ(p->slots.size(), 2u);
    EXPECT_EQ(p->slots[0].spot.get(), world.Find("Handle"));
    EXPECT_EQ(p->slots[1].capacity, 5);

    GameObject* alice = world.Find("Alice");
    ASSERT_NE(alice, nullptr);
    auto* ap = alice->GetComponent<SceneProbe>();
    EXPECT_EQ(ap->label, "alice");                                        // override applied
    EXPECT_EQ(ap->target.get(), &alice->transform().GetChild(0)->gameObject());  // remapped into the copy
    EXPECT_EQ(Resources::LoadAll<TestItem>("Items").size(), 2u);
}

TEST_F(SceneTest, AsyncLoadHeldAtNinetyPercentCompletesBeforeFirstStart) {
    world.scenes().LoadSceneNow("Boot");
    auto op = world.scenes().LoadSceneAsync("Game");
    // Keeps the load from taking over: it stops at 0.9 and the Boot scene, with its Root, stays in
    // place until this is set to true.
    op->allowSceneActivation = false;
    op->completed.Add([&](AsyncOperation&) { events.push_back("completed"); });
    for (int i = 0; i < 5; ++i) world.Step(0.016f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_NE(world.Find("Root"), nullptr);
    // Drops what was logged so far, so that the checks below see only the step that activates the
    // scene.
    events.clear();
    op->allowSceneActivation = true;
    world.Step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.Find("Root"), nullptr);  // single mode replaced the boot scene
    ASSERT_FALSE(events.empty());
    // Nothing is logged after the handler in the activating step. The Start of alice comes in the
    // next step, so a completed handler can still set things up before it runs.
    EXPECT_EQ(events.back(), "completed");
    world.Step(0.016f);
    EXPECT_EQ(events.back(), "alice.Start");
}

TEST_F(SceneTest, AdditiveLoadsUnloadsAndKeepAcrossLoads) {
    world.scenes().LoadSceneNow("Game");
    GameObject* keeper = world.CreateObject("Keeper");
    // Without this the keeper would belong to the active scene, Game, and go away with it when
    // Boot is loaded below.
    world.DontDestroyOnLoad(*keeper);
    world.scenes().LoadSceneAsync("Floor0", LoadSceneMode::Additive);
    world.Step(0.016f);
    world.Step(0.016f);
    ASSERT_NE(world.Find("Mall"), nullptr);
    // An additive load brings in its objects but leaves the active scene as it was.
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Game");
    world.scenes().UnloadSceneAsync("Floor0");
    world.Step(0.016f);
    EXPECT_EQ(world.Find("Mall"), nullptr);
    world.scenes().LoadScene("Boot");
    world.Step(0.016f);
    EXPECT_EQ(world.Find("Shop"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
}

TEST_F(SceneTest, PendingOperationsSkipScenesThatAreGone) {
    // An unload queued behind a single load of the same frame: the load has already unloaded the scene.
    world.scenes().LoadSceneNow("Boot");
    world.scenes().LoadScene("Game");
    auto op = world.scenes().UnloadSceneAsync("Boot");
    world.Step(0.016f);
    // Done and failed are both true: an operation whose scene is gone still completes, so code
    // waiting for it does not wait for ever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    ASSERT_NE(world.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Game");
    EXPECT_NE(world.Find("Shop"), nullptr);

    // An OnDestroy that asks to unload its own scene while a single load replaces it.
    struct UnloadsItsScene : Component {
        // Points to a variable of the test, because the component itself is gone by the time the
        // operation is checked.
        std::shared_ptr<AsyncOperation>* op = nullptr;
        void OnDestroy() override { *op = world().scenes().UnloadSceneAsync(gameObject().scene()); }
    };
    std::shared_ptr<AsyncOperation> own;
    world.CreateObject("Asker")->AddComponent<UnloadsItsScene>()->op = &own;
    world.scenes().LoadScene("Boot");
    // This step replaces the scene and so runs OnDestroy, which fills own with a new request. The
    // step after it gives that request its turn, when the scene it asks for no longer exists.
    world.Step(0.016f);
    ASSERT_TRUE(own);
    world.Step(0.016f);
    EXPECT_TRUE(own->isDone());
    EXPECT_TRUE(own->failed());
    // The late request must not unload Boot, which has taken the place of the scene it was meant
    // for.
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Boot");
    EXPECT_NE(world.Find("Root"), nullptr);
}

TEST_F(SceneTest, DestroyingAResourcesTemplateIsRefused) {
    world.scenes().LoadSceneNow("Boot");
    // This is the shared template and not a copy: loading the same path again below gives the same
    // pointer.
    GameObject* customer = Resources::LoadTemplate("Templates/Customer");
    ASSERT_NE(customer, nullptr);
    // A live bystander: refusing to destroy the template must not harm objects in the world
    // either.
    Ref<GameObject> root(world.Find("Root"));
    LogCapture log;
    Destroy(customer);
    world.DestroyImmediate(customer->GetComponent<SceneProbe>());
    world.Step(0.016f);
    // One message for each attempt, and destroying a component has its own wording. The step
    // before this would bring out a destroy that was merely put off to the end of the frame.
    EXPECT_EQ(log.count("Destroying the template 'Customer' is not allowed: it is not in the world"), 1);
    EXPECT_EQ(log.count("Destroying a component of the template 'Customer' is not allowed: it is not in the world"), 1);
    EXPECT_EQ(Resources::LoadTemplate("Templates/Customer"), customer);
    EXPECT_NE(customer->GetComponent<SceneProbe>(), nullptr);
    EXPECT_EQ(customer->transform().childCount(), 1u);
    EXPECT_TRUE(root);
    EXPECT_EQ(world.Find("Root"), root.get());
    GameObject* copy = world.Instantiate(*customer);
    ASSERT_NE(copy, nullptr);
    // The copy's reference leads to the copy's own child, not back into the template.
    EXPECT_EQ(copy->GetComponent<SceneProbe>()->target.get(), &copy->transform().GetChild(0)->gameObject());
}

TEST_F(SceneTest, BrokenAssetsNameTheFileObjectAndField) {
    // The load function makes the failing call and, for templates and assets, also checks that the
    // result is null. The expected text is a piece of the log message.
    struct Case { std::string what; std::function<void()> load; std::string expect; };
    const std::vector<Case> cases = {
        {"bad field", [] { EXPECT_EQ(Resources::LoadTemplate("Broken/BadField"), nullptr); },
         "Broken/BadField.json: object 'Bad': field 'speed': expected a number"},
        {"unknown type", [] { EXPECT_EQ(Resources::LoadAsset("Broken/UnknownType"), nullptr); },
         "Broken/UnknownType.json: unknown asset type 'NoSuchAsset'"},
        {"dangling reference", [this] { world.scenes().LoadSceneNow("BrokenRef"); },
         "BrokenRef.json: object 'Lonely': field 'target': unknown object reference 'nobody'"},
        {"not in build list", [this] { world.scenes().LoadSceneNow("Nowhere"); },
         "Scene 'Nowhere' couldn't be loaded because it is not in the build list"},
    };
    for (auto& c : cases) {
        // A new capture for each case, so that a message from an earlier one cannot satisfy a
        // later check.
        LogCapture log;
        c.load();
        EXPECT_TRUE(log.containsSubstring(c.expect)) << c.what << ": " << (log.texts().empty() ? "" : log.texts().back());
    }
    EXPECT_EQ(Resources::LoadTemplate("Broken/Missing"), nullptr);  // a missing path is just null
}

TEST(JsonRecord, WritesFieldsInRegisteredOrderAndReadsBack) {
    Slot s;
    s.capacity = 7;
    // An empty reference is written as null instead of being left out.
    EXPECT_EQ(ToJson(s), R"({"capacity":7,"spot":null})");
    // Reading is more lenient: a field that the text does not mention is no error.
    Slot back = FromJson<Slot>(R"({"capacity":9})");
    EXPECT_EQ(back.capacity, 9);
    // Text that is not JSON at all is reported as an AssetError, so callers need not know the
    // parser's own exceptions.
    EXPECT_THROW(FromJson<Slot>("{nope"), AssetError);
}
