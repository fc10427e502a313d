/*
 * Checks how the animator stores parameters, consumes triggers, swaps controllers, logs changes
 * and keeps state time. The fixture puts animators with a small controller into a world; a step of
 * that world runs Update, then the animation pass, then LateUpdate, and a watcher component looks
 * at triggers from both sides of that pass. The frame numbers and times expected here count the
 * steps a test has made, so an added step shifts them. The last test reads a controller and a
 * component from JSON instead of building them in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;
using PType = AnimatorControllerParameterType;

namespace {
// Reads a trigger in Update, and can set one in LateUpdate.
struct TriggerWatcher : Component {
    // Not owned, and used unchecked in Update, so it must be set before the first step after the
    // watcher is added.
    Animator* animator = nullptr;
    std::string trigger;
    bool setInLateUpdate = false;
    // One entry per frame, so a whole sequence of frames can be compared at once.
    std::vector<bool> seenInUpdate;
    void Update() override { seenInUpdate.push_back(animator->GetBool(trigger)); }
    void LateUpdate() override {
        // Works once: the flag clears itself, so the trigger is set in a single frame and later
        // frames show how long it lasts.
        if (setInLateUpdate) animator->SetTrigger(trigger);
        setInLateUpdate = false;
    }
};

// Each row gives name, kind, then the float, int and bool defaults, of which the one matching the
// kind counts. No default state is named, so the first, Idle, is where an animator starts.
std::shared_ptr<AnimatorController> customerController() {
    return AnimatorController::Create(
        "Customer",
        {{"Speed", PType::Float, 1.5f, 0, false},
         {"Seat", PType::Int, 0, 2, false},
         {"Sit", PType::Bool, 0, 0, true},
         {"Consume", PType::Trigger, 0, 0, false}},
        {"Idle", "Walk", "Sit"});
}

class AnimatorTest : public ::testing::Test {
protected:
    // The default argument is evaluated on each call, so animators made without an argument do not
    // share a controller.
    Animator* make(std::shared_ptr<AnimatorController> c = customerController()) {
        auto* a = world.CreateObject("Npc")->AddComponent<Animator>();
        a->runtimeAnimatorController = std::move(c);
        return a;
    }
    World world;
};
}  // namespace

TEST(AnimatorHash, IsFnv1aAndRemembersNames) {
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    // Ids are the unsigned 32-bit hash cast to int, so they can be negative, as this one is; code
    // must not treat a negative id as missing.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));
    int id = Animator::StringToHash("IdleWeight");
    // The name can be looked up because the call above hashed it first; the result is a pointer,
    // with null for no name.
    ASSERT_NE(Animator::NameOfHash(id), nullptr);
    EXPECT_EQ(*Animator::NameOfHash(id), "IdleWeight");
}

TEST_F(AnimatorTest, ParametersByNameAndByHashAreTheSame) {
    Animator* a = make();
    struct Case {
        const char* name;
        bool setByHash;
    };
    // Each parameter is written once by name and once by hash, then read back, so both routes must
    // reach the same slot.
    for (Case c : {Case{"Speed", false}, Case{"Speed", true}, Case{"Seat", false}, Case{"Seat", true},
                   Case{"Sit", false}, Case{"Sit", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.setByHash ? " by hash" : " by name"));
        int id = Animator::StringToHash(c.name);
        std::string n = c.name;
        if (n == "Speed") {
            c.setByHash ? a->SetFloat(id, 3.25f) : a->SetFloat(n, 3.25f);
            EXPECT_FLOAT_EQ(a->GetFloat(n), 3.25f);
            EXPECT_FLOAT_EQ(a->GetFloat(id), 3.25f);
        } else if (n == "Seat") {
            c.setByHash ? a->SetInteger(id, 7) : a->SetInteger(n, 7);
            EXPECT_EQ(a->GetInteger(n), 7);
            EXPECT_EQ(a->GetInteger(id), 7);
        } else {
            // False comes first because Sit defaults to true; setting true straight away would
            // prove nothing.
            c.setByHash ? a->SetBool(id, false) : a->SetBool(n, false);
            EXPECT_FALSE(a->GetBool(n));
            EXPECT_FALSE(a->GetBool(id));
            c.setByHash ? a->SetBool(id, true) : a->SetBool(n, true);
            EXPECT_TRUE(a->GetBool(id));
        }
    }
    EXPECT_EQ(a->parameters().size(), 4u);  // nothing was added twice
}

TEST_F(AnimatorTest, DefaultsUnknownParametersAndKindMismatches) {
    Animator* a = make();
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a->GetInteger("Seat"), 2);
    EXPECT_TRUE(a->GetBool("Sit"));
    EXPECT_FLOAT_EQ(a->GetFloat("Nope"), 0.f);
    EXPECT_EQ(a->GetCurrentState(), "Idle");

    // Capture starts after the read of the unknown name above, so the count covers just the calls
    // that follow.
    LogCapture log;
    a->SetFloat("Sit", 4.f);  // a bool: refused
    a->SetFloat("Sit", 5.f);
    EXPECT_TRUE(a->GetBool("Sit"));
    // A read of the wrong kind gives 0 and does not convert the bool, which is still true, to 1.
    EXPECT_FLOAT_EQ(a->GetFloat("Sit"), 0.f);
    a->SetFloat("Carrying", 1.f);  // not declared: created, with a warning
    a->SetFloat("Carrying", 2.f);
    EXPECT_FLOAT_EQ(a->GetFloat("Carrying"), 2.f);
    int warnings = 0;
    for (auto& l : log.lines()) warnings += l.level == LogLevel::Warning;
    // The two are the wrong kind for Sit and the undeclared Carrying, each hit twice.
    EXPECT_EQ(warnings, 2);  // one per problem, not per call

    // Without a controller any parameter is accepted silently; a hash-only one keeps its known name.
    Animator* bare = world.CreateObject("Prop")->AddComponent<Animator>();
    // Drops the two warnings counted above, so that the emptiness check speaks for the bare
    // animator alone.
    log.clear();
    // Just the number is passed on, but hashing the text has recorded it, so the new parameter can
    // still be named.
    bare->SetTrigger(Animator::StringToHash("Roll"));
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(bare->parameters().size(), 1u);
    EXPECT_EQ(bare->parameters()[0].name, "Roll");
}

TEST_F(AnimatorTest, TriggersLastUntilResetOrTheNextAnimationPass) {
    Animator* a = make();
    auto* w = a->gameObject().AddComponent<TriggerWatcher>();
    w->animator = a;
    w->trigger = "Consume";
    world.Step(0.016f);  // starts the watcher
    // Forgets what the starting frame saw, so the entries below begin with the first frame under
    // test.
    w->seenInUpdate.clear();

    // Set between frames: Update of the next frame sees it, its animation pass consumes it.
    a->SetTrigger("Consume");
    EXPECT_TRUE(a->GetBool("Consume"));
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(w->seenInUpdate, (std::vector<bool>{true, false}));

    // Set in LateUpdate: the pass of that frame is over, so the next frame's Update still sees it.
    w->seenInUpdate.clear();
    w->setInLateUpdate = true;
    world.Step(0.016f);
    world.Step(0.016f);
    world.Step(0.016f);
    // The first frame's Update ran before the set, the second sees it and that frame's pass
    // consumes it, so the third is false again.
    EXPECT_EQ(w->seenInUpdate, (std::vector<bool>{false, true, false}));

    // Reset takes it back at once.
    a->SetTrigger("Consume");
    a->ResetTrigger("Consume");
    EXPECT_FALSE(a->GetBool("Consume"));

    // A disabled animator does not run, so its trigger waits for it.
    a->setEnabled(false);
    // Setting still works while disabled; what is missing is the pass that would consume the
    // trigger.
    a->SetTrigger("Consume");
    world.Step(0.016f);
    EXPECT_TRUE(a->GetBool("Consume"));
    a->setEnabled(true);
    world.Step(0.016f);
    EXPECT_FALSE(a->GetBool("Consume"));
}

TEST_F(AnimatorTest, SwappingTheControllerResetsParametersAndState) {
    Animator* a = make();
    // Records are kept only up to this capacity, so it must be set before the changes that are to
    // be logged.
    a->recordCapacity = 16;
    a->SetFloat("Speed", 9.f);
    a->SetTrigger("Consume");
    a->SetBool("Extra", true);  // implicit
    a->Play("Walk");
    auto moto = AnimatorController::Create("Rider", {{"Speed", PType::Float, 0.5f, 0, false}, {"FallTrigger", PType::Trigger}},
                                           {"Ride", "Fall"}, "Ride");
    a->runtimeAnimatorController = moto;
    // Both controllers declare Speed, yet the 9 is not carried over: the value comes from the new
    // controller's default.
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(a->HasParameter("Consume"));
    EXPECT_FALSE(a->HasParameter("Extra"));
    EXPECT_EQ(a->parameters().size(), 2u);
    EXPECT_EQ(a->GetCurrentState(), "Ride");
    ASSERT_FALSE(a->record().empty());
    // The swap is logged as one entry under the new controller's name, and resetting the
    // parameters adds nothing after it.
    EXPECT_EQ(a->record().back().kind, AnimatorRecordKind::Controller);
    EXPECT_EQ(a->record().back().name, "Rider");
    // Assigning it again changes nothing.
    a->SetFloat("Speed", 2.f);
    // The same controller again is no swap, so Speed stays at 2 and does not fall back to 0.5.
    a->runtimeAnimatorController = moto;
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.f);
}

TEST_F(AnimatorTest, RecordsEveryChangeWithItsFrameAndKeepsTheNewest) {
    Animator* a = make();
    a->SetFloat("Speed", 1.f);
    EXPECT_TRUE(a->record().empty()) << "kept only when a reader asks for it";
    a->recordCapacity = 256;
    // An entry carries the number of steps made so far: changes after this step belong to frame 1,
    // those after the next to frame 2.
    world.Step(0.016f);
    a->SetFloat("Speed", 2.5f);
    a->SetBool("Sit", false);
    world.Step(0.016f);
    a->SetInteger("Seat", 3);
    a->SetTrigger("Consume");
    a->ResetTrigger("Consume");
    // For a Play entry the logged value is the transition time, here 0.25.
    a->Play("Sit", 0.25f);
    a->Play("Fly");  // not a state of this controller: refused, not recorded

    struct Row {
        int frame;
        const char* name;
        AnimatorRecordKind kind;
        float value;
    };
    const Row expected[] = {
        {1, "Speed", AnimatorRecordKind::Float, 2.5f}, {1, "Sit", AnimatorRecordKind::Bool, 0.f},
        {2, "Seat", AnimatorRecordKind::Int, 3.f},     {2, "Consume", AnimatorRecordKind::Trigger, 1.f},
        {2, "Consume", AnimatorRecordKind::ResetTrigger, 0.f}, {2, "Sit", AnimatorRecordKind::Play, 0.25f},
    };
    ASSERT_EQ(a->record().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a->record()[i].frame, expected[i].frame);
        EXPECT_EQ(a->record()[i].name, expected[i].name);
        EXPECT_EQ(a->record()[i].kind, expected[i].kind);
        EXPECT_FLOAT_EQ(a->record()[i].value, expected[i].value);
    }
    EXPECT_EQ(a->GetCurrentState(), "Sit");
    EXPECT_EQ(a->FindParameter(Animator::StringToHash("Seat"))->lastSetFrame, 2);

    a->recordCapacity = 2;
    // This is the seventh change. With room for two, the Play of Sit and this set remain, oldest
    // first.
    a->SetFloat("Speed", 1.f);
    ASSERT_EQ(a->record().size(), 2u);
    EXPECT_EQ(a->record().front().kind, AnimatorRecordKind::Play);
    EXPECT_EQ(a->record().back().name, "Speed");
}

TEST_F(AnimatorTest, StateTimeFollowsGameTimeAndSpeed) {
    Animator* a = make();
    a->speed = 2.f;
    world.Step(0.1f);
    world.Step(0.1f);
    // Two steps of 0.1 s at double speed: 2 * 0.1 * 2 = 0.4.
    EXPECT_NEAR(a->currentStateTime(), 0.4f, 1e-5f);
    a->Play("Walk");
    // Playing another state starts its time from zero, which also gives the paused step below a
    // known value to hold.
    EXPECT_FLOAT_EQ(a->currentStateTime(), 0.f);
    Time::setTimeScale(0.f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(a->currentStateTime(), 0.f);
    // The time scale is static, so left at 0 it would freeze the tests that run after this one.
    Time::setTimeScale(1.f);
}

TEST_F(AnimatorTest, ControllerAssetAndComponentLoadFromAuthoredJson) {
    const TypeInfo* info = TypeRegistry::Find("AnimatorController");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->newAsset);
    // The registry's factory returns a general asset pointer, so it has to be cast before the
    // controller's own fields can be read.
    auto asset = std::dynamic_pointer_cast<AnimatorController>(info->newAsset());
    LoadContext ctx;
    ctx.file = "inline";
    ReadObjectFields(*info, *asset, json::parse(R"({"type": "AnimatorController", "name": "Jacuzzi",
        "parameters": [{"name": "Start", "type": "Trigger"}, {"name": "Level", "type": "Float", "defaultFloat": 0.75}],
        "states": ["Empty", "Full"], "defaultState": "Full"})"), ctx);
    EXPECT_EQ(asset->displayName(), "Jacuzzi");
    ASSERT_EQ(asset->parameters.size(), 2u);
    EXPECT_EQ(asset->parameters[0].type, PType::Trigger);

    GameObject* g = nullptr;
    {
        // Holds back the lifecycle calls while the reader builds the object, so no component wakes
        // before its authored fields are in. The block ends the hold, and runCreation then makes
        // up for the calls.
        World::LifecycleHold hold(world);
        ObjectReader reader(world.nodeFactory(), ctx);
        g = reader.Read(json::parse(R"({"name": "Tub", "components": [{"type": "Animator", "speed": 0.5}]})"), nullptr);
        reader.Finish();
    }
    world.runCreation(*g);
    Animator* a = g->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    a->runtimeAnimatorController = asset;
    EXPECT_FLOAT_EQ(a->GetFloat("Level"), 0.75f);
    // The authored default wins over the order of the list, where Empty comes first.
    EXPECT_EQ(a->GetCurrentState(), "Full");
}
