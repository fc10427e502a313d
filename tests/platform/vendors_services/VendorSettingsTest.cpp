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
    int ErrorsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.level == LogLevel::Error && l.text.find(part) != std::string::npos;
        return n;
    }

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
