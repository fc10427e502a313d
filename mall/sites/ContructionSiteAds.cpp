// Opening a construction site by an advertisement: the site follows the ads facade's availability and
// the upgrade area where the player stands, and is built when the advertisement succeeds.
#include "core/gamemanager/AdRequests.h"
#include "mall/sites/ContructionSite.h"
#include "mall/sites/IRewardedOpeningArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/contracts/IAdManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
// The label's 0.35-unit type on a canvas drawn at 0.01 units per canvas unit.
constexpr int kFreeLabelFontSize = 35;
constexpr float kFailShakeLife = 1.5f;
constexpr float kFailShakeFrequency = 0.1f;
}  // namespace

IRewardedOpeningArea* ContructionSite::UpgradeArea() const {
    GameObject* area = _upgradeArea.get();
    return area ? area->GetComponent<IRewardedOpeningArea>() : nullptr;
}

void ContructionSite::BindAdOpening() {
    UnbindAds();
    if (Image* icon = _icon.get()) icon->gameObject().SetActive(false);
    if (Text* label = inventoryAmountText.get()) {
        label->text = FreeText;
        label->resizeTextForBestFit = false;
        label->fontSize = kFreeLabelFontSize;
    }
    if (pelk::IAdManager* ads = pelk::PelkCore::AdManager()) {
        if (UseIntInsteadOfRewarded()) {
            OnRewardedVideoAvailabilityChanged(ads->IsInterstitialAvailable());
            _adConnections.push_back(Listen(ads->InterstitialReady(), [this] { OnInterstitialReady(); }));
        } else {
            OnRewardedVideoAvailabilityChanged(ads->IsRewardedAvailable());
            _adConnections.push_back(
                Listen(ads->RewardedVideoAvailabilityChanged(), [this](bool available) { OnRewardedVideoAvailabilityChanged(available); }));
        }
    }
    if (IRewardedOpeningArea* area = UpgradeArea()) {
        _adConnections.push_back(Listen(area->ProgressChanged(), [this](float fill) { OnRewardProgress(fill); }));
        _adConnections.push_back(Listen(area->PlayerExited(), [this] { OnRewardProgressInterrupted(); }));
        _adConnections.push_back(Listen(area->Opened(), [this] { TriggerRewardedVideo(); }));
    }
}

void ContructionSite::UnbindAds() {
    for (Connection& c : _adConnections) c.Disconnect();
    _adConnections.clear();
}

void ContructionSite::OnRewardedVideoAvailabilityChanged(bool available) {
    if (GameObject* icon = _rewardedAdIcon.get()) icon->SetActive(available);
    if (GameObject* pending = _pendingIcon.get()) pending->SetActive(!available);
    _adAvailable = available;
    RefreshAdArea();
    if (!available) UpdateProgress(0.f);
}

// The area takes the player only while the site is shown, unbuilt, opens by an advertisement and one is
// ready; a template's area stays off on a site that is paid in cash.
void ContructionSite::RefreshAdArea() {
    if (IRewardedOpeningArea* area = UpgradeArea())
        area->SetAreaEnabled(_adAvailable && _toggled && !_constructed && OpenWithRewarded());
}

void ContructionSite::OnInterstitialReady() { OnRewardedVideoAvailabilityChanged(true); }

void ContructionSite::OnRewardProgress(float fill) { UpdateProgress(fill); }

void ContructionSite::OnRewardProgressInterrupted() { UpdateProgress(0.f); }

void ContructionSite::TriggerRewardedVideo() {
    if (_constructed) return;
    Ref<ContructionSite> self(this);
    // The requester hands each result over once, whichever path reports it.
    const bool interstitial = UseIntInsteadOfRewarded();
    auto report = [self, interstitial](bool success) {
        if (ContructionSite* site = self.get()) site->OnAdResult(success, interstitial);
    };
    if (interstitial) ad_requests::ShowInterstitial(true, "const_int", report);
    else ad_requests::ShowRewarded("const_rewarded", report);
}

void ContructionSite::OnAdResult(bool success, bool interstitial) {
    if (_constructed) return;  // a second success builds nothing
    if (!success) {
        UpdateProgress(0.f);
        ShakeConstructionSite(true, false, kFailShakeLife, kFailShakeFrequency);
        return;
    }
    FinishConstruction(true);
    if (interstitial) ad_requests::ResetInterstitialTimerAfterAdPurchase();
}
