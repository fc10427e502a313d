// What a run's stand-in settings do with the player's own files in the data directory: a broken one is
// logged and the run goes on; a file asked for on the command line must be sound.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Log.h"
#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/AttributionSdk.h"
#include "platform/vendors/BillboardAdSdk.h"
#include "platform/vendors/GameAnalyticsSdk.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "platform/vendors/ReviewService.h"
#include "platform/vendors/SocialSdk.h"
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

// A named pipe as remote-config.json held up the launch for ever, and a link to /dev/zero ended it with
// std::bad_alloc. The player's own file is refused at once unless it is a regular file within the bound;
// the same file named on the command line stops the run.
TEST_F(VendorSettingsTest, ARemoteConfigFileThatWouldHangOrFloodTheGameIsRefusedAtOnce) {
    const fs::path own = dir / RemoteConfigBackend::DataFileName;
    const std::string justInside =
        "{\"Big\": \"" + std::string(RemoteConfigBackend::MaxFileBytes - 11, 'x') + "\"}";
    ASSERT_EQ(justInside.size(), RemoteConfigBackend::MaxFileBytes);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // The problem after the file's name, found in the data directory and named on the command line
        // (where a pipe may be the shell's <(...) and a device is read up to the bound); "" when served.
        const char* why;
        const char* namedWhy;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is a named pipe, not a file",
         "is a pipe with no writer (nothing came within 5 s)"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is a device, not a file",
         "is larger than 4194304 bytes"},
        {"a file past the bound",
         [](const fs::path& f) { std::ofstream(f) << "{}"; fs::resize_file(f, RemoteConfigBackend::MaxFileBytes + 1); },
         "is larger than 4194304 bytes", "is larger than 4194304 bytes"},
        {"a file of the bound", [&](const fs::path& f) { std::ofstream(f) << justInside; }, "", ""},
    };
    for (const Case& c : cases) {
        for (bool named : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named" : ", in the data directory"));
            log.clear();
            RemoteConfigBackend::DefaultSettings().remoteValues = {{"Stale", "1"}};
            c.make(own);
            VendorSettings settings;
            settings.journal = false;
            if (named) settings.remoteConfigFile = own.string();
            const std::optional<std::string> problem = settings.Apply();
            const auto& served = RemoteConfigBackend::DefaultSettings().remoteValues;
            const std::string why = named ? c.namedWhy : c.why;
            if (why.empty()) {
                EXPECT_EQ(problem, std::nullopt);
                EXPECT_EQ(served.size(), 1u);
                EXPECT_EQ(served.count("Big"), 1u);
            } else {
                const std::string line = "\"" + own.string() + "\" " + why;
                EXPECT_EQ(log.texts(), std::vector<std::string>{"[VENDORS] " + line + "; the fetch finds no remote keys."})
                    << "said once";
                EXPECT_EQ(problem, named ? std::optional<std::string>("--remote-config: " + line) : std::nullopt);
                EXPECT_TRUE(served.empty()) << "the built-in values are played";
                EXPECT_EQ(ErrorsContaining(line), 1);
            }
            fs::remove(own);
        }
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

// Each stand-in's numbers from the command line: NaN, infinities and values past what the stand-in can
// hold are refused by flag and name; the sound value beside each is taken.
TEST_F(VendorSettingsTest, StandInNumbersOutOfRangeAreRefusedWithTheirFlag) {
    struct Case {
        std::string VendorSettings::*field;
        const char* flag;
        const char* good;
        std::vector<const char*> bad;
    };
    const std::vector<Case> cases = {
        {&VendorSettings::remoteConfig, "--remote-config-backend", "latency=2",
         {"latency=nan", "latency=inf", "latency=-1", "latency=1e18"}},
        {&VendorSettings::ads, "--ads", "fill=0.5,latency=1,duration=30,revenue=0.01,init-frames=3",
         {"fill=nan", "fill=1.5", "latency=nan", "duration=1e300", "duration=inf", "revenue=inf", "init-frames=1e3",
          "init-frames=99999999999", "seed=nan"}},
        {&VendorSettings::analytics, "--analytics", "ready-frames=30", {"ready-frames=nan", "ready-frames=-1", "ready-frames=1e18"}},
        {&VendorSettings::social, "--social", "ready-frames=2", {"ready-frames=inf"}},
        {&VendorSettings::gameAnalytics, "--game-analytics", "ready-frames=2", {"ready-frames=2.5"}},
        {&VendorSettings::attribution, "--attribution", "enabled-frames=60", {"enabled-frames=nan", "enabled-frames=4294967296"}},
        {&VendorSettings::billboards, "--billboards", "playback-after=2,aspect=1.6x0.9",
         {"playback-after=nan", "playback-after=1e300", "aspect=1e300x1", "aspect=nanx1", "aspect=1x0"}},
        {&VendorSettings::review, "--review", "latency-frames=30", {"latency-frames=nan", "latency-frames=0"}},
    };
    auto apply = [](std::string VendorSettings::*field, const char* value) {
        VendorSettings settings;
        settings.journal = false;
        settings.*field = value;
        return settings.Apply();
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply(c.field, c.good), std::nullopt) << c.flag << " " << c.good;
        for (const char* bad : c.bad) {
            const std::optional<std::string> problem = apply(c.field, bad);
            ASSERT_TRUE(problem.has_value()) << c.flag << " " << bad << " was accepted";
            EXPECT_EQ(problem->rfind(std::string(c.flag) + ": ", 0), 0u) << *problem;
        }
    }
    AdMediationSdk::DefaultSettings() = {};
    AnalyticsBackend::DefaultSettings() = {};
    AttributionSdk::DefaultSettings() = {};
    BillboardAdSdk::DefaultSettings() = {};
    GameAnalyticsSdk::DefaultSettings() = {};
    SocialSdk::DefaultSettings() = {};
    ReviewService::Instance().Reset();
}

}  // namespace
