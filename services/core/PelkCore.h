#pragma once
// The root of the service layer: a component of the boot scene, created once and kept for the run.
// On creation it counts the launch, loads the application configuration, creates the service modules
// from the templates in the resource folder "Initializers" as its children, picks one manager per
// service contract (a do-nothing fallback for each missing one, except consent), initializes them and
// starts the modules in dependency order. It also reports the session events and keeps the session
// count and the total session time.
//
// Game code reaches the services through the static getters. Before any root exists (or after it is
// gone) they answer process-wide fallbacks, so no caller has to test for a service; ConsentManager()
// alone may be null (there is no consent fallback).
#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "services/contracts/IAdManager.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IConsentManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/contracts/IUIManager.h"
#include "services/core/BaseInitializer.h"
#include "services/core/PelkAppConfiguration.h"
#include "services/core/PelkModuleKey.h"

namespace pelk {

class PelkCore : public engine::Component {
public:
    static constexpr const char* SessionCountKey = "pelk-sdk-session-count";
    static constexpr const char* SessionTimeKey = "pelk-sdk-session-time";
    static constexpr const char* FirstLoginKey = "pelk-first-login";
    static constexpr const char* InitializersFolder = "Initializers";

    PelkCore();
    ~PelkCore() override;

    // The root kept for the run, or null.
    static PelkCore* Instance();
    static IUIManager* UIManager();
    static IAnalyticsManager* AnalyticsManager();
    static IAdManager* AdManager();
    // Null when the configuration has no consent module.
    static IConsentManager* ConsentManager();
    static IRemoteConfigManager* RemoteConfigManager();

    // The loaded "PelkConfigs/AppConfiguration", or null when the project has none.
    const PelkAppConfiguration* Configuration() const { return _appConfiguration.get(); }

    // "pelk-sdk-session-count": launches so far, this one included.
    static int SessionCount();
    static void SetSessionCount(int value);
    // "pelk-sdk-session-time": seconds of play over all sessions.
    static float TotalSessionTime();
    static void SetTotalSessionTime(float value);
    // True in the launch whose stored session count was 0 before counting.
    bool IsFirstSession() const { return _isFirstSession; }

    // Whether the module with this key has finished (read under the finished-set lock).
    bool IsModuleFinalized(PelkModuleKey key) const;

    // Raised once for every module that finishes.
    engine::Event<PelkModuleKey> ModuleInitialized;

    // Read-only views for diagnostics and tests.
    const std::vector<IManager*>& ActiveManagers() const { return _activeManagers; }
    BaseInitializer* ActiveInitializer(PelkModuleKey key) const;
    // Modules in the registry, in the order their templates were found.
    std::vector<PelkModuleKey> ModuleKeys() const;
    // The keys a module still waits for.
    std::vector<PelkModuleKey> PendingDependencies(PelkModuleKey key) const;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Authored: the retention days whose event is reported (0, 1, 3 and 7).
    std::vector<int> retentionDaysToReport{0, 1, 3, 7};

private:
    void StartUp();
    void GatherModules();
    void PickManagers();
    void CheckAndTriggerInitializers();
    void OnModuleInitialized(BaseInitializer& module);
    void ReportSessionStart();
    int RetentionDay() const;
    void SendSessionTime(const char* eventId);
    void CloseSessionStretch();
    static void LogEvent(PelkAnalyticsEvent event);

    struct WaitingEntry {
        PelkModuleKey key;
        std::vector<PelkModuleKey> waitsFor;
    };

    static engine::Ref<PelkCore> _instance;
    std::vector<std::pair<PelkModuleKey, engine::Ref<BaseInitializer>>> _activeInitializers;
    std::vector<WaitingEntry> _initializationMap;  // template order; entries stay, lists shrink
    std::set<PelkModuleKey> _finalizedInitializers;
    std::vector<IManager*> _activeManagers;
    std::shared_ptr<PelkAppConfiguration> _appConfiguration;
    engine::DateTime _sessionStartTime;
    bool _sessionRunning = false;  // a stretch is open (not yet added to the total)
    bool _isFirstSession = false;

    IUIManager* _uiManager = nullptr;
    IAnalyticsManager* _analyticsManager = nullptr;
    IAdManager* _adManager = nullptr;
    IConsentManager* _consentManager = nullptr;
    IRemoteConfigManager* _remoteConfigManager = nullptr;
    std::vector<std::unique_ptr<IManager>> _fallbacks;  // owned stand-ins for missing modules
    engine::Connection _firstSessionHandler;

    mutable std::recursive_mutex _finalizedLock;       // guards _finalizedInitializers
    mutable std::recursive_mutex _initializationLock;  // guards _initializationMap
};

}  // namespace pelk
