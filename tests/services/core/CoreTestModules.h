/*
 * Gives the core tests modules whose start, finish and readiness the test controls. A test writes
 * a template with ModuleTemplate, PelkCore creates the registered type from it, and InitStep
 * counts the start and may finish at once. Otherwise the test finishes the module itself through
 * FinalizeInit or BecomeReady.
 */
#pragma once
// Scripted stand-ins for service modules: each names a key and its dependencies, and either finishes
// inside its own start or waits for the test to finish it.
#include <string>
#include <vector>

#include "platform/runtime/Serialize.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IConsentManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/BaseInitializer.h"

namespace services_test {

// The key and dependencies come from the template, so one type can play different modules. The
// starts counter lets a test prove that a module started once or not at all.
struct ScriptedModule : pelk::BaseInitializer {
    pelk::PelkModuleKey key = pelk::PelkModuleKey::Custom;
    std::vector<pelk::PelkModuleKey> deps;
    bool finishInStart = false;
    int starts = 0;

    pelk::PelkModuleKey ModuleKey() const override { return key; }
    std::vector<pelk::PelkModuleKey> ModuleDependencies() const override { return deps; }

protected:
    void InitStep() override {
        ++starts;
        // Finishing here is re-entrant: the core handles the completion while its own pass over
        // the modules is still running.
        if (finishInStart) FinalizeInit();
    }
};

// An analytics module that keeps every event it is given.
struct RecordingAnalytics : ScriptedModule, pelk::IAnalyticsManager {
    // Static, so the events outlive the world and can be read across launches. They pile up until
    // a test clears them.
    static std::vector<pelk::PelkAnalyticsEvent>& events() {
        static std::vector<pelk::PelkAnalyticsEvent> e;
        return e;
    }
    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (auto& e : events()) out.push_back(e.EventId);
        return out;
    }
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override { initializeCalls++; }
    bool IsInitalized() const override { return true; }
    void LogEvent(const pelk::PelkAnalyticsEvent& e) override { events().push_back(e); }
    pelk::ManagerInitializationEvent initialized;
    int initializeCalls = 0;
};

// A remote-configuration module that the test declares initialized.
struct ScriptedRemoteConfig : ScriptedModule, pelk::IRemoteConfigManager {
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return ready; }
    bool GetBool(const std::string&, bool d) override { return d; }
    int32_t GetInt(const std::string&, int32_t d) override { return d; }
    float GetFloat(const std::string&, float d) override { return d; }
    std::string GetString(const std::string&, const std::string& d) override { return d; }
    // The flag is set before the event, so a handler that asks IsInitalized gets true.
    // FinalizeInit comes last and tells the core; calling it alone would leave ready false.
    void BecomeReady() {
        ready = true;
        initialized.Invoke();
        FinalizeInit();
    }
    bool readyAtStart = false;
    bool ready = false;
    pelk::ManagerInitializationEvent initialized;

protected:
    // Replaces the base step, so finishInStart has no effect on this type; readyAtStart takes its
    // place.
    void InitStep() override {
        ++starts;
        if (readyAtStart) BecomeReady();
    }
};

// Has no ready flag of its own: it counts as initialized once FinalizeInit has run.
struct ScriptedConsent : ScriptedModule, pelk::IConsentManager {
    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return Finalized(); }
    pelk::ATTResponseStatus ATTStatus() const override { return pelk::ATTResponseStatus::Incompatible; }
    pelk::ManagerInitializationEvent initialized;
};

// An inline variable is one object across all files that include this header, so the types are
// registered once. Naming ScriptedModule as the base lets the derived types take key and deps from
// a template too.
inline const bool scriptedModulesRegistered = [] {
    engine::RegisterComponent<ScriptedModule, pelk::BaseInitializer>("ScriptedModule", [](auto& t) {
        t.field("key", &ScriptedModule::key);
        t.field("deps", &ScriptedModule::deps);
        t.field("finishInStart", &ScriptedModule::finishInStart);
    });
    engine::RegisterComponent<RecordingAnalytics, ScriptedModule>("RecordingAnalytics");
    engine::RegisterComponent<ScriptedRemoteConfig, ScriptedModule>("ScriptedRemoteConfig", [](auto& t) {
        t.field("readyAtStart", &ScriptedRemoteConfig::readyAtStart);
    });
    engine::RegisterComponent<ScriptedConsent, ScriptedModule>("ScriptedConsent");
    return true;
}();

// A module template's JSON.
inline std::string ModuleTemplate(const std::string& type, const std::string& key, const std::string& deps = "[]",
                                  bool finishInStart = false, const std::string& extra = "") {
    // The deps and extra texts go in as raw JSON: deps must be a whole array, and extra must begin
    // with a comma, as in , "readyAtStart": true.
    return R"({"components": [{"type": ")" + type + R"(", "key": ")" + key + R"(", "deps": )" + deps +
           R"(, "finishInStart": )" + (finishInStart ? "true" : "false") + extra + "}]}";
}

}  // namespace services_test
