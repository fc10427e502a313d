/*
 * show() fills the texts, switches the object on and starts the tweens; hide() slides the panel
 * out and switches the object off when the slide completes. OnEnable and OnDisable frame that
 * cycle by saving and restoring the panel's resting place. The three tween handles are shared by
 * both directions, so each direction kills them before starting its own. The bundle variant reuses
 * all of it and only redirects the texts through the two virtual getters.
 */
#include "store/promotions/PromotionPopup.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "store/ShopController.h"
#include "store/ShopTitles.h"

using namespace engine;

namespace {
const bool promotionPopupRegistered = RegisterComponent<PromotionPopup, Component>("PromotionPopup", [](auto& t) {
    t.field("insideRect", &PromotionPopup::insideRect);
    t.field("closeButton", &PromotionPopup::closeButton);
    t.field("noThanksText", &PromotionPopup::noThanksText);
    t.field("offerId", &PromotionPopup::offerId);
    t.field("buyButton", &PromotionPopup::buyButton);
    t.field("titleText", &PromotionPopup::titleText);
    t.field("contentText", &PromotionPopup::contentText);
});
const bool bundleRegistered = RegisterComponent<BundlePromotionPopup, PromotionPopup>("BundlePromotionPopup", [](auto& t) {
    t.field("bundleTitleText", &BundlePromotionPopup::bundleTitleText);
    t.field("bundleContentText", &BundlePromotionPopup::bundleContentText);
});
// Scene buttons reach these methods by class and method name, so renaming a string here breaks the
// buttons authored with it. The bundle registers the buy action again under its own class name.
const bool actionsRegistered = [] {
    UiActions::Register<PromotionPopup>("PromotionPopup", "hide", &PromotionPopup::hide);
    UiActions::Register<PromotionPopup>("PromotionPopup", "OnBuyButtonClicked", &PromotionPopup::OnBuyButtonClicked);
    UiActions::Register<BundlePromotionPopup>("BundlePromotionPopup", "OnCloseButtonClicked", &BundlePromotionPopup::OnCloseButtonClicked);
    UiActions::Register<BundlePromotionPopup>("BundlePromotionPopup", "OnBuyButtonClicked", &BundlePromotionPopup::OnBuyButtonClicked);
    return true;
}();

// Only y is animated; x is read afresh at each step, so a horizontal move made meanwhile survives.
// The tween holds a raw pointer to the panel, and callers link it to the popup.
Tween AnchorY(RectTransform& r, float to, float duration) {
    return Tweens::To(&r, [p = &r] { return p->anchoredPosition().y; },
                      [p = &r](float y) { p->setAnchoredPosition({p->anchoredPosition().x, y}); }, to, duration);
}
}  // namespace

void PromotionPopup::OnEnable() {
    if (RectTransform* r = insideRect.get()) _initialAnchoredPosition = r->anchoredPosition();
}

// The tweens die first; a slide still running could otherwise move the panel away from the place
// just restored.
void PromotionPopup::OnDisable() {
    KillTweens();
    if (RectTransform* r = insideRect.get()) r->setAnchoredPosition(_initialAnchoredPosition);
}

void PromotionPopup::KillTweens() {
    _slide.Kill();
    _reveal.Kill();
    _fade.Kill();
}

void PromotionPopup::SetCloseControlsActive(bool on) {
    if (Button* b = closeButton.get()) b->gameObject().SetActive(on);
    if (Text* t = noThanksText.get()) t->gameObject().SetActive(on);
}

// With no such offer the texts keep what they had and the buy button is disabled. Items are joined
// with a line break before each one but the first, so A and B give two lines with no blank one at
// the end.
void PromotionPopup::ShowOffer() {
    const shop::ShopOfferConfig* offer = shop::ShopController::GetOffer(offerId);
    if (!offer) Log::Warning(Format::Compose("[PROMOTIONS] {0}: the store has no offer \"{1}\"", gameObject().name(), offerId));
    if (Text* title = OfferTitleText(); title && offer) title->text = shop::ShopTitles::Shown(offer->OfferName);
    if (Text* content = OfferContentText(); content && offer) {
        std::string lines;
        for (const shop::ShopItemConfig& item : offer->AllItems) lines += (lines.empty() ? "" : "\n") + shop::ShopTitles::Shown(item.ItemName);
        content->text = lines;
    }
    if (Button* buy = buyButton.get()) buy->interactable = offer && shop::ShopController::IsOfferAvailable(*offer);
}

// When the store refuses the offer, the popup stays open.
void PromotionPopup::OnBuyButtonClicked() {
    if (!shop::ShopController::TryGettingOffer(offerId)) return;
    hide();
}

// Activation has to come before the slide is set up, because OnEnable saves the resting place that
// the slide starts from and returns to. With a resting y of 100 the panel starts at -400 and rises
// to 100. If the popup is already on, the saved place is kept and an unfinished hide is cancelled,
// so its completion cannot switch the popup off.
void PromotionPopup::show() {
    ShowOffer();
    PreShow();
    gameObject().SetActive(true);
    KillTweens();
    if (RectTransform* r = insideRect.get()) {
        r->setAnchoredPosition(_initialAnchoredPosition - Vec2{0, SlideInOffset});
        _slide = AnchorY(*r, _initialAnchoredPosition.y, SlideInDuration).SetEase(Ease::OutBack).SetUpdate(true).SetLink(this);
    }
    SetCloseControlsActive(false);
    // The close button comes back even when there is no text to fade. The text's alpha is set to 0
    // first, since the tween starts from the current value.
    _reveal = DOVirtual::DelayedCall(CloseButtonDelay, [this] {
                  SetCloseControlsActive(true);
                  Text* t = noThanksText.get();
                  if (!t) return;
                  Color c = t->color;
                  c.a = 0;
                  t->color = c;
                  _fade = Tweens::To(t, [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 1.f, NoThanksFadeDuration)
                              .SetUpdate(true)
                              .SetLink(this);
              }).SetLink(this);
}

void PromotionPopup::hide() {
    KillTweens();
    RectTransform* r = insideRect.get();
    if (!r) {
        gameObject().SetActive(false);
        return;
    }
    // HiddenY is an absolute anchored position, not an offset from the resting place. Without a
    // panel there is nothing to slide, so the branch above switches the popup off at once.
    _slide = AnchorY(*r, HiddenY, SlideOutDuration)
                 .SetEase(Ease::OutCubic)
                 .SetUpdate(true)
                 .SetLink(this)
                 .OnComplete([this] {
                     if (RectTransform* rect = insideRect.get()) rect->setAnchoredPosition(_initialAnchoredPosition);
                     gameObject().SetActive(false);
                 });
}
