// The world calls Update, FixedUpdate and LateUpdate only on components whose type overrides them;
// the calls each component gets, and their order, stay what a single list of everyone gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/World.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Still : Component {};
struct Updates : Component {
    std::string id = "u";
    void Update() override { calls.push_back(id + ".Update"); }
};
struct UpdatesToo : Updates {};  // the override comes from its base
struct LateOnly : Component {
    void LateUpdate() override { calls.push_back("late.LateUpdate"); }
};
struct FixedOnly : Component {
    void FixedUpdate() override { calls.push_back("fixed.FixedUpdate"); }
};
class Hidden : public Component {
    void Update() override { calls.push_back("hidden.Update"); }  // out of reach from outside
};
struct Disabler : Component {
    Component* victim = nullptr;
    void Update() override {
        calls.push_back("disabler.Update");
        victim->setEnabled(false);
    }
};

static_assert(FrameCallsOf<Still>() == 0);
static_assert(FrameCallsOf<Updates>() == UpdateCall);
static_assert(FrameCallsOf<UpdatesToo>() == UpdateCall);
static_assert(FrameCallsOf<LateOnly>() == LateUpdateCall);
static_assert(FrameCallsOf<FixedOnly>() == FixedUpdateCall);
static_assert(FrameCallsOf<Hidden>() == UpdateCall);

class FrameCallsTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    World world;
};
}  // namespace

TEST_F(FrameCallsTest, EachCallReachesTheTypesThatOverrideItInEnableOrder) {
    world.time().fixedDeltaTime = 0.1f;
    GameObject* g = world.CreateObject("g");
    g->AddComponent<Still>();
    g->AddComponent<LateOnly>();
    g->AddComponent<Updates>()->id = "first";
    g->AddComponent<Hidden>();
    g->AddComponent<FixedOnly>();
    g->AddComponent<UpdatesToo>()->id = "second";
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.FixedUpdate", "first.Update", "hidden.Update", "second.Update",
                                               "late.LateUpdate"}));

    // A copy gets the same calls (its ids are not copied: they are no authored field).
    calls.clear();
    world.Instantiate(*g);
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed.FixedUpdate", "fixed.FixedUpdate", "first.Update",
                                               "hidden.Update", "second.Update", "u.Update", "hidden.Update",
                                               "u.Update", "late.LateUpdate", "late.LateUpdate"}));
}

TEST_F(FrameCallsTest, DisabledOrDestroyedComponentsLeaveTheListsAndReEnabledOnesComeBackLast) {
    GameObject* g = world.CreateObject("g");
    auto* disabler = g->AddComponent<Disabler>();
    auto* victim = g->AddComponent<Updates>();
    auto* doomed = g->AddComponent<UpdatesToo>();
    doomed->id = "doomed";
    disabler->victim = victim;
    world.Step(0.1f);  // disabled in the same pass, before its turn: not called
    EXPECT_EQ(calls, (std::vector<std::string>{"disabler.Update", "doomed.Update"}));

    calls.clear();
    disabler->setEnabled(false);
    Destroy(doomed);
    victim->setEnabled(true);
    world.Step(0.1f);  // the destroy lands at the end of this frame; doomed is skipped already
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"u.Update", "u.Update"}));
}
