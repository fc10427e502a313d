#pragma once
// One promotion popup, placed in the scene and hidden. Showing slides its panel up from 500 units
// below its resting place (0.4 s, OutBack) and brings the close button and the no-thanks text in
// after a second, the text fading in; hiding slides the panel down off the screen (0.5 s,
// OutCubic), puts it back at rest and switches the popup off. Everything runs on real time, so a
// frozen game does not stop it.
//
// The resting place is read whenever the popup is switched on; a popup switched off in the middle
// of a slide is put back at rest first, so it never reads a place half-way.
//
// Each popup offers one of the store's offers: its texts are the offer's (its name, one line per item),
// and a press on its buy button takes the offer through the store, which records and grants it.
#include <string>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class PromotionPopup : public engine::Component {
public:
    static constexpr float SlideInOffset = 500;
    static constexpr float SlideInDuration = 0.4f;
    static constexpr float CloseButtonDelay = 1;
    static constexpr float NoThanksFadeDuration = 0.5f;
    static constexpr float HiddenY = -1500;
    static constexpr float SlideOutDuration = 0.5f;

    void show();
    void hide();
    // The buy button: obtains the offer (once: a limited offer already obtained is no longer available)
    // and hides the popup.
    void OnBuyButtonClicked();
    // Run before showing; offers fill their texts here.
    virtual void PreShow() {}

    void OnEnable() override;
    void OnDisable() override;

    // Authored.
    engine::Ref<engine::RectTransform> insideRect;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> noThanksText;
    std::string offerId;                   // the store offer this popup sells
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> titleText;   // the offer's name
    engine::Ref<engine::Text> contentText;  // the offer's items, one a line

    engine::Vec2 _initialAnchoredPosition;

protected:
    virtual engine::Text* OfferTitleText() const { return titleText.get(); }
    virtual engine::Text* OfferContentText() const { return contentText.get(); }

private:
    // Texts and buy button from the offer as the store has it now.
    void ShowOffer();
    void SetCloseControlsActive(bool on);
    void KillTweens();

    engine::Tween _slide;
    engine::Tween _reveal;
    engine::Tween _fade;
};

// A promotion of a bundle offer, with its own offer texts; its close button hides it.
class BundlePromotionPopup : public PromotionPopup {
public:
    void OnCloseButtonClicked() { hide(); }

    // Authored.
    engine::Ref<engine::Text> bundleTitleText;
    engine::Ref<engine::Text> bundleContentText;

protected:
    engine::Text* OfferTitleText() const override { return bundleTitleText.get(); }
    engine::Text* OfferContentText() const override { return bundleContentText.get(); }
};
