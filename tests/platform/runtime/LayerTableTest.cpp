/*
 * Loads tables of layer names from JSON and checks the lookups between names and numbers: the
 * project's own table, broken files that must be refused without disturbing the names in use, and
 * a good file that replaces them all. The table is static state shared between tests, so a test
 * loads the project's layers before it relies on them, and the last one puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Layers.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// Every layer the game and its content ask for by name.
TEST(LayerTableTest, ShippedTableNamesEveryLayerTheGameUses) {
    testsupport::UseProjectLayers();
    for (const char* name : {"Default", "Player", "NPC", "NavMeshObstacle", "NavMeshFloor", "MoneyBagObstacle", "RayCast", "SwimObstacle", "UI"})
        EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // A mask has one bit for each layer, at the position of the layer's number.
    EXPECT_EQ(LayerMask::GetMask({"Player", "NPC"}), (1 << LayerMask::NameToLayer("Player")) | (1 << LayerMask::NameToLayer("NPC")));
}

// A bad table and a piece of the message it must produce. The name also ends the test's own name,
// so it may hold only letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* reason;
};

class BrokenTableTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // The process id keeps test processes that run side by side off each other's file. Cases in
    // one process share the path, so TearDown must remove it, or the case without a file could
    // find an older one.
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("gorvenna-layers-" + std::to_string(getpid()) + ".json");
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_P(BrokenTableTest, NamesTheFileAndKeepsTheNames) {
    const BrokenCase& k = GetParam();
    testsupport::UseProjectLayers();
    const int player = LayerMask::NameToLayer("Player");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load reads it.
    if (k.text) std::ofstream(file) << k.text;
    auto problem = LayerTable::Load(file.string());
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(file.string()), std::string::npos) << *problem;
    EXPECT_NE(problem->find(k.reason), std::string::npos) << *problem;
    EXPECT_EQ(LayerMask::NameToLayer("Player"), player);
    // A refused table leaves nothing behind, even when a valid entry comes before the bad one, as
    // in the sameNumber case.
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenTableTest,
                         ::testing::Values(BrokenCase{"missing", nullptr, "cannot be read"},
                                           BrokenCase{"notJson", "{\"layers\": {", "not valid JSON"},
                                           BrokenCase{"noLayers", "{\"Ghost\": 3}", "expected an object"},
                                           BrokenCase{"listNotObject", "{\"layers\": [\"Ghost\"]}", "expected an object"},
                                           BrokenCase{"textNumber", "{\"layers\": {\"Ghost\": \"3\"}}", "'Ghost': expected a layer number"},
                                           BrokenCase{"outOfRange", "{\"layers\": {\"Ghost\": 32}}", "'Ghost': number 32 is not in 0..31"},
                                           BrokenCase{"negative", "{\"layers\": {\"Ghost\": -1}}", "not in 0..31"},
                                           BrokenCase{"sameNumber", "{\"layers\": {\"Default\": 0, \"Ghost\": 0}}", "already 'Default'"},
                                           BrokenCase{"emptyName", "{\"layers\": {\"\": 3}}", "without a name"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table replaces every name: a layer it leaves out has no name any more.
TEST(LayerTableTest, LoadingReplacesEveryName) {
    auto file = std::filesystem::temp_directory_path() / ("gorvenna-layers-ok-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"layers": {"Default": 0, "Ghost": 31}})";
    auto problem = LayerTable::Load(file.string());
    // Removed before the assertion, which would leave the test on failure and skip the cleanup.
    std::filesystem::remove(file);
    ASSERT_FALSE(problem.has_value()) << *problem;
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 31);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "");
    testsupport::UseProjectLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), -1);
}

}  // namespace
