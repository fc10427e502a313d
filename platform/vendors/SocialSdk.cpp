/*
 * Imitates a social SDK that becomes ready some frames after Init and records what the game tells
 * it. Configure changes the shared defaults, which each new world's instance copies when it is
 * constructed. Init posts its completion to the call queue, and OnPreUpdate pumps that queue once
 * per frame, so readiness arrives from there. App events are accepted before that too, each stored
 * with the readiness at its arrival.
 */
#include "platform/vendors/SocialSdk.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/vendors/AnalyticsBackend.h"

namespace engine {

SocialSdk::Settings& SocialSdk::DefaultSettings() {
    static Settings s;
    return s;
}

std::string SocialSdk::Configure(std::string_view options) {
    // Options are applied to a copy, so a bad item anywhere in the text leaves the defaults
    // untouched.
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "ready-frames") {
            if (!ParseVendorInt(o.value, s.readyAfterFrames) || s.readyAfterFrames < 0)
                return "social sdk: ready-frames needs a whole number of frames";
            // The later option wins: "never-ready,ready-frames=5" ends up ready after 5 frames.
            s.neverReady = false;
        } else if (o.key == "never-ready") {
            s.neverReady = true;
        } else {
            return "social sdk: unknown option '" + o.key + "'";
        }
    }
    DefaultSettings() = s;
    if (World* w = World::Current())
        if (auto* sdk = w->findSystem<SocialSdk>()) sdk->settings() = s;
    return {};
}

SocialSdk& SocialSdk::Get() { return World::Get().system<SocialSdk>(); }

SocialSdk::SocialSdk(World& world) : WorldSystem(world), settings_(DefaultSettings()) {}

void SocialSdk::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    ++initCalls_;
    onHideUnity_ = std::move(onHideUnity);
    // Fixed at the call; settings changed while the callback waits do not alter its outcome.
    bool succeeds = !settings_.neverReady;
    queue_.PostAfterFrames(settings_.readyAfterFrames, [this, succeeds, done = std::move(onInitComplete)] {
        // Set before the callback runs, so the game already sees IsInitialized() as true inside
        // it.
        if (succeeds) initialized_ = true;
        if (done) done();
    });
}

void SocialSdk::ActivateApp() {
    ++activateCalls_;
    if (!initialized_) Log::Warning("[VENDORS] Social SDK: ActivateApp before the SDK is initialized");
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) { trackingCalls_.push_back(enabled); }

std::optional<bool> SocialSdk::advertiserTrackingEnabled() const {
    if (trackingCalls_.empty()) return std::nullopt;
    return trackingCalls_.back();
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, std::optional<Parameters> parameters) {
    std::optional<std::vector<AnalyticsParameter>> journalParams;
    if (parameters) {
        journalParams.emplace();
        for (auto& [k, v] : *parameters) journalParams->emplace_back(k, v);
    }
    AnalyticsJournal::Append("facebook", name,
                             valueToSum ? std::optional<double>(*valueToSum) : std::nullopt, journalParams);
    // The parameters are moved here, so the journal's copy has to be made first.
    events_.push_back({name, valueToSum, std::move(parameters), initialized_});
}

void SocialSdk::SimulateGameHidden(bool hidden) {
    if (onHideUnity_) onHideUnity_(!hidden);
}

// Readiness, the hide callback and queued completions survive; the tracking switch reads as never
// touched again.
void SocialSdk::clearRecord() {
    events_.clear();
    trackingCalls_.clear();
    initCalls_ = 0;
    activateCalls_ = 0;
}

}  // namespace engine
