/*
 * Fills one offer tile of the store window and runs its limited-time countdown. Setup copies the
 * offer and sets buttons, texts and icons from that copy; the clock starts from Setup or from
 * enabling, whichever finds the tile both filled and active. An expired offer or a finished
 * countdown asks the controller for a rebuild, and a click hands the offer to the controller.
 */
#include "store/ShopOfferUI.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Saturating.h"
#include "platform/ui/PersistentCall.h"
#include "store/ShopController.h"
#include "store/ShopTimeText.h"
#include "store/ShopTitles.h"

namespace shop {

int ShopOfferUI::_live = 0;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void ShopOfferUI::Setup(const ShopOfferConfig& offer) {
    Config = offer.CloneConfig();
    // Enabling can come before Setup, when Config is still blank; this flag keeps OnEnable from
    // starting a clock on it.
    _hasRecord = true;
    SetShown(CompleteImage, false);
    // A free offer claims with its own button; without one it falls back to the buy button.
    const bool claim = Config.IsFree && FreeButton;
    SetShown(FreeButton, claim);
    SetShown(BuyButton, !claim);
    // The completed look needs both the free button and the complete image; a tile lacking either
    // keeps the button chosen above, even for a used offer.
    if (FreeButton && CompleteImage && Config.IsUsed()) {
        SetShown(FreeButton, false);
        SetShown(BuyButton, false);
        SetShown(CompleteImage, true);
    }
    for (size_t i = 0; i < Config.AllItems.size(); ++i) {
        const ShopItemConfig& item = Config.AllItems[i];
        // A tile may have fewer slots than the offer has items; the surplus items are simply not
        // shown.
        if (i < ItemNameTexts.size() && ItemNameTexts[i]) ItemNameTexts[i]->text = ShopTitles::Shown(item.ItemName);
        if (i < ItemIcons.size() && ItemIcons[i]) {
            const std::string sprite = ShopController::Icon(item.SpriteName);
            // An icon name the controller does not know leaves the template's own sprite in place.
            if (!sprite.empty()) ItemIcons[i]->sprite = sprite;
        }
    }
    // Slots past the offer's items stay empty rather than showing a blank icon.
    for (size_t i = Config.AllItems.size(); i < ItemIcons.size(); ++i)
        if (ItemIcons[i]) ItemIcons[i]->gameObject().SetActive(false);
    if (OfferNameText) OfferNameText->text = ShopTitles::Shown(Config.OfferName);
    if (OfferIcon) {
        const std::string sprite = ShopController::Icon(Config.SpriteName);
        if (!sprite.empty()) OfferIcon->sprite = sprite;
    }
    if (OfferDurationText) OfferDurationText->text = TimeText(engine::WholeSeconds(Config.OfferDuration));
    if (isActiveAndEnabled()) StartClock();
}

void ShopOfferUI::OnEnable() {
    if (_hasRecord) StartClock();
}

void ShopOfferUI::OnDisable() { StopCountdown(); }

void ShopOfferUI::StartClock() {
    if (!OfferDurationText || Config.OfferDuration <= 0) return;
    // Several expired tiles cost one rebuild, because later requests join the pending one.
    if (Config.IsLimitedTimeFinished()) {
        // The rebuilt window leaves the offer out.
        ShopController::ReBuildShop();
        return;
    }
    // LimitedTimeRemaining is used as an end time on the local clock: an end of 1000 at time 940
    // leaves 60 seconds.
    currentRemainingTime = engine::SaturatingSub(Config.LimitedTimeRemaining(), LocalSecondsNow());
    if (currentRemainingTime <= 0) OfferDurationText->gameObject().SetActive(false);
    // Setup and OnEnable may both get here, and the running check keeps a second countdown from
    // ticking the same counter twice as fast.
    if (!RemainingTimeCoroutine.running()) RemainingTimeCoroutine = StartRoutine(Countdown());
}

void ShopOfferUI::StopCountdown() {
    StopRoutine(RemainingTimeCoroutine);
    RemainingTimeCoroutine.reset();
}

engine::Routine ShopOfferUI::Countdown() {
    while (true) {
        if (OfferDurationText) OfferDurationText->text = TimeText(currentRemainingTime);
        co_await engine::WaitForSecondsRealtime(1.f);
        // Starting from 2, the text shows 2, then 1, and the rebuild is requested when the counter
        // reaches 0, two waits after the start.
        if (--currentRemainingTime <= 0) {
            ShopController::ReBuildShop();
            co_return;
        }
    }
}

void ShopOfferUI::OnBuyButtonClicked(bool) {
    StopCountdown();
    // The call may rebuild the window and destroy this tile: nothing of it is used afterwards.
    const ShopOfferConfig offer = Config;
    ShopController::TryGettingOffer(offer);
}

namespace {
// The constant exists only so that its initialiser registers the component and its click action
// during static initialisation.
const bool shopOfferUIRegistered = [] {
    engine::RegisterComponent<ShopOfferUI, engine::Component>("ShopOfferUI", [](auto& t) {
        t.field("FreeButton", &ShopOfferUI::FreeButton);
        t.field("BuyButton", &ShopOfferUI::BuyButton);
        t.field("CompleteImage", &ShopOfferUI::CompleteImage);
        t.field("OfferNameText", &ShopOfferUI::OfferNameText);
        t.field("OfferIcon", &ShopOfferUI::OfferIcon);
        t.field("ItemNameTexts", &ShopOfferUI::ItemNameTexts);
        t.field("ItemIcons", &ShopOfferUI::ItemIcons);
        t.field("OfferDurationText", &ShopOfferUI::OfferDurationText);
    });
    engine::UiActions::Register<ShopOfferUI, bool>("ShopOfferUI", "OnBuyButtonClicked", &ShopOfferUI::OnBuyButtonClicked);
    return true;
}();
}  // namespace

}  // namespace shop
