#pragma once
// One row of an upgrade popup: the next level of one upgrade type of the popup's current owner, bought
// with cash or, at a discount, after an advertisement. The row shows "MAX" once no level is left to buy.
// A purchase charges, raises UpgradeBought and is logged only when the owner's level really rose.
#include <functional>
#include <string>

#include "core/upgrades/UpgradeType.h"
#include "mall/upgrades/UpgradableRef.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"

class IAdReadyButton;
class UpgradeConfig;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class UpgradeSlot : public engine::Component {
public:
    static constexpr const char* FreeText = "免费";
    static constexpr const char* MaxText = "MAX";

    engine::Event<> UpgradeBought;
    UpgradeType _type = UpgradeType::HireEmployee;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::Button> _upgradeRewardedButton;
    engine::Ref<engine::Text> _upgradeText;
    engine::Ref<engine::Text> _upgradeRewardedText;
    engine::Ref<engine::Text> _upgradeBonusText;  // optional
    engine::Ref<engine::Text> _levelText;         // optional
    engine::Ref<engine::GameObject> _maxParent;
    engine::Ref<engine::GameObject> _upgradeParent;
    engine::Color _origColor = engine::Color::white();
    engine::Color _lockedColor = engine::Color(0.6f, 0.6f, 0.6f, 1.f);
    engine::Ref<engine::Image> _bgImage;  // optional
    // Extension points; nothing in the game sets them.
    std::function<bool()> AvailabilityOverride;
    std::function<bool()> FreeOverride;
    std::function<std::string()> UnavailableButtonTextOverride;

    UpgradeType Type() const { return _type; }
    void Setup(IUpgradable& owner);
    void UpdateSlot();
    void ToggleLock(bool locked);
    // The next level's price for the current owner; 0 with no level left to buy.
    int CurrentPrice() const;
    int CurrentDiscountedPrice() const;
    static bool UseInterstitial();
    void BuyWithAd();

    // The two buttons' handlers.
    void OnCashClicked();
    void OnAdClicked();

    void Update() override;

    IUpgradable* Owner() const { return _owner.get(); }
    UpgradeConfig* Config() const;
    // No level left to buy (also with no owner or no upgrade of the slot's type).
    bool AtMax() const;

private:
    int Level() const;
    // The advertisement button's readiness, when it carries one.
    IAdReadyButton* AdReadyButton() const;
    bool Free() const { return FreeOverride && FreeOverride(); }
    // Raises the owner's level and, only when it rose, charges the price, raises UpgradeBought and logs.
    void Purchase(IUpgradable& owner, int price, const char* eventSuffix);
    void ShowMax();

    UpgradableRef _owner;
    bool _locked = false;
    bool _hasConfig = false;
};
