#pragma once
// An idle cash box: a building that fills with cash by itself, in play (empty to full in 120 s) and while
// the game is closed (at its generation rate, from the saved date), up to its cap. The player empties it
// by stepping into its zone. Its two upgrades multiply the cap and the offline rate. The mall or venue
// sets it up; the mall saves it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/floors/MallParts.h"
#include "core/upgrades/IPersistent.h"
#include "core/upgrades/IUpgradable.h"
#include "mall/idle/IdleShopConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

class IdleShopIndicator;
class PlayerController;
class UpgradeArea;

class IdleShop : public MallIdleShop, public IUpgradable, public IPersistent {
public:
    std::string _id;
    engine::Ref<IdleShopIndicator> _indicator;
    engine::Ref<UpgradeArea> _interactionZone;
    engine::Ref<engine::GameObject> _upgradePopup;
    // The popup's object name, for a popup that lives in the game scene rather than the box's floor.
    std::string _upgradePopupName;
    std::shared_ptr<IdleShopConfig> _config;
    std::string _mainIcon;
    float _accumulated = 0;
    std::map<const UpgradeConfig*, int> _upgradeMap;

    const std::string& Id() const override { return _id; }
    IdleShopConfig* Config() const { return _config.get(); }
    int Amount() const;
    std::string AccumulatedCashKey() const { return StorageKey() + "_Gold"; }
    std::string LastSavedDateKey() const { return StorageKey() + "_SaveDate"; }

    // MallIdleShop / IPersistent
    void Setup() override;
    std::string StorageKey() const override { return "Idle_" + _id; }
    void SaveState() override;
    void LoadState() override;

    // IUpgradable
    void Upgrade(UpgradeType type) override;
    UpgradeConfig* GetUpgrade(UpgradeType type) const override;
    int GetUpgradeLevel(UpgradeType type) const override;
    std::vector<UpgradeConfig*> GetUpgrades() const override;
    engine::GameObject* GetUpgradePopup() const override;
    std::string GetMainIcon() const override { return _mainIcon; }
    engine::GameObject* GetObject() const override { return &gameObject(); }
    std::string GetName() const override { return _id; }

    virtual float GenerationRate() const;
    virtual int MaxCash() const;

    // Opens the box's upgrade popup (bound in scene files to a zone beside the box).
    void OpenUpgradeUI();

    void Update() override;
    void OnPlayerEnter(PlayerController* player);
    void OnPlayerExit(PlayerController* player);

protected:
    float BonusOf(UpgradeType type) const;

private:
    std::vector<engine::Connection> _zoneConnections;
};

// A box without persistence or upgrades: its cap and rate are set in the scene, and it starts empty.
class SimplifiedIdleShop : public IdleShop {
public:
    float _generationRate = 0;
    int _maxCash = 0;

    float GenerationRate() const override { return _generationRate; }
    int MaxCash() const override { return _maxCash; }
    void LoadState() override;
    void SaveState() override {}
};
