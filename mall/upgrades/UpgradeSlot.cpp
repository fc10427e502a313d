/*
 * Drives one upgrade row: it binds the row to an owner, draws price, bonus and level, and turns
 * button clicks into purchases. Setup comes first, since the later steps reach the owner and its
 * config through the stored reference. UpdateSlot redraws the texts on demand, while Update polls
 * the wallet and the advertisement to switch the buttons on and off. A cash click goes straight to
 * Purchase, an advertisement click passes through BuyWithAd once the advertisement has run, and
 * Purchase alone raises the level and charges.
 */
#include "mall/upgrades/UpgradeSlot.h"

#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/AdRequests.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/IAdReadyButton.h"
#include "core/upgrades/UpgradeConfig.h"
#include "mall/upgrades/UpgradePrice.h"
#include "mall/upgrades/UpgradeTally.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTexts.h"
#include "services/contracts/IAdManager.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "services/core/SessionSeconds.h"

using namespace engine;

namespace {

const bool kTexts = UiTexts::Register({UpgradeSlot::FreeText, UpgradeSlot::MaxText, "关卡 0123456789", " sec%."});

const bool upgradeSlotRegistered = RegisterComponent<UpgradeSlot, Component>("UpgradeSlot", [](auto& t) {
    t.field("_type", &UpgradeSlot::_type);
    t.field("_upgradeButton", &UpgradeSlot::_upgradeButton);
    t.field("_upgradeRewardedButton", &UpgradeSlot::_upgradeRewardedButton);
    t.field("_upgradeText", &UpgradeSlot::_upgradeText);
    t.field("_upgradeRewardedText", &UpgradeSlot::_upgradeRewardedText);
    t.field("_upgradeBonusText", &UpgradeSlot::_upgradeBonusText);
    t.field("_levelText", &UpgradeSlot::_levelText);
    t.field("_maxParent", &UpgradeSlot::_maxParent);
    t.field("_upgradeParent", &UpgradeSlot::_upgradeParent);
    t.field("_origColor", &UpgradeSlot::_origColor);
    t.field("_lockedColor", &UpgradeSlot::_lockedColor);
    t.field("_bgImage", &UpgradeSlot::_bgImage);
});

// The Set helpers ignore an unset reference, so a row may lack optional parts without checks at
// the callers.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}
void SetShown(Button* button, bool on) {
    if (button) button->gameObject().SetActive(on);
}
void SetShown(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->SetActive(on);
}
void SetInteractable(Button* button, bool on) {
    if (button) button->interactable = on;
}

// Takes a pointer to a GameManager string member, so the clip is read only once the instance is
// known to exist.
void PlaySound(const std::string GameManager::*clip) {
    GameManager* gm = GameManager::Instance();
    if (PelkAudioSource* fx = gm ? gm->PelkAudioSourceFx() : nullptr) fx->playOneShot(gm->*clip);
}

int Wallet() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Cash() : 0;
}

const char* RewardedPlacement(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::General: return "upgrades_general";
        case UpgradeCategory::Shop: return "upgrades_in_shop_rewarded";
        case UpgradeCategory::IdleShop: return "upgrade_income_rewarded";
    }
    return "";
}

}  // namespace

IAdReadyButton* UpgradeSlot::AdReadyButton() const {
    Button* ad = _upgradeRewardedButton.get();
    return ad ? ad->GetComponent<IAdReadyButton>() : nullptr;
}

UpgradeConfig* UpgradeSlot::Config() const {
    IUpgradable* owner = _owner.get();
    return owner ? owner->GetUpgrade(_type) : nullptr;
}

int UpgradeSlot::Level() const {
    IUpgradable* owner = _owner.get();
    return owner ? owner->GetUpgradeLevel(_type) : 0;
}

// A missing owner or config counts as the maximum. UpdateSlot and Purchase dereference Config()
// unchecked and rely on this having returned false.
bool UpgradeSlot::AtMax() const {
    UpgradeConfig* config = Config();
    return !config || upgrade_price::AtMax(config->Data(), Level());
}

// A base of 100 with a factor of 1.5 gives 150. The result 0 can mean a free level or nothing to
// buy, so callers that must tell them apart ask AtMax first.
int UpgradeSlot::CurrentPrice() const {
    IUpgradable* owner = _owner.get();
    UpgradeConfig* config = Config();
    if (!owner || !config) return 0;
    const std::optional<int> base = upgrade_price::NextBase(config->Data(), Level());
    return base ? upgrade_price::Scaled(*base, upgrade_price::Factor(*owner, _type)) : 0;
}

int UpgradeSlot::CurrentDiscountedPrice() const {
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    const float d = remote ? remote->GetFloat("UpgradeRewardedDiscountCoefficient", upgrade_price::kDefaultDiscount)
                           : upgrade_price::kDefaultDiscount;
    // The discount works on the price already scaled for the owner: 150 at 0.2 becomes 30.
    return upgrade_price::Discounted(CurrentPrice(), d);
}

// With ads turned off this is false, and OnAdClicked then takes the rewarded path. Without remote
// config it is false as well.
bool UpgradeSlot::UseInterstitial() {
    if (pelk::IAdManager* ads = pelk::PelkCore::AdManager(); ads && ads->NoAdsEnabled()) return false;
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    return remote && remote->GetBool("InterstitialForUpgrade", false);
}

void UpgradeSlot::Setup(IUpgradable& owner) {
    // The owner is stored before anything else, because Config, ToggleLock and UpdateSlot below
    // all read through it.
    _owner = UpgradableRef(&owner);
    UpgradeConfig* config = Config();
    _hasConfig = config != nullptr;
    if (!config)
        Log::Warning(Format::Compose("[Upgrade] {0} has no upgrade of type {1} for its slot", owner.GetName(),
                                     static_cast<int>(_type)));
    if (UseInterstitial())
        if (IAdReadyButton* ready = AdReadyButton()) {
            // Update gates the button by its readiness, so that readiness has to follow the kind
            // of advertisement OnAdClicked will show.
            ready->SwitchToInterstitials();
            ready->restart();
        }
    ToggleLock(false);
    if (Button* cash = _upgradeButton.get()) {
        // The row is set up again for each owner shown. Removing the old handler first keeps one
        // per button; otherwise one click would try to buy several times.
        cash->onClick.Remove(this);
        if (config && config->Data().RewardedOnly) SetShown(cash, false);
        else cash->onClick.AddOwned(this, [this] { OnCashClicked(); });
    }
    if (Button* ad = _upgradeRewardedButton.get()) {
        ad->onClick.Remove(this);
        ad->onClick.AddOwned(this, [this] { OnAdClicked(); });
    }
    // Must follow ToggleLock, which shows the advertisement button; a free level hides it again
    // here.
    UpdateSlot();
}

// Update returns early at the maximum, so the buttons disabled here are not switched on again
// until a level is left to buy.
void UpgradeSlot::ShowMax() {
    SetInteractable(_upgradeButton.get(), false);
    SetInteractable(_upgradeRewardedButton.get(), false);
    SetText(_upgradeText, MaxText);
    SetText(_upgradeRewardedText, MaxText);
    SetShown(_maxParent, true);
    SetShown(_upgradeParent, false);
}

void UpgradeSlot::UpdateSlot() {
    if (AtMax()) return ShowMax();
    const UpgradeData& data = Config()->Data();
    const int level = Level();
    SetShown(_maxParent, false);
    SetShown(_upgradeParent, true);
    const int price = CurrentPrice();
    // The maximum was ruled out above, so a price of 0 is a real one here. The advertisement
    // button goes, as there is nothing left to discount.
    if (price == 0 || Free()) {
        SetText(_upgradeText, FreeText);
        SetText(_upgradeRewardedText, FreeText);
        SetShown(_upgradeRewardedButton.get(), false);
    } else {
        SetShown(_upgradeRewardedButton.get(), !_locked);
        SetText(_upgradeText, Format::Compose("{0}", price));
        const int discounted = CurrentDiscountedPrice();
        // Truncation can bring a small price to 0: 4 at 0.2 is 0.8, which becomes 0 and shows the
        // free text, though the advertisement still comes first.
        SetText(_upgradeRewardedText, discounted <= 0 ? std::string(FreeText) : Format::Compose("{0}", discounted));
    }
    SetText(_upgradeBonusText, upgrade_price::BonusText(data, level));
    // Levels count from 0 in the data and from 1 on screen.
    SetText(_levelText, Format::Compose("关卡 {0}", level + 1));
}

void UpgradeSlot::ToggleLock(bool locked) {
    // Kept in a field so that a later UpdateSlot does not bring the advertisement button back on a
    // locked row.
    _locked = locked;
    UpgradeConfig* config = Config();
    SetShown(_upgradeButton.get(), !locked && !(config && config->Data().RewardedOnly));
    SetShown(_upgradeRewardedButton.get(), !locked);
    if (Image* bg = _bgImage.get()) bg->color = locked ? _lockedColor : _origColor;
}

// Polls the wallet, so cash gained or spent elsewhere changes the buttons without any event
// reaching the row.
void UpgradeSlot::Update() {
    if (!_owner.get() || AtMax()) return;
    const int wallet = Wallet();
    const bool cashOk = wallet >= CurrentPrice();
    // The advertisement button also waits for its advertisement to be ready.
    const IAdReadyButton* ready = AdReadyButton();
    const bool adOk = wallet >= CurrentDiscountedPrice() && (!ready || ready->AdReady());
    if (!AvailabilityOverride) {
        SetInteractable(_upgradeButton.get(), cashOk);
        SetInteractable(_upgradeRewardedButton.get(), adOk);
        return;
    }
    // Availability can only narrow the result: the cash and readiness conditions still hold when
    // the override says yes.
    const bool available = AvailabilityOverride();
    SetInteractable(_upgradeButton.get(), available && cashOk);
    SetInteractable(_upgradeRewardedButton.get(), available && adOk);
    if (available) return;
    if (UnavailableButtonTextOverride) {
        const std::string text = UnavailableButtonTextOverride();
        SetText(_upgradeText, text);
        SetText(_upgradeRewardedText, text);
    } else {
        UpdateSlot();
    }
}

void UpgradeSlot::OnCashClicked() {
    PlaySound(&GameManager::UIPurchaseSound);
    IUpgradable* owner = _owner.get();
    // The maximum first: past it there is no price to read.
    if (!owner || AtMax()) return;
    const int price = CurrentPrice();
    // Checked again at the click, because the button state dates from the last Update and the
    // wallet may have changed since.
    if (Wallet() < price) return;
    Purchase(*owner, price, "_Bought");
}

void UpgradeSlot::OnAdClicked() {
    PlaySound(&GameManager::UIPurchaseSound);
    // A free upgrade skips the advertisement and goes to BuyWithAd, which then takes a price of 0.
    if (Free()) return BuyWithAd();
    UpgradeConfig* config = Config();
    if (!config || AtMax()) return;
    // The callbacks run after the advertisement, when the row may be gone, so they hold a
    // reference and test it instead of capturing this.
    Ref<UpgradeSlot> self(this);
    if (UseInterstitial()) {
        // The interstitial buys whatever its result.
        ad_requests::ShowInterstitial(true, "upgrade_interstitial", [self](bool) {
            if (UpgradeSlot* slot = self.get()) slot->BuyWithAd();
            // Outside the test above, so the timer is reset even when the row no longer exists.
            ad_requests::ResetInterstitialTimerAfterAdPurchase();
        });
        return;
    }
    ad_requests::ShowRewarded(RewardedPlacement(config->Category()), [self](bool success) {
        if (UpgradeSlot* slot = self.get(); slot && success) slot->BuyWithAd();
    });
}

// Reads owner, level, price and wallet afresh, since any of them may have changed while the
// advertisement ran. If the cash no longer suffices, nothing is bought.
void UpgradeSlot::BuyWithAd() {
    IUpgradable* owner = _owner.get();
    if (!owner || AtMax()) return;
    const int price = Free() ? 0 : CurrentDiscountedPrice();
    if (Wallet() < price) return;
    Purchase(*owner, price, "_Bought_Ad");
}

// Callers must have found AtMax false and the wallet sufficient. They also pass the price in,
// because once the level rises CurrentPrice already speaks of the level after it.
void UpgradeSlot::Purchase(IUpgradable& owner, int price, const char* eventSuffix) {
    const std::string id = Config()->Data().Id;
    const std::string name = owner.GetName();
    const int before = owner.GetUpgradeLevel(_type);
    owner.Upgrade(_type);
    const int after = owner.GetUpgradeLevel(_type);
    // Redrawn before the refusal check, so the row matches the owner's level whether or not it
    // rose.
    UpdateSlot();
    if (after <= before) {
        Log::Warning(Format::Compose("[Upgrade] {0} refused {1} at level {2}; nothing charged", name, id, before));
        return;
    }
    // Charged only past the check above, so a refused upgrade costs nothing. A rise from level 2
    // to 3 is logged with level 3.
    if (GameManager* gm = GameManager::Instance()) gm->ChangeCash(-price);
    UpgradeTally::Get().AddBought();
    // Raised before the purchase is logged; the event's name and level were taken above, so a handler
    // that rebinds the slot to another owner does not change what is logged.
    UpgradeBought.Invoke();
    if (pelk::IAnalyticsManager* analytics = pelk::PelkCore::AnalyticsManager())
        analytics->LogEvent(pelk::PelkAnalyticsEvent(
        name + "_" + id + eventSuffix, 0,
        pelk::EventParameters{{"level", Format::ToText(after)},
                              {"time", Format::ToText(pelk::WholeSessionSeconds())}}));
}
