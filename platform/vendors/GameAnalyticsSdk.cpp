/*
 * Records design events and simulates a delayed initialization. Initialize posts a task that
 * OnPreUpdate later runs from the queue to set initialized_. Both NewDesignEvent overloads go
 * through record, which writes to the shared analytics journal and then to the in-memory list.
 */
#include "platform/vendors/GameAnalyticsSdk.h"

#include "platform/runtime/World.h"
#include "platform/vendors/AnalyticsBackend.h"

namespace engine {

GameAnalyticsSdk::Settings& GameAnalyticsSdk::DefaultSettings() {
    static Settings s;
    return s;
}

std::string GameAnalyticsSdk::Configure(std::string_view options) {
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "ready-frames") {
            if (!ParseVendorInt(o.value, s.readyAfterFrames) || s.readyAfterFrames < 0)
                return "game analytics sdk: ready-frames needs a whole number of frames";
            // The last option wins: "never-ready,ready-frames=2" becomes ready after 2 frames.
            s.neverReady = false;
        } else if (o.key == "never-ready") {
            s.neverReady = true;
        } else {
            return "game analytics sdk: unknown option '" + o.key + "'";
        }
    }
    // Reached only when every option parsed, so an error leaves the defaults as they were.
    DefaultSettings() = s;
    if (World* w = World::Current())
        if (auto* sdk = w->findSystem<GameAnalyticsSdk>()) sdk->settings() = s;
    return {};
}

GameAnalyticsSdk& GameAnalyticsSdk::Get() { return World::Get().system<GameAnalyticsSdk>(); }

GameAnalyticsSdk::GameAnalyticsSdk(World& world) : WorldSystem(world), settings_(DefaultSettings()) {}

void GameAnalyticsSdk::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

void GameAnalyticsSdk::Initialize() {
    ++initializeCalls_;
    // Repeated calls are counted but post nothing more. neverReady is read here, so setting it
    // later does not cancel a posted task.
    if (initializeCalls_ > 1 || settings_.neverReady) return;
    queue_.PostAfterFrames(settings_.readyAfterFrames, [this] { initialized_ = true; });
}

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventId) { record(eventId, std::nullopt); }
void GameAnalyticsSdk::NewDesignEvent(const std::string& eventId, float value) { record(eventId, value); }

void GameAnalyticsSdk::record(const std::string& eventId, std::optional<float> value) {
    // Events are accepted before initialization too; the flag stored below tells tests which ones
    // came early. An absent value stays absent rather than turning into 0.
    AnalyticsJournal::Append("gameanalytics", eventId, value ? std::optional<double>(*value) : std::nullopt, std::nullopt);
    events_.push_back({eventId, value, initialized_});
}

std::vector<std::string> GameAnalyticsSdk::eventIds() const {
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.eventId);
    return out;
}

// Leaves initialized_ as it is, so events recorded afterwards still carry the SDK's real state.
void GameAnalyticsSdk::clearRecord() {
    events_.clear();
    initializeCalls_ = 0;
}

}  // namespace engine
