#pragma once
// Stand-in for the game-analytics SDK: initialization and design events (one text id, an optional
// value). Every call is recorded; each design event also goes to the analytics journal. One per world.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

class GameAnalyticsSdk : public WorldSystem {
public:
    struct Settings {
        int readyAfterFrames = 1;  // frames from Initialize until the SDK reports itself initialized
        bool neverReady = false;
    };
    struct RecordedEvent {
        std::string eventId;
        std::optional<float> value;
        bool sdkInitialized = false;
    };

    static Settings& DefaultSettings();
    // Applies "ready-frames=N,never-ready" to the defaults (and the current world's SDK).
    static std::string Configure(std::string_view options);
    static GameAnalyticsSdk& Get();

    explicit GameAnalyticsSdk(World& world);
    Settings& settings() { return settings_; }

    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void NewDesignEvent(const std::string& eventId);
    void NewDesignEvent(const std::string& eventId, float value);

    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<std::string> eventIds() const;
    int initializeCalls() const { return initializeCalls_; }
    void clearRecord();

    void OnPreUpdate() override;

private:
    void record(const std::string& eventId, std::optional<float> value);

    Settings settings_;
    VendorCallQueue queue_;
    bool initialized_ = false;
    std::vector<RecordedEvent> events_;
    int initializeCalls_ = 0;
};

}  // namespace engine
