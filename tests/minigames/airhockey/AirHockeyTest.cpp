#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "minigames/airhockey/AirHockeyController.h"
#include "minigames/airhockey/HockeyAI.h"
#include "minigames/airhockey/HockeyPlayer.h"
#include "minigames/airhockey/Puck.h"
#include "minigames/airhockey/TableParts.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/physics/Collider.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(PuckTest, OneLimitIsCorrectedAFrameZFirst) {
    struct Case { Vec3 in, out; };
    for (Case c : {Case{{9, 0, 9}, {9, 0, 7}}, Case{{9, 0, 7}, {7, 0, 7}}, Case{{-9, 0, -9}, {-9, 0, -7}},
                   Case{{-9, 0, 3}, {-7, 0, 3}}, Case{{6, 0, -6}, {6, 0, -6}}})
        EXPECT_EQ(Puck::ClampVelocity(c.in, 7), c.out) << c.in.x << "," << c.in.z;
}

class AirHockeyTest : public ::testing::Test {
protected:
    AirHockeyTest() {
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        GameObject* puck = world.CreateObject("Puck");
        puck->AddComponent<SphereCollider>();
        Rigidbody* rb = puck->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        puck->AddComponent<Puck>();
        puck->SetActive(false);
        GameObject* root = world.CreateObject("Game");
        game = root->AddComponent<AirHockeyController>();
        game->puckPrefab.reset(puck);
        GameObject* red = world.CreateObject("Red");
        red->AddComponent<HockeyPlayer>();
        GameObject* blue = world.CreateObject("Blue");
        ai = blue->AddComponent<HockeyAI>();
        game->redPlayer.reset(red);
        game->bluePlayer.reset(blue);
        game->hockeyAi.reset(ai);
        game->spawnLocations = {{0, 0, -1}, {0, 0, 1}, {0, 0, -3}, {0, 0, 3}};
        world.Step(1.f / 60);
    }
    ~AirHockeyTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    Vec3 PuckAt() { return game->currentPuck->transform().position(); }
    World world;
    AirHockeyController* game = nullptr;
    HockeyAI* ai = nullptr;
};

TEST_F(AirHockeyTest, ARunEndingThreeToTwoPaysFortyFive) {
    ASSERT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    for (TeamColor c : {TeamColor::Blue, TeamColor::Red, TeamColor::Blue, TeamColor::Red, TeamColor::Blue}) game->Goal(c);
    world.Run(61.f);
    EXPECT_EQ(game->redTeamScore, 3);
    EXPECT_EQ(game->blueTeamScore, 2);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 45);
    EXPECT_EQ(AirHockeyController::HighScore(), 3);
    EXPECT_FALSE(game->currentPuck) << "the time-out takes the puck away";
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);

    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_FLOAT_EQ(game->_timer, 30);
    EXPECT_TRUE(game->currentPuck);
    world.Run(29.f);
    EXPECT_TRUE(game->isGameStarted) << "a continue lasts 30 s";
    world.Run(1.5f);
    EXPECT_FALSE(game->isGameStarted);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 90) << "the whole score again";
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per visit";
}

TEST_F(AirHockeyTest, AFailedAdRestartsAtNilNilWithoutASecondOffer) {
    StartPanel::StartButtonClicked();
    game->Goal(TeamColor::Blue);
    world.Run(61.f);
    RewardedEndPanel::RewardedButtonClicked(false);
    EXPECT_EQ(game->redTeamScore, 0);
    EXPECT_EQ(game->blueTeamScore, 0);
    EXPECT_TRUE(game->isGameStarted);
    world.Run(61.f);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
    EXPECT_TRUE(StartPanel::StartButtonClicked);
}

TEST_F(AirHockeyTest, AfterThePlayerScoresThePuckComesAtTheSecondSpawnAndTheOpponentCharges) {
    StartPanel::StartButtonClicked();
    game->Goal(TeamColor::Blue);
    world.Step(1.f / 60);
    EXPECT_EQ(PuckAt(), (Vec3{0, 0, 1}));
    world.Run(1.1f);
    EXPECT_FALSE(ai->PuckTracking());
    world.Run(1.5f);
    EXPECT_TRUE(ai->PuckTracking());
    game->Goal(TeamColor::Red);
    world.Step(1.f / 60);
    EXPECT_EQ(PuckAt(), (Vec3{0, 0, -1}));
}

TEST_F(AirHockeyTest, AGoalReplacesThePuckOnceEvenIfItTouchesMoreThisFrame) {
    StartPanel::StartButtonClicked();
    GameObject* goalObject = world.CreateObject("GoalBlue");
    BoxCollider* mouth = goalObject->AddComponent<BoxCollider>();
    goalObject->AddComponent<Goal>()->teamColor = TeamColor::Blue;
    Puck* first = game->currentPuck->GetComponent<Puck>();
    first->OnTriggerEnter(*mouth);
    ASSERT_TRUE(first->Retired());
    GameObject* second = game->currentPuck.get();
    first->OnTriggerEnter(*mouth);  // a second contact reported in the same step
    EXPECT_EQ(game->currentPuck.get(), second);
    EXPECT_EQ(game->redTeamScore, 1);
}

// The player's half of the table as the scene has it: the camera over the near end, the "RayCast"
// plane, the red mallet on its kinematic body and the puck at its first spawn point.
class MalletTest : public AirHockeyTest {
protected:
    MalletTest() {
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        GameObject* cam = world.CreateObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->transform().setPosition({0, 6.6f, -5.6f});
        cam->transform().setRotation(Quat::Euler(55, 0, 0));
        GameObject* plane = world.CreateObject("RayCastPlane");
        plane->setLayer(LayerMask::NameToLayer(HockeyPlayer::RayCastLayerName));
        BoxCollider* box = plane->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({12, 0.02f, 16});
        red = game->redPlayer.get();
        red->AddComponent<SphereCollider>()->setRadius(0.25f);
        Rigidbody* body = red->AddComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        mallet = red->GetComponent<HockeyPlayer>();
        mallet->_raycastLayer = LayerMask::GetMask({HockeyPlayer::RayCastLayerName});  // made before the table was read
        mallet->rb.reset(body);
        mallet->xClamp = 1.75f;
        mallet->zClampMin = -3.75f;
        mallet->zClampMax = -0.3f;
        mallet->isDynamic = true;
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        game->puckPrefab.reset(Resources::LoadTemplate("AirHockey/Puck"));
        game->spawnLocations = {{0, 0.12f, -1.2f}, {0, 0.12f, 1.2f}, {0, 0.15f, -3}, {0, 0.15f, 3}};
        StartPanel::StartButtonClicked();
        world.Step(dt);
    }
    ~MalletTest() override { InputFeed::PointerUp(screen(MalletAt())); }
    Vec2 screen(Vec3 world) const {
        const Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vec3 MalletAt() const { return red->transform().position(); }
    // Presses over `from` on the table and holds still past the frames a drag waits.
    void Press(Vec3 from) {
        InputFeed::PointerDown(screen(from));
        for (int i = 0; i < 6; ++i) world.Step(dt);
    }
    // Slides the finger to `to` in `steps` frames and holds it there for `hold` frames.
    void Slide(Vec3 from, Vec3 to, int steps, int hold) {
        for (int i = 1; i <= steps; ++i) {
            InputFeed::PointerMove(screen(Vec3::Lerp(from, to, float(i) / float(steps))));
            world.Step(dt);
        }
        for (int i = 0; i < hold; ++i) world.Step(dt);
    }
    static constexpr float dt = 1.f / 60;
    Camera* camera = nullptr;
    GameObject* red = nullptr;
    HockeyPlayer* mallet = nullptr;
};

TEST_F(MalletTest, FollowsADragAndStrikesThePuck) {
    const Vec3 start = MalletAt();
    ASSERT_LT((start - Vec3{0, 0.15f, -3}).magnitude(), 1e-3f);
    const Vec3 puckStart = PuckAt();
    Press({0, 0, -3});
    EXPECT_LT((MalletAt() - start).magnitude(), 1e-4f) << "a press held still moves nothing";
    // Sideways first, away from the puck: the mallet ends where the finger's travel takes it.
    Slide({0, 0, -3}, {0.8f, 0, -3.2f}, 12, 20);
    EXPECT_NEAR(MalletAt().x, 0.8f, 0.02f);
    EXPECT_NEAR(MalletAt().z, -3.2f, 0.02f);
    EXPECT_NEAR(MalletAt().y, 0.15f, 1e-3f) << "the mallet keeps its height on the plane";
    // Then through the puck toward the far goal.
    Slide({0.8f, 0, -3.2f}, {0, 0, -0.4f}, 10, 10);
    EXPECT_NEAR(MalletAt().z, -0.4f, 0.05f);
    Rigidbody* puck = game->currentPuck->GetComponent<Rigidbody>();
    EXPECT_GT(puck->velocity().z, 1.f) << "struck toward the far goal";
    EXPECT_GT(PuckAt().z, puckStart.z + 0.3f);
}

// A flick in one frame from the mallet's spawn to past the far end: the finger's path crosses the
// puck, and the mallet's place jumps 2.7 units, from behind the puck to beyond it, in that frame. Set
// there in one physics step, the kinematic mallet is never swept through the space between, and the
// resting puck has no motion to sweep either: the two never touch. Going there at followSpeed, the
// mallet meets the puck on the way and strikes it.
TEST_F(MalletTest, AOneFrameFlickThroughThePuckStrikesIt) {
    struct Case { const char* name; float followSpeed; bool struck; };
    for (Case c : {Case{"at followSpeed", mallet->followSpeed, true}, Case{"in one step", 1e6f, false}}) {
        SCOPED_TRACE(c.name);
        mallet->followSpeed = c.followSpeed;
        const Vec3 puckStart = PuckAt();
        Press({0, 0, -3});
        InputFeed::PointerMove(screen({0, 0, 2.4f}));
        float fastest = 0;
        for (int i = 0; i < 30; ++i) {
            world.Step(dt);
            fastest = std::max(fastest, game->currentPuck->GetComponent<Rigidbody>()->velocity().z);
        }
        EXPECT_NEAR(MalletAt().z, -0.3f, 0.02f) << "the mallet went past the puck's place";
        if (c.struck) {
            EXPECT_GT(fastest, 1.f) << "struck toward the far goal";
            EXPECT_GT(PuckAt().z, puckStart.z + 0.3f);
        } else {
            EXPECT_LT(fastest, 1e-3f) << "passed through, the puck unstruck";
            EXPECT_LT((PuckAt() - puckStart).magnitude(), 1e-3f);
        }
        InputFeed::PointerUp(screen({0, 0, 2.4f}));
        world.Step(dt);
        game->GameAreaBreachChecker();  // a fresh puck, the mallet back on its spawn
        world.Step(dt);
    }
}

// The press's point is taken on the table's plane even with the mallet itself under the finger:
// held there, a mallet that does not follow the finger stays put, and one that does comes to rest.
TEST_F(MalletTest, AHeldFingerMovesOnlyAMalletThatDoesNotFollowIt) {
    struct Case { bool isDynamic; float endZ; };  // from the spawn point at z -3
    for (Case c : {Case{true, -2.6f}, Case{false, -0.3f}}) {
        SCOPED_TRACE(c.isDynamic);
        mallet->isDynamic = c.isDynamic;
        const Vec3 at = MalletAt();
        Press(at);
        for (int i = 0; i < 20; ++i) world.Step(dt);
        EXPECT_LT((MalletAt() - at).magnitude(), 1e-3f) << "the finger over the mallet, held still";
        // Held 0.4 ahead of the press: the follower goes 0.4, the other keeps going to its clamp.
        Slide(at, at + Vec3{0, 0, 0.4f}, 4, 60);
        EXPECT_NEAR(MalletAt().z, c.endZ, 0.02f);
        EXPECT_NEAR(MalletAt().y, 0.15f, 1e-3f);
        InputFeed::PointerUp(screen(at + Vec3{0, 0, 0.4f}));
        world.Step(dt);
        game->GameAreaBreachChecker();  // a fresh puck, the mallet back on its spawn
        world.Step(dt);
    }
}

// A goal mid-drag puts the mallet on its spawn point between two physics steps: the move it was
// given that frame does not carry it back.
TEST_F(MalletTest, AGoalMidDragLeavesTheMalletOnItsSpawn) {
    Press({0, 0, -3});
    Slide({0, 0, -3}, {1.2f, 0, -2}, 6, 0);
    ASSERT_GT(MalletAt().x, 0.3f);
    game->Goal(TeamColor::Blue);
    world.Step(dt);
    EXPECT_LT((MalletAt() - Vec3{0, 0.15f, -3}).magnitude(), 0.5f);
    const Vec3 respawned = MalletAt();
    for (int i = 0; i < 30; ++i) world.Step(dt);  // the finger held: what is left of its travel
    EXPECT_LT((MalletAt() - respawned).magnitude(), 0.5f);
    EXPECT_EQ(game->redTeamScore, 1);
}

}  // namespace
