// A scene load that waits for its activation reads the scene's templates ahead, a few a frame, so that
// the activation frame only makes the objects. A broken template is still reported once, by the
// activation that needs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test runs against a small asset tree of its own on disk. SetUp writes the tree and points
// Resources at it, loadHeld brings a scene up to the edge of activation, and the test then
// releases it.
class ScenePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed alone is the same for the tests of one run, so the test name keeps their
        // folders apart. Leftovers under the same name are deleted before the files are written.
        dir = fs::temp_directory_path() / ("gorvenna-prefetch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        write("scenes/build.json", R"({"scenes": ["Boot", "Held", "HeldBroken"]})");
        write("scenes/Boot.json", R"({"objects": []})");
        write("scenes/Held.json", R"({"objects": [{"template": "Shelves/Good", "name": "FromGood"}]})");
        write("scenes/HeldBroken.json", R"({"objects": [{"template": "Shelves/Bad", "name": "FromBad"}]})");
        write("resources/Shelves/Good.json", R"({"name": "Good", "children": [{"name": "Board"}]})");
        // Well-formed JSON whose position is a string, so the failure comes from the value and not
        // from the syntax.
        write("resources/Shelves/Bad.json", R"({"name": "Bad", "position": "here"})");
        Resources::SetAssetsDir(dir.string());
    }
    void TearDown() override {
        // The assets directory is static state shared by the process, so it is put back before the
        // folder disappears.
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    std::shared_ptr<AsyncOperation> loadHeld(const char* scene) {
        world.scenes().LoadSceneNow("Boot");
        auto op = world.scenes().LoadSceneAsync(scene);
        // Cleared before the first Step, since a step with activation allowed could finish the
        // load and leave nothing to observe.
        op->allowSceneActivation = false;
        for (int i = 0; i < 3; ++i) world.Step(1.f / 60.f);
        return op;
    }
    fs::path dir;
    World world;
};

TEST_F(ScenePrefetchTest, TemplatesAreReadWhileTheLoadWaits) {
    auto op = loadHeld("Held");
    fs::remove(dir / "resources/Shelves/Good.json");  // read already: the activation does not need the file
    op->allowSceneActivation = true;
    world.Step(1.f / 60.f);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    GameObject* made = world.Find("FromGood");
    ASSERT_NE(made, nullptr);
    // The one child is Board, which is named nowhere but in the deleted template file.
    EXPECT_EQ(made->transform().childCount(), 1u);
}

TEST_F(ScenePrefetchTest, ABrokenTemplateIsReportedOnceByTheActivation) {
    // Capturing starts before the load so that a message logged during the held frames would be
    // seen.
    LogCapture log;
    auto op = loadHeld("HeldBroken");
    EXPECT_FALSE(log.containsSubstring("Bad.json")) << "nothing is said while the load waits";
    op->allowSceneActivation = true;
    world.Step(1.f / 60.f);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    int reports = 0;
    for (const std::string& line : log.texts()) reports += line.find("Bad.json: ") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
