#pragma once
// Stand-in for the social-network SDK: initialization with its two callbacks, app activation, the
// advertiser-tracking switch and app events with an optional value and parameters. Every call is
// recorded; each app event also goes to the analytics journal. One per world (`SocialSdk::Get()`).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

class SocialSdk : public WorldSystem {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    struct Settings {
        int readyAfterFrames = 1;  // frames from Init to the initialization callback
        bool neverReady = false;   // the callback still comes, but the SDK reports itself not initialized
    };
    struct RecordedEvent {
        std::string name;
        std::optional<float> value;
        std::optional<Parameters> parameters;
        bool sdkInitialized = false;  // whether the SDK was initialized when it arrived
    };

    static Settings& DefaultSettings();
    // Applies "ready-frames=N,never-ready" to the defaults (and the current world's SDK).
    static std::string Configure(std::string_view options);
    static SocialSdk& Get();

    explicit SocialSdk(World& world);
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    bool IsInitialized() const { return initialized_; }
    // `onInitComplete` runs on a later frame; `onHideUnity(isGameShown)` whenever the SDK covers or
    // uncovers the game with its own screens.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled);
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     std::optional<Parameters> parameters = std::nullopt);

    // ---- test and desktop hooks -----------------------------------------------------------------
    // The SDK shows (hidden = true) or closes one of its own screens over the game.
    void SimulateGameHidden(bool hidden);

    // ---- recorder ------------------------------------------------------------------------------
    const std::vector<RecordedEvent>& events() const { return events_; }
    int initCalls() const { return initCalls_; }
    int activateCalls() const { return activateCalls_; }
    // Every SetAdvertiserTrackingEnabled value in call order (empty: never touched).
    const std::vector<bool>& advertiserTrackingCalls() const { return trackingCalls_; }
    std::optional<bool> advertiserTrackingEnabled() const;
    void clearRecord();

    void OnPreUpdate() override;

private:
    Settings settings_;
    VendorCallQueue queue_;
    bool initialized_ = false;
    std::function<void(bool)> onHideUnity_;
    std::vector<RecordedEvent> events_;
    std::vector<bool> trackingCalls_;
    int initCalls_ = 0;
    int activateCalls_ = 0;
};

}  // namespace engine
