#pragma once
// What a venue asks of parts built later beside it: the upgrade popup, the upgrade area of a built
// station, the hire-me object and a hired worker's spawn effect. Each part implements its interface on
// the component of the object the venue holds; until one exists the venue's call does nothing.
#include "core/upgrades/IUpgradePopup.h"
#include "platform/runtime/Event.h"

class IUpgradable;
class Shop;

// A venue opens the shared upgrade window.
using IShopUpgradePopup = IUpgradePopup;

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
