#pragma once
// What the item flow asks of the game around it, as small interfaces that the game manager, the player,
// the NPC base and the ad-pacing layer implement. Until one is set the item flow runs on defaults:
// a built-in stacking configuration, the layer named "Player", no sounds and no interstitials.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/vendors/Haptics.h"

namespace engine {
class GameObject;
}
class ResourceRelocator;
class StackingConfig;

enum class ItemSound { ShelfDrop, FoodServe };

// The game manager's side.
class IItemFlowHost {
public:
    virtual ~IItemFlowHost() = default;
    virtual StackingConfig* GetStackingConfig() = 0;                      // its stacking configuration
    virtual int GetPlayerLayer() = 0;                                     // the "Player" physics layer
    virtual engine::GameObject* GetPlayerObject() = 0;                    // the player's scene object
    virtual engine::GameObject* GetVipReservePrefab() = 0;                // the global tuning's VIP reserve template
    virtual void PlayItemSound(ItemSound sound) = 0;                      // once, on the shared effects source
};

// The player's controller: the carrier that gets widgets, MAX markers and its own transfer period.
class IPlayerCarrier {
public:
    virtual ~IPlayerCarrier() = default;
    virtual float StackingSpeedMultiplier() const = 0;  // 1 minus the stacking-speed upgrade bonus
};

// The NPC base: an NPC is served only by the relocator it is heading for.
class INpcCarrier {
public:
    virtual ~INpcCarrier() = default;
    virtual ResourceRelocator* TargetRelocator() const = 0;
};

// The ad-pacing layer's interstitial request, asked after the player serves.
class IInterstitialPacing {
public:
    virtual ~IInterstitialPacing() = default;
    virtual void showInterstitial(bool logging, bool forced, const std::string& placement,
                                  std::function<void(bool)> callback) = 0;
};

// Where the item flow finds them. Each is registered with the object that owns it, and reads as none
// once that object is destroyed.
class ItemFlow {
public:
    static void SetHost(IItemFlowHost* host, const engine::Object* owner);
    static IItemFlowHost* Host();
    static void SetInterstitialPacing(IInterstitialPacing* pacing, const engine::Object* owner);
    static IInterstitialPacing* InterstitialPacing();

    // The host's stacking configuration, else the built-in one.
    static StackingConfig& Stacking();
    static StackingConfig& DefaultStacking();
    static int PlayerLayer();
    static void PlaySound(ItemSound sound);
    // A haptic impulse (the player's vibration setting switches them off).
    static void Haptic(engine::HapticImpulse impulse);
};
