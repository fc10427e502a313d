// A scene whose file is broken never counts as loaded: not in the loaded list, not active, no sceneLoaded.
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;
using namespace reader_test;

namespace {
// The folder and the world are made anew for each test, so one test's failed load cannot colour
// the next.
class FailedSceneLoad : public ::testing::Test {
protected:
    // Dangling holds a sound Door before a child names a template that was never written, while
    // Malformed is valid JSON with lists where texts belong.
    void SetUp() override {
        assets.scenes({"Good", "Dangling", "Malformed"});
        assets.write("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
        assets.write("scenes/Dangling.json",
                     R"({"objects": [{"name": "Door"}, {"name": "Lonely", "children": [{"template": "Nowhere"}]}]})");
        assets.write("scenes/Malformed.json", R"({"objects": [{"name": "Door", "tag": ["x"]}, {"name": ["y"]}]})");
        world.scenes().sceneLoaded.Add([this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    }
    // Declared before the world, so the folder is made first and removed only after the world is
    // gone.
    TempAssets assets;
    World world;
    std::vector<std::string> loaded;
};
}  // namespace

TEST_F(FailedSceneLoad, ImmediateLoadsGiveNullAndLeaveNoSceneBehind) {
    for (const char* name : {"Dangling", "Malformed"}) {
        for (auto mode : {LoadSceneMode::Additive, LoadSceneMode::Single}) {
            // Each combination starts with Good loaded, so whether Keeper is there afterwards
            // shows what the failed load did to it.
            ASSERT_NE(world.scenes().LoadSceneNow("Good"), nullptr);
            LogCapture log;
            Scene* s = nullptr;
            EXPECT_NO_THROW(s = world.scenes().LoadSceneNow(name, mode)) << name;
            EXPECT_EQ(s, nullptr) << name;
            EXPECT_TRUE(log.containsSubstring(std::string(name) + ".json: object")) << name;
            EXPECT_EQ(world.scenes().GetSceneByName(name), nullptr) << name;
            ASSERT_NE(world.scenes().GetActiveScene(), nullptr) << name;
            EXPECT_NE(world.scenes().GetActiveScene()->name(), name);
            EXPECT_EQ(world.Find("Door"), nullptr) << name;  // what was read before the fault is gone
            // An additive failure keeps what was loaded; a single one has already unloaded it.
            EXPECT_EQ(world.Find("Keeper") != nullptr, mode == LoadSceneMode::Additive) << name;
            world.Step(0.016f);  // objects made afterwards go into a live scene
            EXPECT_NE(world.CreateObject("After")->scene(), nullptr);
        }
    }
    for (auto& n : loaded) EXPECT_EQ(n, "Good");
}

TEST_F(FailedSceneLoad, AsyncLoadReportsFailureOnce) {
    world.scenes().LoadSceneNow("Good");
    // Drops the entry that Good just made, so an empty list at the end speaks for the async load
    // alone.
    loaded.clear();
    auto op = world.scenes().LoadSceneAsync("Dangling", LoadSceneMode::Additive);
    int completions = 0;
    // Added before the first Step: a completion raised inside LoadSceneAsync itself would have to
    // reach this handler too for the count to be 1.
    op->completed.Add([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.failed());
        EXPECT_EQ(o.scene(), nullptr);
    });
    // More steps than one, so a failure reported again on a later step would push the count past
    // 1.
    for (int i = 0; i < 4; ++i) world.Step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(world.scenes().GetSceneByName("Dangling"), nullptr);
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Good");
}
