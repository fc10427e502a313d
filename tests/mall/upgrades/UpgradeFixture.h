/*
 * Builds a game with a controllable player, loads interface templates from the asset directory and
 * makes upgrade data in code, so that upgrade tests can run the real popup against known prices
 * and levels. A test calls StartWithPlayer first, since the config, controller and movement
 * pointers are empty until then. MakePopup then gives a hidden popup, and MakeOwner or
 * MakeRowsOwner gives the upgradable object to show in it. Purchases can be followed in two
 * places: the owner's level map and the count of analytics events.
 */
#pragma once
// The site tests' game (manager, services' doubles, a player on a floor) with a player controller on the
// player, the shipped upgrade popup templates, and an upgrade owner whose levels the test sees.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/upgrades/IUpgradable.h"
#include "core/upgrades/PlayerConfig.h"
#include "core/upgrades/UpgradeConfig.h"
#include "mall/upgrades/UpgradePopup.h"
#include "mall/upgrades/UpgradeSlot.h"
#include "mall/upgrades/UpgradeTally.h"
#include "platform/runtime/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/mall/sites/SiteFixture.h"

namespace upgrades_test {

// Prices hold one entry per level, starting at level 0, so a negative `maxLevel` means the last
// index: prices {0, 100} give a maximum of 1.
inline std::shared_ptr<UpgradeConfig> MakeUpgrade(const std::string& id, UpgradeType type, std::vector<int> prices,
                                                  std::vector<float> bonuses, int maxLevel = -1,
                                                  UpgradeCategory category = UpgradeCategory::General) {
    auto u = std::make_shared<UpgradeConfig>();
    // Worked out before the next statement moves `prices` away; afterwards its size could not be
    // relied on.
    const int max = maxLevel >= 0 ? maxLevel : static_cast<int>(prices.size()) - 1;
    u->_data = UpgradeData(id, max, std::move(prices), std::move(bonuses), type, false, false, false);
    u->_category = category;
    return u;
}

// An owner that keeps its levels in a map; `refuse` makes it decline every raise.
struct TestOwner : engine::Component, IUpgradable {
    std::vector<std::shared_ptr<UpgradeConfig>> upgrades;
    std::map<UpgradeType, int> levels;
    bool refuse = false;
    std::string name = "Box";

    void Upgrade(UpgradeType type) override {
        UpgradeConfig* u = GetUpgrade(type);
        // A raise is dropped silently when refused, when the owner has no upgrade of that type, or
        // at the maximum level. The map entry is created at 0 by the first raise that gets past
        // the first two checks.
        if (!refuse && u && levels[type] < u->Data().MaxLevel) ++levels[type];
    }
    UpgradeConfig* GetUpgrade(UpgradeType type) const override {
        // The first match wins if two upgrades share a type. The pointer is borrowed and lasts as
        // long as the owner's list keeps the upgrade.
        for (auto& u : upgrades)
            if (u->Data().Type == type) return u.get();
        return nullptr;
    }
    int GetUpgradeLevel(UpgradeType type) const override {
        // Looked up with find because this method is const and operator[] would insert; a type
        // never raised reads as level 0.
        auto it = levels.find(type);
        return it == levels.end() ? 0 : it->second;
    }
    std::vector<UpgradeConfig*> GetUpgrades() const override {
        std::vector<UpgradeConfig*> out;
        for (auto& u : upgrades) out.push_back(u.get());
        return out;
    }
    engine::GameObject* GetUpgradePopup() const override { return nullptr; }
    std::string GetMainIcon() const override { return "box-icon"; }
    engine::GameObject* GetObject() const override { return &gameObject(); }
    std::string GetName() const override { return name; }
};

// Reads a whole asset file as text. A file that cannot be opened gives an empty string and no
// error here, so a wrong path has to be noticed by the caller.
inline std::string Shipped(const std::string& path) {
    std::ifstream f(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class UpgradeTest : public sites_test::SiteTest {
protected:
    // The game, with the player's controller and its upgrade list.
    void StartWithPlayer(std::map<std::string, std::string> remoteValues = {},
                         std::vector<std::shared_ptr<UpgradeConfig>> playerUpgrades = {}) {
        // Has to come first: the manager and the player used below are set up by it.
        StartGame(std::move(remoteValues));
        playerConfig = std::make_shared<PlayerConfig>();
        playerConfig->_upgrades = std::move(playerUpgrades);
        // The manager and the fixture share one config object, and it is in place before the
        // controller is added and the first frames run.
        gm->_playerConfig = playerConfig;
        playerMovement = player->AddComponent<PlayerMovementSystem>();
        controller = player->AddComponent<PlayerController>();
        Run(0.05f);
    }

    // The shipped popup template under a canvas, hidden as the game scene has it.
    UpgradePopup* MakePopup(const std::string& path = "UI/PlayerUpgradePopup") {
        // Both templates are written to the resources before the load below asks for the popup.
        for (const std::string& p : {std::string("UI/UpgradeSlot"), path}) resources.Write(p, Shipped(p));
        engine::GameObject* tmpl = engine::Resources::LoadTemplate(path);
        EXPECT_NE(tmpl, nullptr);
        // EXPECT_NE records the failure but does not stop, so this return keeps the null template
        // from being dereferenced.
        if (!tmpl) return nullptr;
        engine::GameObject* g = engine::Instantiate(*tmpl, nullptr);
        g->SetActive(false);
        return g->GetComponent<UpgradePopup>();
    }

    TestOwner* MakeOwner(std::vector<std::shared_ptr<UpgradeConfig>> upgrades, const std::string& name = "Box") {
        engine::GameObject* g = world.CreateObject(name);
        TestOwner* owner = g->AddComponent<TestOwner>();
        owner->upgrades = std::move(upgrades);
        owner->name = name;
        return owner;
    }

    // An owner of the three upgrades the player's popup has rows for; Speed at the given prices.
    TestOwner* MakeRowsOwner(std::vector<int> speedPrices = {0, 100}) {
        // Bonuses are sized before the prices are moved into MakeUpgrade, and each equals its
        // level: three prices give bonuses {0, 1, 2} and a maximum level of 2.
        std::vector<float> bonuses(speedPrices.size());
        for (size_t i = 0; i < bonuses.size(); ++i) bonuses[i] = static_cast<float>(i);
        return MakeOwner({MakeUpgrade("Speed", UpgradeType::Speed, std::move(speedPrices), std::move(bonuses)),
                          MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                          MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})});
    }

    static std::string CashText(UpgradeSlot& s) { return s._upgradeText->text; }
    static std::string AdText(UpgradeSlot& s) { return s._upgradeRewardedText->text; }
    // Reads the button's own flag, so a hidden popup above it does not make this false.
    static bool AdShown(UpgradeSlot& s) { return s._upgradeRewardedButton->gameObject().activeSelf(); }
    static void ClickCash(UpgradeSlot& s) { s._upgradeButton->Press(); }
    // Counts analytics events of the given name, not levels, so a test can tell a reported
    // purchase from a raise the owner accepted.
    int Bought(const std::string& event) const { return analytics->Count(event); }

    std::shared_ptr<PlayerConfig> playerConfig;
    PlayerController* controller = nullptr;
    PlayerMovementSystem* playerMovement = nullptr;
};

}  // namespace upgrades_test
