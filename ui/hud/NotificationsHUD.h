#pragma once
// The HUD's side buttons and banners: the info desk, the customer rush, the VIP day, double income, the
// store, the escalator (floors) and no-ads buttons, with their slides and pops, the boost-ticket badges
// and the live boost countdowns. It only presents: the game manager, the info desk and the escalator
// decide when each item shows and what its click does.
//
// Each clickable item keeps one listener on its button, running the action of its latest showing; the
// action belongs to whoever gave it and does nothing once that object is gone (an info desk unloaded
// with its floor).
#include <memory>
#include <string>

#include "core/gamemanager/GameManagerLinks.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/tween/Sequence.h"
#include "ui/hud/SideSlide.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
}  // namespace engine

class NotificationsHUD : public engine::Component, public IManagedNotificationsHUD {
public:
    static constexpr float kFocusScale = 1.2f;
    static constexpr float kFocusPopDuration = 0.6f;
    static constexpr float kFocusReturnDelay = 0.4f;
    static constexpr float kFocusPunch = 0.2f;
    static constexpr float kFocusPunchDuration = 0.4f;

    // ---- scene references ----
    engine::Ref<engine::RectTransform> _customerRushNotification, _vipDayNotification, _doubleIncomeNotification;
    engine::Ref<engine::RectTransform> _infoDeskRT, _shopButtonRT, _escalatorButtonRT, _noAdsButton;
    engine::Ref<engine::GameObject> _darkBG;
    engine::Ref<engine::RectTransform> _popupPlace;
    engine::Ref<engine::GameObject> _customerRushBadge, _vipDayBadge;
    engine::Ref<engine::Text> _customerRushTicketText, _vipDayTicketText;
    engine::Ref<engine::Text> _customerRushTimer, _vipDayTimer, _doubleIncomeTimer;
    engine::Ref<engine::Button> _infoDeskButton, _customerRushButton, _vipDayButton;
    engine::Ref<engine::Image> _rushButtonBG, _vipButtonBG, _rushButtonImg, _vipButtonImg;
    engine::Ref<engine::GameObject> _customerRushAdIcon, _vipDayAdIcon;
    std::string _activeButtonSprite, _defaultButtonSprite;
    engine::Color _activeColor = engine::Color::white(), _defaultColor = engine::Color::white();
    // The look of the HUD's sprites, added to the sprite library when the HUD wakes.
    std::shared_ptr<engine::SpriteAtlas> _spriteAtlas;

    // ---- operations ----
    void ToggleHUD(bool on) override;
    void ToggleAll(bool on, float duration, HudAction onInfoDeskClick, HudAction onCustomerRushClick,
                   HudAction onVipDayClick);
    void ToggleAllInfoDeskRelated(bool on, float duration, HudAction onInfoDeskClick, HudAction onCustomerRushClick,
                                  HudAction onVipDayClick) override;
    void ToggleInfoDeskButton(bool on, float duration, HudAction onClick);
    void ToggleCustomerRush(bool on, float duration, bool useFocus, HudAction onClick) override;
    void ToggleVIPDay(bool on, float duration, bool useFocus, HudAction onClick) override;
    void ToggleDoubleIncome(bool on, float duration) override;
    void ToggleEscalatorButton(bool on, float duration) override;
    void ToggleShopButton(bool on, float duration) override;
    void ToggleNoAdsButton(bool on, float duration, bool reset) override;
    void UpdateTicketBadges() override;
    void ToggleActivationCustomerRush(bool on) override;
    void ToggleActivationVIP(bool on) override;

    // Bound to the buttons in the scene.
    void OnShopButtonClicked();
    void OnEscalatorButtonClicked();
    void OnNoAdsButtonClicked();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Run-time views (tests, the summary).
    // The names of the side items that are shown, in a fixed order.
    std::string ShownItems() const;
    bool IsFocusing() const;

private:
    // A banner that can pop up with focus (the customer rush, the VIP day).
    struct Banner {
        hud::SideSlide slide{-1};
        engine::Sequence focus;
        engine::Vec2 rest{};
        engine::Vec3 restScale{1, 1, 1};
    };

    void ToggleBanner(Banner& banner, engine::RectTransform* item, engine::Button* button, bool on, float duration,
                      bool useFocus, HudAction onClick);
    void Focus(Banner& banner, engine::RectTransform& item, float duration);
    void EndFocus(Banner& banner, engine::RectTransform& item);
    void BoostLook(engine::Image* icon, engine::Image* background, engine::Button* button, bool active);
    void PublishSummary();

    hud::SideSlide _infoDeskSlide{1}, _shopSlide{1}, _escalatorSlide{1}, _noAdsSlide{-1}, _doubleIncomeSlide{-1};
    Banner _rush, _vip;
};
