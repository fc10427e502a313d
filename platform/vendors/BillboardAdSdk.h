#pragma once
// Stand-in for the in-game billboard-advertising SDK. The game places its animated ad texture on a
// mesh in the world (`BillboardAdTexture`); a set time of real seconds after the texture first
// starts, the SDK "receives an ad": it scales the mesh to the ad's aspect (x and y; z is kept) and
// raises the texture's playback-started event. The game also passes the player's consent through
// `SetConsent`. Every consent call and playback is recorded; nothing is sent anywhere.
//
// On screen (desktop), a playing texture tints its mesh's shape with slowly changing ad colours.
// One SDK per world (`BillboardAdSdk::Get()`).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

class BillboardAdTexture;

class BillboardAdSdk : public WorldSystem {
public:
    struct Settings {
        double playbackAfter = 2;   // real seconds from a texture's start to its playback
        Vec2 aspect{1.6f, 0.9f};    // the ad's width and height, which the mesh takes as its scale
        bool noFill = false;        // no ad ever arrives
    };
    struct Playback {
        int frame = 0;
        std::string objectName;
        Vec2 aspect;
    };

    static Settings& DefaultSettings();
    // Applies "playback-after=2,aspect=1.6x0.9,no-fill" to the defaults (and the current world's SDK).
    static std::string Configure(std::string_view options);
    static BillboardAdSdk& Get();

    explicit BillboardAdSdk(World& world);
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    void SetConsent(bool consent);

    // ---- recorder ------------------------------------------------------------------------------
    const std::vector<bool>& consentCalls() const { return consentCalls_; }
    std::optional<bool> consent() const;
    const std::vector<Playback>& playbacks() const { return playbacks_; }
    void clearRecord();

    void OnPreUpdate() override;

private:
    friend class BillboardAdTexture;
    void Schedule(BillboardAdTexture& texture);

    Settings settings_;
    VendorCallQueue queue_;
    std::vector<bool> consentCalls_;
    std::vector<Playback> playbacks_;
};

// The SDK's animated ad texture, on the mesh object that shows the ad.
class BillboardAdTexture : public Component {
public:
    void Start() override;
    void Update() override;

    bool playing() const { return playing_; }
    Event<> playbackStarted;

private:
    friend class BillboardAdSdk;
    void BeginPlayback(Vec2 aspect);
    bool playing_ = false;
    float tint_ = 0;
};

}  // namespace engine
