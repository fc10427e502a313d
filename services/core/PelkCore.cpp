/*
 * Runs the service layer from one root object. Awake claims the static instance and calls StartUp,
 * which gathers the modules, picks and initializes the managers, and then starts the modules that
 * wait for nothing. Each module that finishes comes back through OnModuleInitialized, which
 * shortens the other waiting lists and runs another pass until all are done. Session time is kept
 * as stretches, opened at start or resume and closed into the stored total at pause or quit.
 * Events go out through the static getters, so the instance must be set before anything is logged.
 */
#include "services/core/PelkCore.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Format.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/contracts/DummyAdManager.h"
#include "services/contracts/DummyAnalyticsManager.h"
#include "services/contracts/DummyRemoteConfigManager.h"
#include "services/contracts/DummyUIManager.h"
#include "services/core/TypeNames.h"

namespace pelk {

using engine::DateTime;
using engine::Format;
using engine::Log;
using engine::PlayerPrefs;

// Set in Awake and cleared in OnDestroy by the same object; the static getters depend on it.
engine::Ref<PelkCore> PelkCore::_instance;

namespace {
// Answered while no root exists, so game code never has to test for a service.
struct ProcessFallbacks {
    DummyUIManager ui;
    DummyAnalyticsManager analytics;
    DummyAdManager ads;
    DummyRemoteConfigManager remoteConfig;
};
// Built on first use and kept until the process exits, so a pointer handed out by a getter stays
// valid even after the root is gone.
ProcessFallbacks& processFallbacks() {
    static ProcessFallbacks f;
    return f;
}

// When several children implement T, the first in the engine's search order wins and the others
// are ignored. Null tells PickManagers that the service is missing.
template <class T>
T* FirstInChildren(const engine::Component& root) {
    auto found = root.GetComponentsInChildren<T>();
    return found.empty() ? nullptr : found.front();
}
}  // namespace

PelkCore::PelkCore() = default;
PelkCore::~PelkCore() = default;

PelkCore* PelkCore::Instance() { return _instance.get(); }

// The fallback also answers while a root exists but PickManagers has not run yet, for example
// while modules are being created. A caller that keeps such an early pointer goes on talking to
// the fallback, so ask again rather than store it.
IUIManager* PelkCore::UIManager() {
    PelkCore* c = Instance();
    return c && c->_uiManager ? c->_uiManager : &processFallbacks().ui;
}
IAnalyticsManager* PelkCore::AnalyticsManager() {
    PelkCore* c = Instance();
    return c && c->_analyticsManager ? c->_analyticsManager : &processFallbacks().analytics;
}
IAdManager* PelkCore::AdManager() {
    PelkCore* c = Instance();
    return c && c->_adManager ? c->_adManager : &processFallbacks().ads;
}
// Null both without a root and with a root that found no consent module; callers must test the
// result.
IConsentManager* PelkCore::ConsentManager() {
    PelkCore* c = Instance();
    return c ? c->_consentManager : nullptr;
}
IRemoteConfigManager* PelkCore::RemoteConfigManager() {
    PelkCore* c = Instance();
    return c && c->_remoteConfigManager ? c->_remoteConfigManager : &processFallbacks().remoteConfig;
}

// A missing key reads as 0, which StartUp takes as the sign of a first launch. The setters here do
// not call Save; StartUp, pause and quit do.
int PelkCore::SessionCount() { return PlayerPrefs::GetInt(SessionCountKey, 0); }
void PelkCore::SetSessionCount(int value) { PlayerPrefs::SetInt(SessionCountKey, value); }
float PelkCore::TotalSessionTime() { return PlayerPrefs::GetFloat(SessionTimeKey, 0.f); }
void PelkCore::SetTotalSessionTime(float value) { PlayerPrefs::SetFloat(SessionTimeKey, value); }

bool PelkCore::IsModuleFinalized(PelkModuleKey key) const {
    std::lock_guard<std::recursive_mutex> lock(_finalizedLock);
    return _finalizedInitializers.count(key) != 0;
}

// Takes no lock: the list is filled only in GatherModules, during start-up. GatherModules also
// uses the null answer to tell that a key is still free.
BaseInitializer* PelkCore::ActiveInitializer(PelkModuleKey key) const {
    for (const auto& [k, module] : _activeInitializers)
        if (k == key) return module.get();
    return nullptr;
}

std::vector<PelkModuleKey> PelkCore::ModuleKeys() const {
    std::lock_guard<std::recursive_mutex> lock(_initializationLock);
    std::vector<PelkModuleKey> keys;
    for (const auto& e : _initializationMap) keys.push_back(e.key);
    return keys;
}

// An empty result means either that nothing is left to wait for or that the key is unknown;
// ModuleKeys tells the two apart.
std::vector<PelkModuleKey> PelkCore::PendingDependencies(PelkModuleKey key) const {
    std::lock_guard<std::recursive_mutex> lock(_initializationLock);
    for (const auto& e : _initializationMap)
        if (e.key == key) return e.waitsFor;
    return {};
}

void PelkCore::Awake() {
    if (_instance && _instance.get() != this) {
        // The first root stays for the run; a later copy (a reloaded boot scene) removes itself.
        engine::Destroy(&gameObject());
        // Leaving before StartUp keeps the extra copy from counting a second launch or creating a
        // second set of modules.
        return;
    }
    // Must come before StartUp: LogEvent finds the analytics manager through the static instance,
    // and without it the start-up events would go to the process-wide fallback.
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    StartUp();
}

// The first-session handler captures this object, so it is disconnected before the object goes
// away. The comparison keeps a rejected copy from clearing the instance of the root that stays.
void PelkCore::OnDestroy() {
    _firstSessionHandler.Disconnect();
    if (_instance.get() == this) _instance.reset();
}

void PelkCore::StartUp() {
    // 1. Count the launch.
    int count = SessionCount();
    // Decided on the stored value before the increment: 0 becomes 1 and marks the first session,
    // while 1 becomes 2 and does not.
    _isFirstSession = count == 0;
    // Stops at the largest int instead of overflowing, which would be undefined for a signed
    // value. It is written early so that the session events below report a count that includes
    // this launch.
    SetSessionCount(engine::SaturatingIncrement(count));

    // 2. The application configuration.
    _appConfiguration = engine::Resources::Load<PelkAppConfiguration>(PelkAppConfiguration::ResourcePath);
    if (!_appConfiguration)
        Log::Error(
            "[PELK][CORE] No app configuration is found in the project. Please create one under the path "
            "\"Resources/PelkConfigs\" with the default name.");

    // 3. The modules.
    {
        std::lock_guard<std::recursive_mutex> lock(_finalizedLock);
        _finalizedInitializers.clear();
    }
    // Must precede PickManagers, which searches the children created here.
    GatherModules();

    // 4-5. The managers.
    PickManagers();
    // All managers are initialized before any module is started, so a module can rely on that
    // having been called.
    for (IManager* m : _activeManagers) m->Initialize();

    // 6. First pass over the waiting modules.
    CheckAndTriggerInitializers();

    // 7. First session.
    if (_isFirstSession) {
        // Never null here, because PickManagers puts a fallback in place when no module supplies
        // one.
        IRemoteConfigManager* remote = _remoteConfigManager;
        if (remote->IsInitalized()) {
            LogEvent({"FirstSession"});
        } else {
            // The event waits until remote configuration is ready. The handler disconnects itself
            // first, so a later raise does not log the first session again.
            _firstSessionHandler = remote->Initialized().Add([this] {
                _firstSessionHandler.Disconnect();
                LogEvent({"FirstSession"});
            });
        }
        // An existing date is kept even if the session count has been reset to 0. The date has to
        // be stored before ReportSessionStart, which computes the retention day from it.
        if (!PlayerPrefs::HasKey(FirstLoginKey)) PlayerPrefs::SetString(FirstLoginKey, DateTime::UtcNow().ToBinaryText());
    }

    // 8-10. Session and retention events.
    ReportSessionStart();

    // 11. The first stretch of play starts now.
    _sessionStartTime = DateTime::Now();
    _sessionRunning = true;
    PlayerPrefs::Save();
}

// Only templates that yield a working module enter the two lists, and they enter both together.
// OnModuleInitialized relies on this when it compares the number of finished modules with the size
// of the map.
void PelkCore::GatherModules() {
    for (engine::GameObject* templ : engine::Resources::LoadAllTemplates(InitializersFolder)) {
        BaseInitializer* source = templ->GetComponent<BaseInitializer>();
        if (!source) {
            Log::Warning("[PELK][CORE] The template '" + templ->name() + "' in \"" + InitializersFolder +
                         "\" has no module component; it is skipped.");
            continue;
        }
        const BaseInitializer& sourceRef = *source;
        Log::Info("[CORE] Found initializer: " + templ->name() + " (" + QualifiedTypeName(typeid(sourceRef)) + ")");
        // Read from the template, so a duplicate is rejected before a copy of it is made.
        PelkModuleKey key = source->ModuleKey();
        if (ActiveInitializer(key)) {
            // Two templates with one key would make the registry ambiguous: the first one found stays.
            Log::Error("[PELK][CORE] The module template '" + templ->name() + "' carries the key " + ToString(key) +
                       " of an earlier template; it is rejected.");
            continue;
        }
        // Parented to the root so that PickManagers finds it among the children and it is kept
        // across scene loads with the root.
        engine::GameObject* copy = engine::Instantiate(*templ, &transform());
        BaseInitializer* module = copy ? copy->GetComponent<BaseInitializer>() : nullptr;
        if (!module) {
            Log::Error("[PELK][CORE] The module template '" + templ->name() + "' could not be created.");
            continue;
        }
        _activeInitializers.emplace_back(key, engine::Ref<BaseInitializer>(module));
        std::lock_guard<std::recursive_mutex> lock(_initializationLock);
        // The entry holds its own list of dependencies, which shrinks as modules finish.
        _initializationMap.push_back({key, module->ModuleDependencies()});
    }
}

void PelkCore::PickManagers() {
    _uiManager = FirstInChildren<IUIManager>(*this);
    _analyticsManager = FirstInChildren<IAnalyticsManager>(*this);
    _adManager = FirstInChildren<IAdManager>(*this);
    _consentManager = FirstInChildren<IConsentManager>(*this);
    _remoteConfigManager = FirstInChildren<IRemoteConfigManager>(*this);

    if (!_uiManager) {
        auto f = std::make_unique<DummyUIManager>();
        // Taken before the move, since f is null afterwards.
        _uiManager = f.get();
        _fallbacks.push_back(std::move(f));
    }
    _activeManagers.push_back(_uiManager);
    if (!_analyticsManager) {
        auto f = std::make_unique<DummyAnalyticsManager>();
        _analyticsManager = f.get();
        _fallbacks.push_back(std::move(f));
    }
    _activeManagers.push_back(_analyticsManager);
    if (!_adManager) {
        auto f = std::make_unique<DummyAdManager>();
        _adManager = f.get();
        _fallbacks.push_back(std::move(f));
    }
    _activeManagers.push_back(_adManager);
    if (_consentManager) {
        _activeManagers.push_back(_consentManager);
    } else {
        // There is no consent fallback: whatever waits for consent stays waiting.
        Log::Error(
            "[PELK][CORE] No consent module is found among the initializers. The modules that wait for "
            "consent will not start, and tracking consent stays off.");
    }
    if (!_remoteConfigManager) {
        auto f = std::make_unique<DummyRemoteConfigManager>();
        _remoteConfigManager = f.get();
        _fallbacks.push_back(std::move(f));
    }
    _activeManagers.push_back(_remoteConfigManager);
}

// Starts every module whose waiting list is empty and that has not started yet. If B waits for A,
// the first pass starts A and skips B; when A finishes, B's list is emptied and the next pass
// starts B. A dependency on a key that no module carries is never removed, so its module stays
// waiting.
void PelkCore::CheckAndTriggerInitializers() {
    // The mutex is recursive because a module may finish inside StartInit, which leads back here
    // on the same thread while the lock is held.
    std::lock_guard<std::recursive_mutex> lock(_initializationLock);
    // By index: a module that finishes inside its start re-enters here and shrinks the lists, but
    // entries are never added or removed while a pass runs.
    for (size_t i = 0; i < _initializationMap.size(); ++i) {
        const PelkModuleKey key = _initializationMap[i].key;
        const size_t waiting = _initializationMap[i].waitsFor.size();
        if (waiting != 0) {
            Log::Info(Format::Compose(
                "[PELK] Skipping module initialization {0}. It has {1} more dependencies to be initialized.",
                ToString(key), waiting));
            continue;
        }
        BaseInitializer* module = ActiveInitializer(key);
        // The status check keeps a nested or later pass from starting a module twice.
        if (!module || module->Status() != BaseInitializer::InitStatus::NotStarted) continue;
        Log::Info("[PELK] Starting initialization for " + ToString(key));
        // Subscribed before the start, because a module that finishes at once would otherwise
        // raise its event with nobody listening.
        module->ModuleInitialized.AddOwned(this, [this](BaseInitializer& m) { OnModuleInitialized(m); });
        module->StartInit();
    }
}

void PelkCore::OnModuleInitialized(BaseInitializer& module) {
    module.ModuleInitialized.Remove(this);
    const PelkModuleKey key = module.ModuleKey();
    Log::Info("[PELK] Finalized initialization for " + ToString(key));

    size_t finished = 0;
    {
        // Held only for the insertion and the count, so listeners are not called under this lock.
        std::lock_guard<std::recursive_mutex> lock(_finalizedLock);
        _finalizedInitializers.insert(key);
        finished = _finalizedInitializers.size();
    }

    // At this point listeners see the module as finalized, but the waiting lists of other modules
    // still contain its key.
    ModuleInitialized.Invoke(key);

    std::lock_guard<std::recursive_mutex> lock(_initializationLock);
    // Every occurrence: a dependency listed twice must not hold its module back for good.
    for (auto& entry : _initializationMap) std::erase(entry.waitsFor, key);
    // Entries never leave the map, so its size is the total: with three modules, the first two
    // finishes run another pass and the third logs completion.
    if (finished == _initializationMap.size())
        Log::Info(Format::Compose("[PELK] All modules are initialized. Module Count: {0}", finished));
    else
        CheckAndTriggerInitializers();
}

void PelkCore::LogEvent(PelkAnalyticsEvent event) { AnalyticsManager()->LogEvent(event); }

// Runs before the first stretch opens, so sessionTime holds only the play of earlier sessions.
void PelkCore::ReportSessionStart() {
    LogEvent({"NewSession", 0,
              EventParameters{{"sessionCount", Format::ToText(SessionCount())},
                              {"sessionTime", Format::ToText(TotalSessionTime())}}});

    const int day = RetentionDay();
    Log::Info(Format::Compose("[Pelk][Core] Login at d{0}", day));
    for (int reportDay : retentionDaysToReport) {
        // Only an exact match counts: with days 0, 1, 3 and 7, a player who returns on days 2 and
        // 4 never reports day 3.
        if (reportDay != day) continue;
        const std::string key = Format::Compose("pelk-retention-d{0}-reported", reportDay);
        // The stored mark limits each day to one report, however many launches fall on it. Day 3
        // uses "pelk-retention-d3-reported" and sends "retention_3".
        if (PlayerPrefs::HasKey(key)) continue;
        Log::Info(Format::Compose("[Pelk][Core] Reporting d{0} retention", reportDay));
        LogEvent({Format::Compose("retention_{0}", reportDay)});
        PlayerPrefs::SetInt(key, 1);
    }
}

// Counts calendar days in UTC, not spans of 24 hours: a first login at 23:50 and a launch at 00:10
// the next day give 1. Text that cannot be parsed gives 0, the same as the first day.
int PelkCore::RetentionDay() const {
    const std::string text = PlayerPrefs::GetString(FirstLoginKey, "");
    DateTime firstLogin;
    if (!DateTime::TryParseBinaryText(text, firstLogin)) {
        Log::Info("[Pelk][Core] Can not parse the first login date: " + engine::LogExcerpt(text));
        return 0;
    }
    return (DateTime::UtcNow().Date() - firstLogin.Date()).Days();
}

// Adds the open stretch to the stored total and marks it closed, so a second call adds nothing. A
// total of 100 and a stretch of 30 seconds give 130.
void PelkCore::CloseSessionStretch() {
    if (!_sessionRunning) return;
    _sessionRunning = false;
    const double seconds = (DateTime::Now() - _sessionStartTime).TotalSeconds();
    SetTotalSessionTime(TotalSessionTime() + static_cast<float>(seconds));
}

// Reads the stored total, so the stretch has to be closed first for its time to be included.
void PelkCore::SendSessionTime(const char* eventId) {
    LogEvent({eventId, 0,
              EventParameters{{"sessionCount", Format::ToText(SessionCount())},
                              {"sessionTime", Format::ToText(TotalSessionTime())}}});
}

void PelkCore::OnApplicationPause(bool paused) {
    if (_instance.get() != this) return;
    if (paused) {
        // A second pause without a resume has no open stretch: nothing is counted or reported twice.
        if (!_sessionRunning) return;
        // After 60 seconds of play the total grows by 60 and is then sent and saved. Time spent
        // paused is left out, because a resume sets a new start time.
        CloseSessionStretch();
        SendSessionTime("SessionTime");
        PlayerPrefs::Save();
    } else if (!_sessionRunning) {
        // A resume while a stretch is open keeps it, so no played time is lost.
        _sessionStartTime = DateTime::Now();
        _sessionRunning = true;
    }
}

void PelkCore::OnApplicationQuit() {
    if (_instance.get() != this) return;
    // Quitting while paused adds nothing: that stretch was counted when the pause began.
    CloseSessionStretch();
    // Sent even when the app quits while paused; the total is then the one already stored at the
    // pause.
    SendSessionTime("SessionTimeQuit");
    PlayerPrefs::Save();
}

namespace {
// Exposes the retention days under their field name, so authored data can replace the default
// list.
const bool pelkCoreRegistered = engine::RegisterComponent<PelkCore, engine::Component>("PelkCore", [](auto& t) {
    t.field("retentionDaysToReport", &PelkCore::retentionDaysToReport);
});
}  // namespace

}  // namespace pelk
