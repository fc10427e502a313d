#pragma once
// Shared by the analytics, ads and attribution tests: a throw-away resource folder holding the module
// templates a test asks for, a consent module whose answer and timing the test sets, an analytics module
// that records what it is given, and launches of the service root in a fresh world.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IConsentManager.h"
#include "services/core/BaseInitializer.h"
#include "services/core/PelkCore.h"

namespace modules_test {
namespace fs = std::filesystem;

// A consent module: answers Authorized until it has finished, then the answer the test chose. It
// finishes in its start unless the test holds it back (then Finish() ends it).
struct TestConsent : pelk::BaseInitializer, pelk::IConsentManager {
    static inline pelk::ATTResponseStatus answer = pelk::ATTResponseStatus::Incompatible;
    static inline bool finishAtStart = true;

    pelk::PelkModuleKey ModuleKey() const override { return pelk::PelkModuleKey::ConsentInitializer; }
    std::vector<pelk::PelkModuleKey> ModuleDependencies() const override { return {}; }
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return done; }
    pelk::ATTResponseStatus ATTStatus() const override { return done ? answer : pelk::ATTResponseStatus::Authorized; }

    void Finish() {
        if (done) return;
        done = true;
        initialized.Invoke();
        FinalizeInit();
    }

    pelk::ManagerInitializationEvent initialized;
    bool done = false;

protected:
    void InitStep() override {
        if (finishAtStart) Finish();
    }
};

// An analytics module that keeps every event, finishing in its start.
struct RecordingAnalyticsModule : pelk::BaseInitializer, pelk::IAnalyticsManager {
    static std::vector<pelk::PelkAnalyticsEvent>& events() {
        static std::vector<pelk::PelkAnalyticsEvent> e;
        return e;
    }
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (auto& e : events()) out.push_back(e.EventId);
        return out;
    }
    static inline std::function<void(const pelk::PelkAnalyticsEvent&)> onEvent;

    pelk::PelkModuleKey ModuleKey() const override { return pelk::PelkModuleKey::AnalyticsManager; }
    std::vector<pelk::PelkModuleKey> ModuleDependencies() const override { return {}; }
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return true; }
    void LogEvent(const pelk::PelkAnalyticsEvent& e) override {
        if (onEvent) onEvent(e);
        events().push_back(e);
    }
    pelk::ManagerInitializationEvent initialized;

protected:
    void InitStep() override { FinalizeInit(); }
};

inline const bool testModulesRegistered = [] {
    engine::RegisterComponent<TestConsent, pelk::BaseInitializer>("TestConsent");
    engine::RegisterComponent<RecordingAnalyticsModule, pelk::BaseInitializer>("RecordingAnalyticsModule");
    return true;
}();

// A template of one object named `name` carrying one component of `type` (with extra fields).
inline std::string Template(const std::string& name, const std::string& type, const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

inline std::string AdConfigJson(const std::string& sdkKey = "<secret:AdSdkKey>") {
    return R"({"type": "AdConfig", "_appLovinSdkKey": ")" + sdkKey +
           R"(", "_appLovinIntAdUnitAndroid": "test-int", "_appLovinRewardedAdUnitAndroid": "test-rew",
              "_appLovinBannerAdUnitAndroid": "test-banner"})";
}

class ServiceModulesTest : public ::testing::Test {
protected:
    ServiceModulesTest() {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() / ("gorvenna-modules-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
        engine::Resources::SetRoot(root_.string());
        engine::PlayerPrefs::SetStore(nullptr);
        TestConsent::answer = pelk::ATTResponseStatus::Incompatible;
        TestConsent::finishAtStart = true;
        RecordingAnalyticsModule::events().clear();
        RecordingAnalyticsModule::onEvent = nullptr;
        Write("PelkConfigs/AppConfiguration", R"({"type": "PelkAppConfiguration"})");
    }
    ~ServiceModulesTest() override {
        world.reset();
        RecordingAnalyticsModule::onEvent = nullptr;
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Resources::SetRoot(std::string(GORVENNA_ASSETS_DIR) + "/resources");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Writes <root>/<resourcePath>.json and drops the resource cache.
    void Write(const std::string& resourcePath, const std::string& json) {
        fs::path file = root_ / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << json;
        engine::Resources::UnloadAll();
    }
    void Remove(const std::string& resourcePath) {
        fs::remove(root_ / (resourcePath + ".json"));
        engine::Resources::UnloadAll();
    }
    // A module template under "Initializers" (named like its type unless told).
    void Module(const std::string& type, const std::string& fields = "") { Write("Initializers/" + type, Template(type, type, fields)); }
    void Consent() { Module("TestConsent"); }
    void RecordingAnalytics() { Module("RecordingAnalyticsModule"); }

    // One launch: a fresh world (the vendor stand-ins are set up by `beforeRoot`) with the root.
    pelk::PelkCore* Launch(const std::function<void()>& beforeRoot = {}) {
        world.reset();
        world = std::make_unique<engine::World>();
        if (beforeRoot) beforeRoot();
        return world->CreateObject("PelkCore")->AddComponent<pelk::PelkCore>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    void Run(float seconds) { world->Run(seconds, dt); }

    template <class T>
    T* ModuleOf(pelk::PelkModuleKey key) const {
        pelk::PelkCore* core = pelk::PelkCore::Instance();
        return core ? dynamic_cast<T*>(core->ActiveInitializer(key)) : nullptr;
    }
    TestConsent* ConsentModule() const { return ModuleOf<TestConsent>(pelk::PelkModuleKey::ConsentInitializer); }
    bool Finished(pelk::PelkModuleKey key) const {
        pelk::PelkCore* core = pelk::PelkCore::Instance();
        return core && core->IsModuleFinalized(key);
    }

    std::unique_ptr<engine::World> world;
    float dt = 0.02f;

private:
    fs::path root_;
};

}  // namespace modules_test
