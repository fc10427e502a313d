#pragma once
// The upgrade window as its callers see it (the venues, the game manager for the player, the tutorial):
// open it for an owner, close it, and hear when its closing slide has ended.
#include "platform/runtime/Event.h"

class IUpgradable;

class IUpgradePopup {
public:
    virtual ~IUpgradePopup() = default;
    virtual void showClass(IUpgradable& owner) = 0;
    virtual void hideClass() = 0;
    // Raised when the popup's closing animation has ended.
    virtual engine::Event<>& CloseAnimationFinished() = 0;
};
