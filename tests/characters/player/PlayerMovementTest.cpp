/*
 * Drives an assembled player through joystick input and scripted walks, and checks where it ends
 * up, how fast it goes, where it faces and what its animator is told. Input is set once and stays
 * in force while the world is stepped at 60 steps a second, so expected distances follow from
 * acceleration 40 and maximum speed 4. The tests also cover what interrupts movement: blockers,
 * walls, death, destruction, a missing joystick and a newer scripted walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayerTestSupport.h"

using namespace engine;
using namespace playertest;

namespace {
class PlayerMovementTest : public PlayerFixture {};

// Compares each axis on its own, so eps bounds the error per component and not the distance
// between the points.
void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

TEST_F(PlayerMovementTest, StickDirectionIsTurnedByTheCameraYawAndNormalized) {
    struct Case {
        float yaw;
        Vec2 stick;
        Vec3 expected;
    };
    // The yaw turns the stick's up direction from +z towards +x: yaw 90 maps (0, 1) to (1, 0, 0).
    // The length is then brought to 1, so (0.05, 0.05) becomes (0.7071, 0, 0.7071), while a zero
    // stick must stay zero and not be divided by its own length.
    const Case cases[] = {
        {0, {0, 1}, {0, 0, 1}},       // up on the stick walks away from the camera
        {0, {1, 0}, {1, 0, 0}},       // right is right
        {90, {0, 1}, {1, 0, 0}},      // camera looking along +x
        {90, {1, 0}, {0, 0, -1}},
        {180, {0, 1}, {0, 0, -1}},
        {-90, {0, 1}, {-1, 0, 0}},
        {0, {0.05f, 0.05f}, {0.7071f, 0, 0.7071f}},  // a tiny deflection still asks for full speed
        {45, {0, 0}, {0, 0, 0}},                     // no deflection stays zero
    };
    for (const Case& c : cases) {
        TurnCamera(c.yaw);
        ExpectNear(PlayerController::GetNormalizedDelta(c.stick, camera), c.expected, 1e-4f,
                   "yaw " + std::to_string(c.yaw));
    }
    // A camera looking straight down has no yaw; without a camera world forward is up on the stick.
    cameraObject->transform().setRotation(Quat::Euler(90, 0, 0));
    // Pitch 90 leaves the camera's forward with no ground part to take a direction from, so up on
    // the stick must still give a usable unit vector. The stick lengths of 2 and 3 show that long
    // input is shortened as well.
    ExpectNear(PlayerController::GetNormalizedDelta({0, 2}, camera), {0, 0, 1}, 1e-4f, "straight down");
    ExpectNear(PlayerController::GetNormalizedDelta({-3, 0}, nullptr), {-1, 0, 0}, 1e-4f, "no camera");
}

TEST_F(PlayerMovementTest, AcceleratesToMaxSpeedAlongTheCameraAndStopsAtOnceOnRelease) {
    TurnCamera(90);
    Player p = MakePlayer();
    Steps(1);
    InputFeed::Joystick({0, 1});
    Steps(1);
    // One step of acceleration: 40 / 60 = 0.667. The animator already gets its full walking value
    // of 5 in this step, so that value does not follow the actual speed.
    EXPECT_NEAR(p.movement->Speed(), 40 * kDt, 1e-4f);
    EXPECT_TRUE(p.movement->Moving());
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 5);
    Steps(59);
    EXPECT_FLOAT_EQ(p.movement->Speed(), 4);
    const Vec3 at = p.root->transform().position();
    // Speed climbs by 0.667 a step and reaches 4 on the sixth. The first five steps cover 0.667 x
    // 15 / 60 = 0.167 and the other 55 cover 55 x 4 / 60 = 3.667, together 3.83.
    EXPECT_NEAR(at.x, 3.83f, 0.05f) << "the camera looks along +x";
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_NEAR(p.root->transform().forward().x, 1, 1e-3f) << "turned to face where it goes";
    InputFeed::Joystick({});
    Steps(1);
    EXPECT_EQ(p.movement->Speed(), 0);
    EXPECT_FALSE(p.movement->Moving());
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 0);
    EXPECT_FLOAT_EQ(p.animator->GetFloat("IdleWeight"), 1);
    ExpectNear(p.root->transform().position(), at, 1e-3f, "no sliding after release");
}

TEST_F(PlayerMovementTest, FrozenWhileDeactivatedOrAnyBlockerIsHeld) {
    Player p = MakePlayer();
    Steps(1);
    // Only the addresses matter: each one identifies a blocker, and the values are not read.
    int keyA = 0, keyB = 0;
    struct Case {
        const char* name;
        std::function<void()> toggle;
        bool moves;
    };
    // The cases share one player and run in order, so each starts from the blockers the previous
    // one left. A blocker is lifted only by the key that set it, or all at once by the forced
    // call, which needs no key.
    const Case cases[] = {
        {"off with A", [&] { p.movement->Toggle(false, &keyA, false); }, false},
        {"on with B keeps A", [&] { p.movement->Toggle(true, &keyB, false); }, false},
        {"on with A frees", [&] { p.movement->Toggle(true, &keyA, false); }, true},
        {"off A and B, forced on", [&] {
             p.movement->Toggle(false, &keyA, false);
             p.movement->Toggle(false, &keyB, false);
             p.movement->Toggle(true, nullptr, true);
         }, true},
        {"through the manager's link", [&] { p.controller->ToggleMovement(false, &keyA, false); }, false},
    };
    InputFeed::Joystick({1, 0});
    for (const Case& c : cases) {
        c.toggle();
        const Vec3 before = p.root->transform().position();
        Steps(5);
        const float moved = Flat(before, p.root->transform().position());
        // Five steps from rest cover 0.667 x 15 / 60 = 0.167, so 0.1 separates a moving player
        // from a frozen one even when it has to speed up again.
        EXPECT_EQ(moved > 0.1f, c.moves) << c.name << " moved " << moved;
        EXPECT_EQ(p.movement->Moving(), c.moves) << c.name;
        if (!c.moves) {
            EXPECT_EQ(p.movement->Speed(), 0) << c.name;
        }
    }
}

TEST_F(PlayerMovementTest, WallsStopTheCapsule) {
    Player p = MakePlayer();
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().setPosition({0, 1, 2});
    wall->AddComponent<BoxCollider>()->setSize({10, 2, 0.5f});
    Steps(1);
    InputFeed::Joystick({0, 1});
    Steps(120);
    // The near face of the wall is at 2 - 0.25 = 1.75 and the capsule radius is 0.4, so contact is
    // at z = 1.35; using 0.39 leaves 0.01 of slack. Two seconds of walking would otherwise carry
    // it well past the wall.
    EXPECT_LT(p.root->transform().position().z, 2 - 0.25f - 0.39f) << "the capsule stays outside the wall";
    EXPECT_GT(p.root->transform().position().z, 1.f) << "it walked up to it";
}

TEST_F(PlayerMovementTest, MaxSpeedSetsThePlaybackSpeed) {
    Player p = MakePlayer();
    Steps(1);
    p.movement->SetMaxSpeed(6);
    EXPECT_FLOAT_EQ(p.movement->MaxSpeed(), 6);
    // Playback speed is the maximum speed over 5: 6 / 5 = 1.2.
    EXPECT_FLOAT_EQ(p.animator->speed, 1.2f);
}

TEST_F(PlayerMovementTest, ScriptedWalkArrivesAtTheSpeedItIsGivenThenFacesTheDirection) {
    Player p = MakePlayer();
    Steps(1);
    p.movement->AutomatedMove({3, 0, 4}, {1, 5, 0}, 5);  // 5 units at 5 per second
    EXPECT_TRUE(p.movement->AutomatedMoveRunning());
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 5);
    Steps(30);
    EXPECT_NEAR(Flat(p.root->transform().position(), {0, 0, 0}), 2.5f, 0.1f) << "half way after half a second";
    // The walk needs 60 steps; 62 have now run, which leaves a margin for the step it starts on.
    Steps(32);
    EXPECT_FALSE(p.movement->AutomatedMoveRunning());
    ExpectNear(p.root->transform().position(), {3, 0, 4}, 1e-4f, "at the target");
    ExpectNear(p.root->transform().forward(), {1, 0, 0}, 1e-4f, "faces the flattened direction");
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 0);
}

TEST_F(PlayerMovementTest, ScriptedWalksThatCannotTakeTimeEndAtOnce) {
    struct Case {
        const char* name;
        Vec3 target;
        float speed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A walk lasts flat distance over speed. The first target differs only in height, so its
    // distance is 0; the other rows give a speed that yields no usable duration. Each must put the
    // player on the target and turn it within the call, as no step runs before the checks.
    const Case cases[] = {
        {"own ground position (duration 0)", {0, 0.5f, 0}, 5},
        {"speed 0", {6, 0, 0}, 0},
        {"negative speed", {0, 0, -6}, -2},
        {"speed not a number", {2, 0, 2}, nan},
    };
    for (const Case& c : cases) {
        Player p = MakePlayer();
        Steps(1);
        p.movement->AutomatedMove(c.target, {0, 0, -1}, c.speed);
        EXPECT_FALSE(p.movement->AutomatedMoveRunning()) << c.name;
        ExpectNear(p.root->transform().position(), c.target, 1e-5f, c.name);
        ExpectNear(p.root->transform().forward(), {0, 0, -1}, 1e-4f, c.name);
        world.Destroy(p.root);
        Steps(1);
    }
}

TEST_F(PlayerMovementTest, ASecondScriptedWalkReplacesTheFirst) {
    Player p = MakePlayer();
    Steps(1);
    p.movement->AutomatedMove({10, 0, 0}, {1, 0, 0}, 2);
    Steps(30);
    // The first walk would take 5 seconds and has run for half a second, to about x = 1. The
    // second is then about 3.2 units long at speed 5, so 120 steps are plenty, and any pull left
    // from the first would show in x.
    p.movement->AutomatedMove({0, 0, 3}, {0, 0, 1}, 5);
    Steps(120);
    EXPECT_FALSE(p.movement->AutomatedMoveRunning());
    ExpectNear(p.root->transform().position(), {0, 0, 3}, 1e-4f, "ends at the second target");
}

TEST_F(PlayerMovementTest, WarpToMovesTheCapsuleWithoutSweeping) {
    Player p = MakePlayer();
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().setPosition({0, 1, 2});
    wall->AddComponent<BoxCollider>()->setSize({10, 2, 0.5f});
    Steps(1);
    // The wall stands between start and target, so a swept move would be held at about z = 1.35.
    // The capsule has to be enabled again afterwards for collisions to go on working.
    p.movement->WarpTo({0, 0, 5});
    Steps(2);
    EXPECT_NEAR(p.root->transform().position().z, 5, 1e-3f) << "beyond the wall";
    EXPECT_TRUE(p.capsule->enabled());
}

TEST_F(PlayerMovementTest, KilledPlayerStandsWithItsCapsuleOff) {
    Player p = MakePlayer();
    Steps(1);
    // The handler is called directly, without a real kill. The stick is pushed afterwards to show
    // that input no longer moves the player.
    p.movement->OnCharacterKilled(p.character);
    InputFeed::Joystick({1, 0});
    Steps(10);
    EXPECT_FALSE(p.movement->IsActivated());
    EXPECT_FALSE(p.capsule->enabled());
    EXPECT_LT(Flat(p.root->transform().position(), {}), 1e-4f);
}

TEST_F(PlayerMovementTest, PlayerDestroyedMidScriptedWalk) {
    Player p = MakePlayer();
    Steps(1);
    p.movement->AutomatedMove({20, 0, 0}, {1, 0, 0}, 2);
    InputFeed::Joystick({0, 1});
    Steps(10);
    world.Destroy(p.root);
    // The walk would have lasted 10 seconds, so these steps run while it would still be in
    // progress and must not touch the destroyed player.
    Steps(30);
    EXPECT_EQ(world.Find("Player"), nullptr);
    EXPECT_EQ(gm->Player(), nullptr);
}

TEST_F(PlayerMovementTest, NoJoystickMeansNoDirection) {
    Player p = MakePlayer();
    // Removed before the first step, so the controller starts without a joystick while input is
    // still being fed.
    p.controller->_joystick.reset();
    InputFeed::Joystick({1, 1});
    Steps(20);
    EXPECT_FALSE(p.movement->Moving());
    EXPECT_LT(Flat(p.root->transform().position(), {}), 1e-4f);
}
