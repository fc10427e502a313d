/*
 * Plays an attribution SDK's start-up sequence and records what the app sends it. Start keeps the
 * first configuration and posts delayed work to the queue, which OnPreUpdate pumps; that work
 * turns the SDK on, reports the session result and then posts the attribution callback. The Track
 * calls only append to their lists, whether or not Start has run.
 */
#include "platform/vendors/AttributionSdk.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
const bool attributionSdkRegistered = RegisterComponent<AttributionSdkObject, Component>("AttributionSdkObject");
}

const char* AttributionEnvironmentName(AttributionEnvironment env) {
    return env == AttributionEnvironment::Production ? "Production" : "Sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "Verbose";
        case AttributionLogLevel::Debug: return "Debug";
        case AttributionLogLevel::Info: return "Info";
        case AttributionLogLevel::Warn: return "Warn";
        case AttributionLogLevel::Error: return "Error";
        case AttributionLogLevel::Assert: return "Assert";
        case AttributionLogLevel::Suppress: return "Suppress";
    }
    // Reached only when the value matches none of the enumerators, for example after a cast from
    // an integer.
    return "";
}

void AttributionSdkObject::Awake() { world().DontDestroyOnLoad(gameObject()); }

AttributionSdk::Settings& AttributionSdk::DefaultSettings() {
    static Settings s;
    return s;
}

std::string AttributionSdk::Configure(std::string_view options) {
    // Options are parsed into a copy, so a bad one returns its error before the defaults or the
    // live SDK change.
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "enabled-frames") {
            if (!ParseVendorInt(o.value, s.enabledAfterFrames) || s.enabledAfterFrames < 0)
                return "attribution sdk: enabled-frames needs a whole number of frames";
            // Options apply left to right and the later one wins: "never-enabled,enabled-frames=3"
            // enables after 3 frames, while the reverse order never enables.
            s.neverEnabled = false;
        } else if (o.key == "never-enabled") {
            s.neverEnabled = true;
        } else if (o.key == "session") {
            if (o.value == "success") s.sessionSucceeds = true;
            else if (o.value == "failure") s.sessionSucceeds = false;
            else return "attribution sdk: session is success or failure";
        } else {
            return "attribution sdk: unknown option '" + o.key + "'";
        }
    }
    DefaultSettings() = s;
    // The whole struct is assigned, so values set directly through the live SDK's settings() are
    // replaced too.
    if (World* w = World::Current())
        if (auto* sdk = w->findSystem<AttributionSdk>()) sdk->settings() = s;
    return {};
}

AttributionSdk& AttributionSdk::Get() { return World::Get().system<AttributionSdk>(); }

AttributionSdk::AttributionSdk(World& world) : WorldSystem(world), settings_(DefaultSettings()) {}

void AttributionSdk::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

void AttributionSdk::Start(AttributionConfig config) {
    ++startCalls_;
    if (config_) {
        Log::Warning("[VENDORS] Attribution SDK: started twice; the second start is ignored");
        return;
    }
    if (config.appToken.empty()) Log::Warning("[VENDORS] Attribution SDK: started without an app token");
    // Stored before the neverEnabled check, so startedConfig() is filled and a second Start is
    // refused even when the SDK never turns on.
    config_ = std::move(config);
    if (settings_.neverEnabled) return;
    // The delay is read now, but sessionSucceeds and attribution are read when the callbacks run,
    // so tests can still change those after Start. Nothing resets config_, which lets both lambdas
    // dereference it.
    queue_.PostAfterFrames(settings_.enabledAfterFrames, [this] {
        enabled_ = true;
        if (settings_.sessionSucceeds) {
            if (config_->sessionSuccess) config_->sessionSuccess({"Session tracked", "", "stand-in-adid"});
        } else if (config_->sessionFailure) {
            config_->sessionFailure({"Session failed (stand-in)", "", "stand-in-adid", true});
        }
        // Posted after the session callback has returned, so the app hears the session result
        // before its attribution.
        queue_.PostAfterFrames(1, [this] {
            if (config_->attributionChanged) config_->attributionChanged(settings_.attribution);
        });
    });
}

void AttributionSdk::TrackMeasurementConsent(bool consent) { consentCalls_.push_back(consent); }

void AttributionSdk::TrackEvent(const std::string& eventToken) { events_.push_back(eventToken); }

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) { revenues_.push_back(revenue); }

// Clears only the record: enabled_ and config_ stay, so a Start after this is counted but still
// ignored.
void AttributionSdk::clearRecord() {
    startCalls_ = 0;
    events_.clear();
    revenues_.clear();
    consentCalls_.clear();
}

}  // namespace engine
