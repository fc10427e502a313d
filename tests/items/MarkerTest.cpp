// The shipped markers above stations and the carried stack: each is a world label turned toward the
// camera (no solid shape, which showed as a bare sphere or an edge-on plate), hidden until the game
// shows it for a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/camera/Billboard.h"
#include "items/ProgressIndicator.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ProjectLayers.h"
#include "tests/core/CoreTestSupport.h"

using namespace engine;

namespace {

class MarkerTest : public ::testing::Test {
protected:
    // Layers and the assets directory are set before a test body runs, since the tests load
    // shipped templates straight away.
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    }
    World world;
};

// What makes an object a marker that reads from the camera: no shapes under it, and a world-space
// canvas that faces the camera.
void ExpectCameraFacingLabel(GameObject& marker) {
    // Passing true takes in inactive objects. Markers are often checked while hidden, and without
    // it this check would pass on an empty list.
    EXPECT_TRUE(marker.GetComponentsInChildren<Shape>(true).empty()) << marker.name() << " draws a solid shape";
    bool facing = false;
    // One canvas is enough, but it must have the world-space mode and the Billboard on the same
    // object; a Billboard on a parent does not count.
    for (Canvas* c : marker.GetComponentsInChildren<Canvas>(true))
        facing = facing || (c->renderMode == RenderMode::WorldSpace && c->GetComponent<Billboard>());
    EXPECT_TRUE(facing) << marker.name() << " is no world label facing the camera";
}

TEST_F(MarkerTest, AStationsWidgetIsHiddenUntilShownAndThenFillsItsRingFacingTheCamera) {
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().setPosition({0, 14, -12});
    // From 14 up and 12 back, a pitch of 50 degrees looks at the ground close to the origin, as 14
    // / tan 50 is about 11.7.
    cameraObject->transform().setRotation(Quat::Euler(50, 0, 0));
    GameObject* tmpl = Resources::LoadTemplate("Items/ProgressBubble");
    ASSERT_NE(tmpl, nullptr);
    GameObject* bubble = world.Instantiate(*tmpl);
    // One frame passes before the check, so a widget that hides itself on starting satisfies it as
    // well as one authored inactive.
    world.Step(1.f / 60.f);
    EXPECT_FALSE(bubble->activeSelf()) << "a fresh station shows its widget before anything is asked of it";
    ExpectCameraFacingLabel(*bubble);

    ProgressIndicator* widget = bubble->GetComponent<ProgressIndicator>();
    ASSERT_NE(widget, nullptr);
    // An assertion rather than an expectation, because the lines below dereference _fillImage.
    ASSERT_TRUE(widget->_fillImage && widget->_icon) << "the widget has no ring or icon to show";
    widget->ToggleIndicator(true);
    widget->UpdateProgress(0.25f, true, false);
    // Twelve frames are 0.2 s; the ring has to stand at exactly a quarter by then.
    for (int frame = 0; frame < 12; ++frame) world.Step(1.f / 60.f);
    EXPECT_TRUE(bubble->activeInHierarchy());
    EXPECT_FLOAT_EQ(widget->_fillImage->fillAmount, 0.25f);
    EXPECT_EQ(widget->_fillImage->fillMethod, Image::FillMethod::Radial360);
    // A label is read from behind its forward axis, so forward must point away from the camera.
    // With the marker at the origin the difference is (0, -14, 12), and a forward of (0, 0, 1)
    // gives 12, which passes.
    EXPECT_GT(Vec3::Dot(bubble->transform().forward(), bubble->transform().position() - cameraObject->transform().position()), 0)
        << "the widget turns its back on the camera";
}

// Every marker the shipped templates carry over a station or a character, as the templates hold them.
TEST_F(MarkerTest, ShippedMarkersAreCameraFacingLabels) {
    struct Case {
        const char* templatePath;
        const char* marker;  // its name, after its parent's where that is needed
        // False means that visibility is not checked, not that the marker has to be visible.
        bool hiddenUntilShown;
    };
    const Case cases[] = {{"Venues/RestaurantTable", "ProgressBubble", true}, {"Characters/Shopper", "VipBadge", true},
                          {"Characters/Customer", "VipBadge", true},         {"Characters/GymCustomer", "VipBadge", true},
                          {"Characters/SpaCustomer", "VipBadge", true},      {"Characters/TheaterCustomer", "VipBadge", true},
                          {"Characters/ArcadeCustomer", "VipBadge", true},   {"Venues/MarketShelfApple", "Label", false},
                          {"Venues/MarketShelfBread", "Label", false},       {"Venues/Gym", "WaterShelf/Label", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templatePath) + " " + c.marker);
        // The template itself is inspected without instantiating it, so the active flag is the
        // authored one and no start code has touched it.
        GameObject* tmpl = Resources::LoadTemplate(c.templatePath);
        ASSERT_NE(tmpl, nullptr);
        GameObject* marker = nullptr;
        const std::string path = c.marker;
        const size_t slash = path.find('/');
        for (Transform* t : tmpl->GetComponentsInChildren<Transform>(true)) {
            // A plain name matches at any depth. For "WaterShelf/Label" the slash is at index 10,
            // so the object must be called "Label" and its direct parent "WaterShelf"; this tells
            // it from other labels in the same template.
            const bool named = slash == std::string::npos
                                   ? t->gameObject().name() == path
                                   : t->gameObject().name() == path.substr(slash + 1) && t->parent() &&
                                         t->parent()->gameObject().name() == path.substr(0, slash);
            // The first match wins when several objects share the name.
            if (named && !marker) marker = &t->gameObject();
        }
        // A failure here ends the whole test, so the cases after it do not run.
        ASSERT_NE(marker, nullptr);
        ExpectCameraFacingLabel(*marker);
        if (c.hiddenUntilShown) {
            EXPECT_FALSE(marker->activeSelf()) << "shown before anything is asked of it";
        }
    }
}

// The player as the game scene authors it: its MAX marker, loaded on its own.
nlohmann::json FindNamed(const nlohmann::json& objects, const std::string& name) {
    // Searches depth first, testing an object before its children, and returns a copy of the first
    // match.
    for (const auto& o : objects) {
        if (o.value("name", "") == name) return o;
        if (o.contains("children"))
            if (nlohmann::json found = FindNamed(o["children"], name); !found.is_null()) return found;
    }
    // Converts to a null json value, which the recursion and the callers test with is_null.
    return nullptr;
}

TEST_F(MarkerTest, TheCarriedStacksMaxMarkerIsAHiddenLabelThatSaysMax) {
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/scenes/Game.json");
    // Parsing throws if the scene could not be opened, which fails the test here.
    const nlohmann::json game = nlohmann::json::parse(in);
    const nlohmann::json player = FindNamed(game["objects"], "Player");
    ASSERT_FALSE(player.is_null());
    // The search starts below the player, so an object called MAX elsewhere in the scene cannot
    // match.
    const nlohmann::json max = FindNamed(player["children"], "MAX");
    ASSERT_FALSE(max.is_null());
    // A missing "active" key counts as shown, so the scene has to say false explicitly.
    EXPECT_FALSE(max.value("active", true)) << "shown over a stack that is not full";
    core_test::TempResources resources;
    // Written out as a resource of its own so that the ordinary template loader builds the marker
    // from the scene's json.
    resources.Write("Marker", max.dump());
    GameObject* tmpl = Resources::LoadTemplate("Marker");
    ASSERT_NE(tmpl, nullptr);
    GameObject* marker = world.Instantiate(*tmpl);
    ExpectCameraFacingLabel(*marker);
    bool says = false;
    for (Text* t : marker->GetComponentsInChildren<Text>(true)) says = says || t->text == "MAX";
    EXPECT_TRUE(says) << "the marker has no text";
}

}  // namespace
