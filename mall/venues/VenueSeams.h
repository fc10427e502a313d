#pragma once
// What a venue asks of parts built later beside it: the upgrade popup, the upgrade area of a built
// station, the hire-me object and a hired worker's spawn effect. Each part implements its interface on
// the component of the object the venue holds; until one exists the venue's call does nothing.
#include "platform/runtime/Event.h"

class IUpgradable;
class Shop;

class IShopUpgradePopup {
public:
    virtual ~IShopUpgradePopup() = default;
    virtual void showClass(IUpgradable& owner) = 0;
    virtual void hideClass() = 0;
    // Raised when the popup's closing animation has ended.
    virtual engine::Event<>& CloseAnimationFinished() = 0;
};

// An upgrade area under a built station: while its UI trigger is on, standing in it opens the venue's popup.
class IShopUpgradeArea {
public:
    virtual ~IShopUpgradeArea() = default;
    virtual bool UITriggerOn() const = 0;
    virtual engine::Event<>& Triggered() = 0;
};

// The hire-me object placed at a venue's first worker post.
class IHireMeWorker {
public:
    virtual ~IHireMeWorker() = default;
    virtual void SetOwner(Shop* owner) = 0;
};

// A hired worker's look when it appears at its post.
class IHiredWorker {
public:
    virtual ~IHiredWorker() = default;
    virtual void PlaySpawnParticle() = 0;
};
