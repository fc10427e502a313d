#pragma once
// What the upgrade popup asks of an owner of upgrades (a venue, an idle cash box, the player).
#include <string>
#include <vector>

#include "core/upgrades/UpgradeType.h"

class UpgradeConfig;
namespace engine {
class GameObject;
}

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    // Raises that upgrade by one level; the owner checks MaxLevel and applies the new effect.
    virtual void Upgrade(UpgradeType type) = 0;
    // The owner's upgrade of that type, or none.
    virtual UpgradeConfig* GetUpgrade(UpgradeType type) const = 0;
    virtual int GetUpgradeLevel(UpgradeType type) const = 0;
    virtual std::vector<UpgradeConfig*> GetUpgrades() const = 0;
    // The object carrying the UpgradePopup that serves this owner.
    virtual engine::GameObject* GetUpgradePopup() const = 0;
    // Sprite name of the popup's head image.
    virtual std::string GetMainIcon() const = 0;
    virtual engine::GameObject* GetObject() const = 0;
    // The owner's name in analytics event names.
    virtual std::string GetName() const = 0;
};
