// The authored moto scene seen through its own camera: a drag held to either side slides the bike to
// the end of its travel, and the whole bike, leaning into the turn, must still be on the screen there,
// or the cars hit a bike the player cannot see.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "minigames/moto/MotoGameManager.h"
#include "minigames/moto/MotorCycle.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/graphics/Shape.h"
#include "platform/input/Input.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "tests/minigames/framework/GameSceneFixture.h"

using namespace engine;

namespace {

struct Resolution { int width, height; };
// The phone screens the game is played on, and the letterboxed portrait view of a 1280 x 720 window.
constexpr std::array<Resolution, 3> kScreens{{{1080, 1920}, {720, 1280}, {405, 720}}};

class MotoFramingTest : public minigames_test::GameSceneTest<MotoGameManager> {
protected:
    MotoFramingTest() {
        Load("Moto", 0.1f);
        // The game scene's camera, which the mini-game's virtual camera takes over.
        GameObject* cam = world.CreateObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->AddComponent<CameraBrain>()->defaultBlend.style = CameraBrain::BlendStyle::Cut;
        // The fixture has started the ride; the start button's own press closes the panel over the road.
        InputFeed::PointerDown({540, 810});
        world.Step(dt);
        InputFeed::PointerUp({540, 810});
        world.Run(0.5f);
        bike = world.FindObjectOfType<MotorCycle>();
    }
    ~MotoFramingTest() override {
        InputFeed::ReleaseAll();
        Screen::RestoreDefaults();
    }
    // A press on the road, a drag of `dx` reference pixels, and the finger held there for `hold` seconds.
    void DragAndHold(float dx, float hold) {
        InputFeed::PointerDown({540, 1300});
        world.Step(dt);
        InputFeed::PointerMove({540 + dx, 1300});
        world.Run(hold);
    }
    // The corners of every shape the bike and its rider draw, in the world.
    std::vector<Vec3> BikeCorners() const {
        std::vector<Vec3> out;
        for (const Shape* s : bike->GetComponentsInChildren<Shape>()) {
            const Vec3 h = s->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                const Vec3 local{s->center.x + (i & 1 ? h.x : -h.x), s->center.y + (i & 2 ? h.y : -h.y),
                                 s->center.z + (i & 4 ? h.z : -h.z)};
                out.push_back(s->transform().TransformPoint(local));
            }
        }
        return out;
    }
    void ExpectWholeBikeInView(const std::string& side) {
        const std::vector<Vec3> corners = BikeCorners();
        ASSERT_GT(corners.size(), 40u) << "the bike and its rider draw";
        for (Resolution r : kScreens) {
            Screen::SetResolution(r.width, r.height, false);
            float left = 1, right = 0, bottom = 1, top = 0;
            for (const Vec3& c : corners) {
                const Vec3 v = camera->WorldToViewportPoint(c);
                EXPECT_GT(v.z, camera->nearClipPlane);
                left = std::min(left, v.x), right = std::max(right, v.x);
                bottom = std::min(bottom, v.y), top = std::max(top, v.y);
            }
            SCOPED_TRACE(side + " at " + std::to_string(r.width) + " x " + std::to_string(r.height));
            EXPECT_GE(left, 0.f);
            EXPECT_LE(right, 1.f);
            EXPECT_GE(bottom, 0.f);
            EXPECT_LE(top, 1.f);
        }
        Screen::RestoreDefaults();  // the presses are on the headless screen's pixels
    }

    Camera* camera = nullptr;
    MotorCycle* bike = nullptr;
};

TEST_F(MotoFramingTest, TheBikeHeldToEitherEdgeOfItsTravelStaysWholeInView) {
    ASSERT_TRUE(bike);
    ASSERT_TRUE(game->isPlaying);
    struct Case { const char* side; float dx; };
    for (Case c : {Case{"left", -30}, Case{"right", 30}}) {
        SCOPED_TRACE(c.side);
        DragAndHold(c.dx, 1);
        ASSERT_TRUE(game->isPlaying) << "no car reaches the bike this soon";
        EXPECT_FLOAT_EQ(bike->transform().position().x, c.dx < 0 ? -bike->xLimit : bike->xLimit)
            << "the held finger keeps steering to the edge";
        const float roll = bike->transform().eulerAngles().z;
        EXPECT_GT(std::min(roll, 360.f - roll), 20.f) << "leaning into the turn";
        ExpectWholeBikeInView(c.side);
        InputFeed::PointerUp({540 + c.dx, 1300});
        world.Step(dt);
    }
}

// The headless runs read the bike's place from the summary; it must not outlive the scene's bike.
TEST_F(MotoFramingTest, TheBikesPlaceInTheSummaryGoesWithTheScene) {
    DragAndHold(30, 1);
    EXPECT_EQ(world.SummaryValue("moto.bikeX"), "2.6");
    Unload();
    EXPECT_EQ(world.SummaryValue("moto.bikeX"), "");
}

}  // namespace
