// What a run's stand-in settings do with the player's own files in the data directory: a broken one is
// logged and the run goes on; a file asked for on the command line must be sound.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Log.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "platform/vendors/VendorSettings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class VendorSettingsTest : public ::testing::Test {
protected:
    VendorSettingsTest() {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("gorvenna-vendor-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        DataDirectory::Set(dir);
        RemoteConfigBackend::DefaultSettings() = {};
    }
    ~VendorSettingsTest() override {
        AnalyticsJournal::Close();
        RemoteConfigBackend::DefaultSettings() = {};
        DataDirectory::Set({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
    int LinesContaining(LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    int ErrorsContaining(const std::string& part) const { return LinesContaining(LogLevel::Error, part); }

    fs::path dir;
    LogCapture log;
};

TEST_F(VendorSettingsTest, ABrokenRemoteConfigFileStopsTheRunOnlyWhenItWasAskedFor) {
    struct Case {
        bool named;  // given with --remote-config rather than found in the data directory
        bool stops;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.named ? "named" : "data directory");
        log.clear();
        RemoteConfigBackend::DefaultSettings().remoteValues = {{"Stale", "1"}};
        const fs::path file = c.named ? dir / "mine.json" : dir / RemoteConfigBackend::DataFileName;
        Write(file, R"({"ShowTutorial": tr)");
        VendorSettings settings;
        settings.journal = false;
        if (c.named) settings.remoteConfigFile = file.string();

        const std::optional<std::string> problem = settings.Apply();
        EXPECT_EQ(problem.has_value(), c.stops);
        if (problem) {
            EXPECT_EQ(problem->rfind("--remote-config: ", 0), 0u) << *problem;
        }
        EXPECT_EQ(ErrorsContaining("is not valid JSON"), 1);
        EXPECT_TRUE(RemoteConfigBackend::DefaultSettings().remoteValues.empty()) << "no remote values";
        fs::remove(file);
    }
}

// The window serves the live values only where a run has none of its own; a run without live values
// (the headless build) serves what it always did.
TEST_F(VendorSettingsTest, TheLiveValuesAreServedOnlyWithoutAFileNamedOrInTheDataDirectory) {
    Write(dir / "live.json", R"({"ShowTutorial": true})");
    Write(dir / "mine.json", R"({"Mine": 1})");
    struct Case {
        const char* name;
        bool named, ownFile, live;
        const char* source;  // file name in the test folder, or "" for none
        const char* key;     // the value served, or "" for none
    };
    const Case cases[] = {
        {"nothing of the run's own", false, false, true, "live.json", "ShowTutorial"},
        {"a file named", true, true, true, "mine.json", "Mine"},
        {"the data directory's file", false, true, true, RemoteConfigBackend::DataFileName, "Own"},
        {"no live values", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path own = dir / RemoteConfigBackend::DataFileName;
        if (c.ownFile) Write(own, R"({"Own": 1})");
        else fs::remove(own);
        VendorSettings settings;
        settings.journal = false;
        if (c.named) settings.remoteConfigFile = (dir / "mine.json").string();
        if (c.live) settings.liveRemoteConfigFile = (dir / "live.json").string();

        EXPECT_EQ(settings.RemoteConfigSource(), *c.source ? (dir / c.source).string() : std::string());
        EXPECT_EQ(settings.Apply(), std::nullopt);
        const auto& served = RemoteConfigBackend::DefaultSettings().remoteValues;
        EXPECT_EQ(served.size(), *c.key ? 1u : 0u);
        if (*c.key) {
            EXPECT_TRUE(served.contains(c.key));
        }
    }
}

TEST_F(VendorSettingsTest, BrokenLiveValuesStopTheRunAndMissingOnesAreWarned) {
    VendorSettings settings;
    settings.journal = false;
    settings.liveRemoteConfigFile = (dir / "live.json").string();
    EXPECT_EQ(settings.Apply(), std::nullopt) << "an assets folder without them (a test's) still runs";
    EXPECT_TRUE(RemoteConfigBackend::DefaultSettings().remoteValues.empty());
    EXPECT_EQ(LinesContaining(LogLevel::Warning, "No live remote values at"), 1);
    Write(dir / "live.json", R"({"ShowTutorial": tr)");
    const std::optional<std::string> problem = settings.Apply();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind("live remote values: ", 0), 0u) << *problem;
}

TEST_F(VendorSettingsTest, AJournalThatCannotBeOpenedIsLoggedOnceAndTheRunGoesOn) {
    fs::create_directories(dir / AnalyticsJournal::FileName);  // a folder where the file should be
    VendorSettings settings;
    EXPECT_EQ(settings.Apply(), std::nullopt);
    EXPECT_EQ(ErrorsContaining("analytics journal"), 1);
    EXPECT_FALSE(AnalyticsJournal::IsOpen());
    AnalyticsJournal::Append("firebase", "AfterAll", std::nullopt, std::nullopt);
    EXPECT_EQ(ErrorsContaining("analytics journal"), 1) << "events go nowhere without more errors";
}

}  // namespace
