/*
 * Feeds pointer and key events through InputFeed and checks what components and direct Input calls
 * read back. Events fed before a step belong to that step's frame: press and release edges last
 * one frame, and held state stays until a release. The probes write down what they see inside
 * Update, so a test can compare the whole run of frames at once. Raw axes answer straight from the
 * held keys, while smoothed axes move as the world steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

struct Frame {
    bool down, held, up;
    int touches;
    TouchPhase phase;
    bool operator==(const Frame&) const = default;
};

// Canceled fills the phase when there is no touch, so GetTouch is not called with an index that
// does not exist.
struct PointerProbe : Component {
    std::vector<Frame> frames;
    std::vector<bool> fixedDowns;
    void Update() override {
        int n = Input::touchCount();
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), n,
                          n ? Input::GetTouch(0).phase : TouchPhase::Canceled});
    }
    void FixedUpdate() override { fixedDowns.push_back(Input::GetMouseButtonDown(0)); }
};

class InputTest : public ::testing::Test {
protected:
    // Equal to the frame step used below, so that fixed steps keep pace with frames.
    void SetUp() override { world.time().fixedDeltaTime = 0.02f; }
    void step() { world.Step(0.02f); }
    World world;
};

}  // namespace

TEST_F(InputTest, PointerEdgesLastOneFrameAndTouchFollowsTheMouse) {
    auto* probe = world.CreateObject("probe")->AddComponent<PointerProbe>();
    InputFeed::PointerDown({100, 200});
    step();
    step();
    InputFeed::PointerMove({110, 200});
    step();
    InputFeed::PointerUp({110, 200});
    step();
    step();
    using P = TouchPhase;
    // The release frame still reports one touch, in phase Ended, although the button no longer
    // counts as held. The touch is gone a frame later.
    EXPECT_EQ(probe->frames, (std::vector<Frame>{{true, true, false, 1, P::Began},
                                                 {false, true, false, 1, P::Stationary},
                                                 {false, true, false, 1, P::Moved},
                                                 {false, false, true, 1, P::Ended},
                                                 {false, false, false, 0, P::Canceled}}));
    // The first frame's fixed step already sees the press.
    ASSERT_GE(probe->fixedDowns.size(), 2u);
    EXPECT_TRUE(probe->fixedDowns[0]);
    EXPECT_FALSE(probe->fixedDowns[1]);
    // The position stays where the pointer was released.
    EXPECT_EQ(Input::mousePosition(), (Vec3{110, 200, 0}));
}

TEST_F(InputTest, KeysByCodeAndByName) {
    struct KeyProbe : Component {
        std::vector<std::string> seen;
        void Update() override {
            std::string s;
            if (Input::GetKeyDown(KeyCode::Space)) s += "space down ";
            if (Input::GetKey("space")) s += "space held ";
            // Spelled with a capital here and without one above: names are matched whatever their
            // case.
            if (Input::GetKeyUp("Space")) s += "space up ";
            if (Input::GetKey("left shift")) s += "shift ";
            if (Input::anyKeyDown()) s += "any down ";
            if (Input::anyKey()) s += "any";
            seen.push_back(s);
        }
    };
    auto* probe = world.CreateObject("probe")->AddComponent<KeyProbe>();
    InputFeed::KeyDown(KeyCode::Space);
    step();
    EXPECT_TRUE(InputFeed::KeyDown("LeftShift"));
    step();
    InputFeed::KeyUp(KeyCode::Space);
    InputFeed::KeyUp(KeyCode::LeftShift);
    step();
    step();
    // The trailing spaces are part of the expected text. The third frame has two releases but no
    // "any", because a release is neither a key held nor a key going down.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"space down space held any down any", "space held shift any down any",
                                                     "space up ", ""}));
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_FALSE(InputFeed::KeyDown("hyperspace"));
    EXPECT_TRUE(log.containsSubstring("hyperspace"));
    EXPECT_EQ(KeyCodeFromName("UP"), KeyCode::UpArrow);
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha3), "3");
}

TEST_F(InputTest, RawAxesFromWasdAndArrows) {
    struct Case {
        std::vector<KeyCode> keys;
        float h, v;
    };
    using K = KeyCode;
    // Opposite keys cancel to 0, and two keys for the same direction still give 1 and not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{K::D}, 1, 0},
        {{K::LeftArrow}, -1, 0},
        {{K::A, K::D}, 0, 0},
        {{K::W, K::LeftArrow}, -1, 1},
        {{K::S, K::DownArrow, K::RightArrow}, 1, -1},
    };
    for (const Case& c : cases) {
        // The cases release no keys, so a fresh World has to start without the ones held before: D
        // left over from the second case would turn the third from -1 into 0.
        World w;
        for (KeyCode k : c.keys) InputFeed::KeyDown(k);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.v);
    }
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Mouse Wheel"), 0);
    EXPECT_TRUE(log.containsSubstring("Mouse Wheel"));
}

TEST_F(InputTest, SmoothedAxisRampsDecaysAndSnapsOnReversal) {
    InputFeed::KeyDown(KeyCode::D);
    for (int i = 0; i < 10; ++i) step();  // 0.2 s at 3 per second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-4f);
    // Another 1.2 would take the axis to 1.8, but it stops at 1. Five steps after the release take
    // off 5 * 0.02 * 3 = 0.3, leaving 0.7.
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    InputFeed::KeyUp(KeyCode::D);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-4f);
    InputFeed::KeyDown(KeyCode::A);
    // The reversal drops the 0.7 to 0 and then takes one step of 0.02 * 3 the other way, giving
    // -0.06. Without the snap it would be 0.64.
    step();  // from the middle, not from 0.7
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4f);
    InputFeed::ReleaseAll();
    // ReleaseAll takes effect at once, with no step in between.
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}
