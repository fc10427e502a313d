#pragma once
// Shared by the core tests: a service root whose remote configuration, analytics and consent are
// test doubles on the root itself, an in-memory preferences store, a manual wall clock and an empty
// resource folder (so no authored service modules join in).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IConsentManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "support/ProjectLayers.h"

namespace core_test {
namespace fs = std::filesystem;

// Remote values by key, as text; typed reads parse them, anything missing or unreadable answers the default.
struct TestRemoteConfig : engine::Component, pelk::IRemoteConfigManager {
    std::map<std::string, std::string> values;
    bool ready = false;
    pelk::ManagerInitializationEvent initialized;

    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return ready; }
    bool GetBool(const std::string& k, bool d) override {
        auto it = values.find(k);
        return it == values.end() ? d : it->second == "true";
    }
    int32_t GetInt(const std::string& k, int32_t d) override {
        auto it = values.find(k);
        return it == values.end() ? d : std::stoi(it->second);
    }
    float GetFloat(const std::string& k, float d) override {
        auto it = values.find(k);
        return it == values.end() ? d : std::stof(it->second);
    }
    std::string GetString(const std::string& k, const std::string& d) override {
        auto it = values.find(k);
        return it == values.end() ? d : it->second;
    }
    void BecomeReady() {
        ready = true;
        initialized.Invoke();
    }
};

struct TestAnalytics : engine::Component, pelk::IAnalyticsManager {
    std::vector<pelk::PelkAnalyticsEvent> events;
    pelk::ManagerInitializationEvent initialized;
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return true; }
    void LogEvent(const pelk::PelkAnalyticsEvent& e) override { events.push_back(e); }
    int Count(const std::string& id) const {
        int n = 0;
        for (auto& e : events) n += e.EventId == id;
        return n;
    }
};

struct TestConsent : engine::Component, pelk::IConsentManager {
    pelk::ATTResponseStatus status = pelk::ATTResponseStatus::Authorized;
    bool finished = true;
    pelk::ManagerInitializationEvent initialized;
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return finished; }
    pelk::ATTResponseStatus ATTStatus() const override { return status; }
};

// Points the assets folder at an empty temporary one for its lifetime; resources and scenes can be added.
class TempResources {
public:
    TempResources() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("gorvenna-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
        fs::create_directories(path_ / "resources");
        fs::create_directories(path_ / "scenes");
        engine::Resources::SetAssetsDir(path_.string());
    }
    ~TempResources() {
        engine::Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    void Write(const std::string& resourcePath, const std::string& json) {
        fs::path file = path_ / "resources" / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << json;
        engine::Resources::UnloadAll();
    }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(path_ / "scenes" / (name + ".json"), std::ios::trunc) << json;
    }

private:
    fs::path path_;
};

// A world with a service root built from the doubles above (remote values set before it starts).
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        testsupport::UseProjectLayers();
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPreferences>());
        clock = std::make_shared<engine::ManualClock>(engine::DateTime(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc));
        scopedClock = std::make_unique<engine::ScopedClock>(clock);
    }
    ~ServicesFixture() override { engine::PlayerPrefs::SetStore(nullptr); }

    // Creates the root with its doubles; `remoteValues` are in place before anything reads them.
    // `addDoubles` puts further doubles on the root before it starts.
    void StartServices(std::map<std::string, std::string> remoteValues = {}, bool withConsent = true,
                       const std::function<void(engine::GameObject&)>& addDoubles = {}) {
        engine::GameObject* root = world.CreateObject("PelkCore");
        root->SetActive(false);
        remote = root->AddComponent<TestRemoteConfig>();
        remote->values = std::move(remoteValues);
        analytics = root->AddComponent<TestAnalytics>();
        if (withConsent) consent = root->AddComponent<TestConsent>();
        if (addDoubles) addDoubles(*root);
        core = root->AddComponent<pelk::PelkCore>();
        root->SetActive(true);
    }
    // Steps at a fixed dt, advancing the wall clock with it.
    void Run(float seconds, float dt = 1.f / 60.f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    void Step(float dt = 1.f / 60.f) {
        world.Step(dt);
        clock->Advance(engine::TimeSpan::FromSeconds(dt));
    }
    bool HasLine(const std::string& text) const {
        for (auto& l : log.lines())
            if (l.text == text) return true;
        return false;
    }
    int CountLines(const std::string& text) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.text == text;
        return n;
    }
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }

    TempResources resources;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::ScopedClock> scopedClock;
    engine::LogCapture log;
    engine::World world;
    TestRemoteConfig* remote = nullptr;
    TestAnalytics* analytics = nullptr;
    TestConsent* consent = nullptr;
    pelk::PelkCore* core = nullptr;
};

}  // namespace core_test
