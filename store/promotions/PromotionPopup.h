#pragma once
// One promotion popup, placed in the scene and hidden. Showing slides its panel up from 500 units
// below its resting place (0.4 s, OutBack) and brings the close button and the no-thanks text in
// after a second, the text fading in; hiding slides the panel down off the screen (0.5 s,
// OutCubic), puts it back at rest and switches the popup off. Everything runs on real time, so a
// frozen game does not stop it.
//
// The resting place is read whenever the popup is switched on; a popup switched off in the middle
// of a slide is put back at rest first, so it never reads a place half-way.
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
    // Run before showing; offers fill their texts here.
    virtual void PreShow() {}

    void OnEnable() override;
    void OnDisable() override;

    // Authored.
    engine::Ref<engine::RectTransform> insideRect;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> noThanksText;

    engine::Vec2 _initialAnchoredPosition;

private:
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
};
