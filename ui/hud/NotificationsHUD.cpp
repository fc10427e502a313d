/*
 * Shows and hides the HUD's buttons, boost banners and countdowns on request. Each item has its
 * own slide, and the rush and VIP banners share one routine that can also pop them up large over a
 * dark background before they settle. The info desk and banner buttons receive their action with a
 * showing and lose it on hiding, while the shop, escalator and no-ads buttons bind fixed methods
 * by name. Update rewrites the visible countdowns from the game manager, and ticket counts are
 * read from CurrentGame when a banner appears or on request. A text form of the state is published
 * as summary values.
 */
#include "ui/hud/NotificationsHUD.h"

#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "store/ShopController.h"
#include "ui/floors/FloorsControllerUI.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTexts.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "ui/hud/HudTexts.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
const char* kFree = "免费";
const char* kRushIdle = "潮流";
const char* kVipIdle = "VIP";
// These are the fixed strings the labels can show; "99+" comes from hud::TicketBadgeText for
// counts of 100 and more.
const bool kTexts = UiTexts::Register({kFree, kRushIdle, kVipIdle, "99+"});

const bool notificationsHUDRegistered = RegisterComponent<NotificationsHUD, Component>("NotificationsHUD", [](auto& t) {
    t.field("_customerRushNotification", &NotificationsHUD::_customerRushNotification);
    t.field("_vipDayNotification", &NotificationsHUD::_vipDayNotification);
    t.field("_doubleIncomeNotification", &NotificationsHUD::_doubleIncomeNotification);
    t.field("_infoDeskRT", &NotificationsHUD::_infoDeskRT);
    t.field("_shopButtonRT", &NotificationsHUD::_shopButtonRT);
    t.field("_escalatorButtonRT", &NotificationsHUD::_escalatorButtonRT);
    t.field("_noAdsButton", &NotificationsHUD::_noAdsButton);
    t.field("_darkBG", &NotificationsHUD::_darkBG);
    t.field("_popupPlace", &NotificationsHUD::_popupPlace);
    t.field("_customerRushBadge", &NotificationsHUD::_customerRushBadge);
    t.field("_vipDayBadge", &NotificationsHUD::_vipDayBadge);
    t.field("_customerRushTicketText", &NotificationsHUD::_customerRushTicketText);
    t.field("_vipDayTicketText", &NotificationsHUD::_vipDayTicketText);
    t.field("_customerRushTimer", &NotificationsHUD::_customerRushTimer);
    t.field("_vipDayTimer", &NotificationsHUD::_vipDayTimer);
    t.field("_doubleIncomeTimer", &NotificationsHUD::_doubleIncomeTimer);
    t.field("_infoDeskButton", &NotificationsHUD::_infoDeskButton);
    t.field("_customerRushButton", &NotificationsHUD::_customerRushButton);
    t.field("_vipDayButton", &NotificationsHUD::_vipDayButton);
    t.field("_rushButtonBG", &NotificationsHUD::_rushButtonBG);
    t.field("_vipButtonBG", &NotificationsHUD::_vipButtonBG);
    t.field("_rushButtonImg", &NotificationsHUD::_rushButtonImg);
    t.field("_vipButtonImg", &NotificationsHUD::_vipButtonImg);
    t.field("_customerRushAdIcon", &NotificationsHUD::_customerRushAdIcon);
    t.field("_vipDayAdIcon", &NotificationsHUD::_vipDayAdIcon);
    t.field("_activeButtonSprite", &NotificationsHUD::_activeButtonSprite);
    t.field("_defaultButtonSprite", &NotificationsHUD::_defaultButtonSprite);
    t.field("_activeColor", &NotificationsHUD::_activeColor);
    t.field("_defaultColor", &NotificationsHUD::_defaultColor);
    t.field("_spriteAtlas", &NotificationsHUD::_spriteAtlas);
});
// Only the buttons with a fixed action are bound by name. The info desk, rush and VIP buttons are
// missing here because their action arrives with each showing.
const bool actions = [] {
    UiActions::Register<NotificationsHUD>("NotificationsHUD", "OnShopButtonClicked", &NotificationsHUD::OnShopButtonClicked);
    UiActions::Register<NotificationsHUD>("NotificationsHUD", "OnEscalatorButtonClicked",
                                          &NotificationsHUD::OnEscalatorButtonClicked);
    UiActions::Register<NotificationsHUD>("NotificationsHUD", "OnNoAdsButtonClicked", &NotificationsHUD::OnNoAdsButtonClicked);
    return true;
}();

// Asks for the item's own flag, so an item under a hidden parent still counts as shown.
bool Shown(const Ref<RectTransform>& item) { return item && item->gameObject().activeSelf(); }

// One listener per button: the latest showing's action replaces any earlier one.
void SetClick(Button* button, const void* key, HudAction action) {
    // The key marks the listener as this component's own, so removing it leaves listeners added
    // under other keys in place.
    if (!button) return;
    button->onClick.Remove(key);
    button->onClick.Add([action = std::move(action)] { action(); }, key);
}

void ClearClick(Button* button, const void* key) {
    if (button) button->onClick.Remove(key);
}

// The button is allowed unless the remote configuration says otherwise: both a missing manager and
// a missing value give true.
bool NoAdsOnUI() {
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    return remote ? remote->GetBool("NoAdsOnUI", true) : true;
}

// A hidden timer reads as empty, because Update stops writing it and its last text would be out of
// date. Unlike Shown, this also looks at the parents.
std::string TimerText(const Ref<Text>& text) {
    return text && text->gameObject().activeInHierarchy() ? text->text : std::string();
}
}  // namespace

void NotificationsHUD::Awake() {
    if (_spriteAtlas) SpriteLibrary::Add(_spriteAtlas);
    PublishSummary();
}

void NotificationsHUD::PublishSummary() {
    // The summary callbacks hold a Ref and test it on each read, so they give an empty string once
    // this component is gone.
    Ref<NotificationsHUD> self(this);
    World& w = world();
    w.SetSummaryValue("hud.items", [self] { return self ? self->ShownItems() : std::string(); });
    w.SetSummaryValue("hud.rushText", [self] { return self ? TimerText(self->_customerRushTimer) : std::string(); });
    w.SetSummaryValue("hud.vipText", [self] { return self ? TimerText(self->_vipDayTimer) : std::string(); });
    w.SetSummaryValue("hud.doubleIncomeText", [self] { return self ? TimerText(self->_doubleIncomeTimer) : std::string(); });
}

void NotificationsHUD::OnDestroy() {
    // The buttons may outlive this component (a HUD component removed from its object).
    ClearClick(_infoDeskButton.get(), this);
    // The key must be the same one SetClick was given, or the listener would stay on the button
    // and call an action whose owner may be gone.
    ClearClick(_customerRushButton.get(), this);
    ClearClick(_vipDayButton.get(), this);
}

// Switches only this component's own object; the flags of the separate items are not rewritten.
void NotificationsHUD::ToggleHUD(bool on) { gameObject().SetActive(on); }

// Covers the info desk, both banners, double income and the escalator. The shop and no-ads buttons
// are left out and have to be toggled on their own. The banners slide in plainly here, without the
// focus pop.
void NotificationsHUD::ToggleAll(bool on, float duration, HudAction onInfoDeskClick, HudAction onCustomerRushClick,
                                 HudAction onVipDayClick) {
    ToggleInfoDeskButton(on, duration, std::move(onInfoDeskClick));
    ToggleCustomerRush(on, duration, false, std::move(onCustomerRushClick));
    ToggleVIPDay(on, duration, false, std::move(onVipDayClick));
    ToggleDoubleIncome(on, duration);
    ToggleEscalatorButton(on, duration);
}

// Leaves double income and the escalator as they are, unlike ToggleAll.
void NotificationsHUD::ToggleAllInfoDeskRelated(bool on, float duration, HudAction onInfoDeskClick,
                                                HudAction onCustomerRushClick, HudAction onVipDayClick) {
    Log::Info(Format::Compose("Info desk toggle: {0}", on));
    ToggleInfoDeskButton(on, duration, std::move(onInfoDeskClick));
    ToggleCustomerRush(on, duration, false, std::move(onCustomerRushClick));
    ToggleVIPDay(on, duration, false, std::move(onVipDayClick));
}

// There is no check for an item already shown, so a repeated "on" runs the slide again and puts
// the new click action in place of the old one. ToggleBanner differs in this.
void NotificationsHUD::ToggleInfoDeskButton(bool on, float duration, HudAction onClick) {
    RectTransform* item = _infoDeskRT.get();
    if (!item) return;
    if (on) {
        item->gameObject().SetActive(true);
        const Vec2 p = item->anchoredPosition();
        Log::Info(Format::Compose("INFO RT: ({0:F2}, {1:F2})", p.x, p.y));
        _infoDeskSlide.In(*item, duration);
        SetClick(_infoDeskButton.get(), this, std::move(onClick));
    } else {
        _infoDeskSlide.Out(*item, duration);
        // The click goes as soon as hiding starts, so a tap during the slide-out does nothing.
        ClearClick(_infoDeskButton.get(), this);
    }
}

void NotificationsHUD::ToggleCustomerRush(bool on, float duration, bool useFocus, HudAction onClick) {
    ToggleBanner(_rush, _customerRushNotification.get(), _customerRushButton.get(), on, duration, useFocus, std::move(onClick));
}

void NotificationsHUD::ToggleVIPDay(bool on, float duration, bool useFocus, HudAction onClick) {
    ToggleBanner(_vip, _vipDayNotification.get(), _vipDayButton.get(), on, duration, useFocus, std::move(onClick));
}

// Shared by both banners, with the slide and focus state kept apart in the Banner passed in. A
// call that matches the item's active flag returns at once, so a repeated "on" keeps the earlier
// click action and drops the new one. To change the action, the banner has to be hidden first.
void NotificationsHUD::ToggleBanner(Banner& banner, RectTransform* item, Button* button, bool on, float duration,
                                    bool useFocus, HudAction onClick) {
    if (!item || item->gameObject().activeSelf() == on) return;
    if (on) {
        item->gameObject().SetActive(true);
        if (useFocus) Focus(banner, *item, duration);
        else banner.slide.In(*item, duration);
        SetClick(button, this, std::move(onClick));
        // Tickets may have changed while the banner was hidden, so the badges are read afresh.
        UpdateTicketBadges();
    } else {
        EndFocus(banner, *item);
        banner.slide.Out(*item, duration);
        ClearClick(button, this);
    }
}

// Runs in this order: pop from nothing to the enlarged size at the popup place, wait, travel to
// the resting place while shrinking to normal size, punch the scale once, then hide the dark
// background. The button gets its click action right after this returns, so it does not wait for
// the sequence to end.
void NotificationsHUD::Focus(Banner& banner, RectTransform& item, float duration) {
    // Place and scale must be read before the item is moved and shrunk below. The sequence and
    // EndFocus both return the item to these values.
    banner.rest = item.anchoredPosition();
    banner.restScale = item.transform().localScale();
    if (GameObject* dark = _darkBG.get()) dark->SetActive(true);
    // Without a popup place the banner pops up where it rests.
    if (RectTransform* place = _popupPlace.get()) item.transform().setPosition(place->transform().position());
    Transform& t = item.transform();
    t.setLocalScale(Vec3{0, 0, 0});
    // The callback runs much later, so it holds a Ref and does nothing if the background has been
    // destroyed by then.
    Ref<GameObject> dark(_darkBG.get());
    banner.focus = Tweens::Sequence();
    // With the item as target, a kill aimed at the item reaches the whole sequence.
    banner.focus.SetTarget(&item);
    // The scale is multiplied by the resting scale, so a banner authored at 0.8 grows to 0.8 times
    // kFocusScale and comes back to 0.8, not to 1.
    banner.focus.Append(DOScale(t, banner.restScale * kFocusScale, kFocusPopDuration).SetEase(Ease::OutBack))
        .AppendInterval(kFocusReturnDelay)
        .Append(engine::DOAnchorPos(item, banner.rest, duration).SetEase(Ease::InOutCirc))
        .Join(DOScale(t, banner.restScale, duration).SetEase(Ease::InOutCirc))
        .Append(DOPunchScale(t, Vec3{kFocusPunch, kFocusPunch, kFocusPunch}, kFocusPunchDuration, 1, 1))
        .AppendCallback([dark] {
            if (GameObject* d = dark.get()) d->SetActive(false);
        });
}

// Hiding a banner mid-pop puts it back first, so its slide-out starts from its resting place.
void NotificationsHUD::EndFocus(Banner& banner, RectTransform& item) {
    // Once the sequence has ended the banner is already at rest and the background hidden, so
    // there is nothing to undo.
    if (!banner.focus.IsActive()) return;
    banner.focus.Kill();
    item.setAnchoredPosition(banner.rest);
    item.transform().setLocalScale(banner.restScale);
    // The killed sequence no longer reaches its last callback, so the background is switched off
    // here.
    if (GameObject* dark = _darkBG.get()) dark->SetActive(false);
}

// Stays true through the wait, the return and the punch, not just the pop itself.
bool NotificationsHUD::IsFocusing() const { return _rush.focus.IsActive() || _vip.focus.IsActive(); }

void NotificationsHUD::ToggleDoubleIncome(bool on, float duration) {
    // Logged before the check below, so calls that change nothing show up in the log too.
    Log::Info(Format::Compose("Double income toggled: {0}", on));
    RectTransform* item = _doubleIncomeNotification.get();
    if (!item || item->gameObject().activeSelf() == on) return;
    if (on) {
        item->gameObject().SetActive(true);
        Log::Info("Double income active");
        _doubleIncomeSlide.In(*item, duration);
    } else {
        _doubleIncomeSlide.Out(*item, duration, [] { Log::Info("Double income closed"); });
    }
}

void NotificationsHUD::ToggleEscalatorButton(bool on, float duration) {
    RectTransform* item = _escalatorButtonRT.get();
    if (!item) return;
    if (on) {
        // Only showing is guarded against repeats; a repeated "off" starts the slide-out again.
        if (item->gameObject().activeSelf()) return;
        item->gameObject().SetActive(true);
        _escalatorSlide.In(*item, duration);
    } else {
        _escalatorSlide.Out(*item, duration);
    }
}

// Neither direction checks the current state, so each call starts its slide anew.
void NotificationsHUD::ToggleShopButton(bool on, float duration) {
    RectTransform* item = _shopButtonRT.get();
    if (!item) return;
    if (on) {
        item->gameObject().SetActive(true);
        _shopSlide.In(*item, duration);
    } else {
        _shopSlide.Out(*item, duration);
    }
}

// When the remote configuration turns the button off, this ignores hiding as well as showing.
// Otherwise a call that matches the current state is skipped unless reset is set, which forces the
// slide to run again.
void NotificationsHUD::ToggleNoAdsButton(bool on, float duration, bool reset) {
    RectTransform* item = _noAdsButton.get();
    if (!item || !NoAdsOnUI()) return;
    if (!reset && item->gameObject().activeSelf() == on) return;
    if (on) {
        item->gameObject().SetActive(true);
        _noAdsSlide.In(*item, duration);
    } else {
        _noAdsSlide.Out(*item, duration);
    }
}

// Badge and ad icon exclude each other: with 3 tickets the badge reads 3 and the icon is hidden,
// with 120 it reads 99+, and with 0 the badge gives way to the icon. A banner refreshes this only
// when it appears, so a ticket change while it is up needs its own call.
void NotificationsHUD::UpdateTicketBadges() {
    auto refresh = [](int count, GameObject* badge, Text* text, GameObject* adIcon) {
        if (text) text->text = hud::TicketBadgeText(count);
        if (badge) badge->SetActive(count > 0);
        if (adIcon) adIcon->SetActive(count <= 0);
    };
    refresh(CurrentGame::rushTicket(), _customerRushBadge.get(), _customerRushTicketText.get(), _customerRushAdIcon.get());
    refresh(CurrentGame::vipDayTicket(), _vipDayBadge.get(), _vipDayTicketText.get(), _vipDayAdIcon.get());
}

void NotificationsHUD::BoostLook(Image* icon, Image* background, Button* button, bool active) {
    if (icon) icon->sprite = active ? _activeButtonSprite : _defaultButtonSprite;
    if (background) background->color = active ? _activeColor : _defaultColor;
    // A running boost blocks its button but keeps the click listener, so the button works again as
    // soon as the look goes back to idle.
    if (button) button->interactable = !active;
}

void NotificationsHUD::ToggleActivationCustomerRush(bool on) {
    BoostLook(_rushButtonImg.get(), _rushButtonBG.get(), _customerRushButton.get(), on);
}

void NotificationsHUD::ToggleActivationVIP(bool on) {
    BoostLook(_vipButtonImg.get(), _vipButtonBG.get(), _vipDayButton.get(), on);
}

void NotificationsHUD::Update() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the timers keep their last text.
    if (!gm) return;
    if (Text* t = _customerRushTimer.get(); t && t->gameObject().activeInHierarchy()) {
        // A running boost wins over a free one, and the idle name comes last. With 245 seconds
        // left the text is 4:05; at zero it stays 0:00 until the game manager stops reporting the
        // rush as active.
        t->text = gm->IsCustomerRushActive() ? hud::MinutesSecondsText(gm->CustomerRushRemainingTime())
                  : gm->IsCustomerRushFree() ? kFree
                                             : kRushIdle;
    }
    if (Text* t = _vipDayTimer.get(); t && t->gameObject().activeInHierarchy()) {
        t->text = gm->IsVIPDayActive() ? hud::MinutesSecondsText(gm->VIPDayRemainingTime())
                  : gm->IsVIPDayFree()  ? kFree
                                        : kVipIdle;
    }
    // There is no idle text here: while the label is visible it shows the time left, or 0:00:00
    // once that has passed.
    if (Text* t = _doubleIncomeTimer.get(); t && t->gameObject().activeInHierarchy())
        t->text = hud::HoursMinutesSecondsText(gm->DoubleIncomeRemainingTime());
}

void NotificationsHUD::OnShopButtonClicked() {
    Log::Info("[HUD] Store button clicked");
    if (GameManager* gm = GameManager::Instance()) gm->OnShopClick();
}

void NotificationsHUD::OnEscalatorButtonClicked() { FloorsControllerUI::show(); }

// The button takes the store's no-ads offer; its grant switches ads off and hides the button.
void NotificationsHUD::OnNoAdsButtonClicked() {
    GameManager* gm = GameManager::Instance();
    const std::string offer = gm ? gm->NoAdsOfferId() : std::string();
    Log::Info("[HUD] No-ads button clicked: " + offer);
    // No game manager or no offer id means the click is only logged.
    if (!offer.empty()) shop::ShopController::TryGettingOffer(offer);
}

// Lists the shown items in this fixed order, whatever order they appeared in, for example
// "infoDesk,vipDay,shop". An item still counts while it slides out, for as long as its object is
// active.
std::string NotificationsHUD::ShownItems() const {
    std::string out;
    auto add = [&out](const Ref<RectTransform>& item, const char* name) {
        if (!Shown(item)) return;
        if (!out.empty()) out += ",";
        out += name;
    };
    add(_infoDeskRT, "infoDesk");
    add(_customerRushNotification, "customerRush");
    add(_vipDayNotification, "vipDay");
    add(_doubleIncomeNotification, "doubleIncome");
    add(_shopButtonRT, "shop");
    add(_escalatorButtonRT, "escalator");
    add(_noAdsButton, "noAds");
    return out;
}
