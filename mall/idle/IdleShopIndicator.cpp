/*
 * Polls the box on each Update and turns its balance into label text, with a pulse while it is
 * full. Update starts the HeartBeat routine on reaching the cap and stops it once the amount
 * differs, using isAnimating to do each just once. The pulse and the zoom both drive the scale of
 * _indicatorParent.
 */
#include "mall/idle/IdleShopIndicator.h"

#include <cmath>

#include "core/gamemanager/GameManager.h"
#include "mall/idle/IdleShop.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTexts.h"

using namespace engine;

namespace {
const bool kTexts = UiTexts::Register({"满了", "赚得:", "0123456789/"});
const bool idleShopIndicatorRegistered = RegisterComponent<IdleShopIndicator, Component>("IdleShopIndicator", [](auto& t) {
    t.field("_text", &IdleShopIndicator::_text);
    t.field("_earningsText", &IdleShopIndicator::_earningsText);
    t.field("_indicatorParent", &IdleShopIndicator::_indicatorParent);
    t.field("_zoomInScale", &IdleShopIndicator::_zoomInScale);
    t.field("_shop", &IdleShopIndicator::_shop);
});
constexpr float kBeatScale = 1.1f;
constexpr float kBeatHalf = 0.5f;
constexpr float kZoomDuration = 0.3f;

void SetText(const Ref<Text>& text, const std::string& value) {
    // Writing only on a change spares the label an assignment on every Update.
    if (Text* t = text.get(); t && t->text != value) t->text = value;
}
}  // namespace

void IdleShopIndicator::SetIdleShop(IdleShop* shop) { _shop.reset(shop); }

void IdleShopIndicator::Update() {
    IdleShop* shop = _shop.get();
    GameManager* gm = GameManager::Instance();
    const int doubled = gm && gm->IsDoubleIncomeActive() ? 2 : 1;
    const int amount = shop ? shop->Amount() : 0;
    if (shop && amount == shop->MaxCash()) {
        SetText(_earningsText, "满了");
        // Widened before doubling so that the product cannot overflow an int: 1,500,000,000
        // becomes 3,000,000,000.
        SetText(_text, Format::Compose("{0}", static_cast<long long>(amount) * doubled));
        if (!isAnimating) {
            isAnimating = true;
            heartBeatRoutine = StartRoutine(HeartBeat());
        }
        return;
    }
    if (isAnimating) {
        isAnimating = false;
        StopRoutine(heartBeatRoutine);
        if (Transform* parent = _indicatorParent.get()) {
            // Tweens begun by the last beat are separate from the routine, so they are killed too,
            // and the scale is reset in case the beat was cut off midway.
            Tweens::Kill(parent);
            parent->setLocalScale(Vec3::one());
        }
    }
    SetText(_earningsText, "赚得:");
    if (shop) SetText(_text, Format::Compose("{0}/{1}", static_cast<long long>(amount) * doubled, shop->MaxCash()));
}

Routine IdleShopIndicator::HeartBeat() {
    while (true) {
        if (Transform* parent = _indicatorParent.get()) {
            Tweens::Kill(parent);
            // Growing takes 0.5 s and the delayed shrink another 0.5 s, which fills the 1 s wait
            // below.
            DOScale(*parent, kBeatScale, kBeatHalf);
            DOScale(*parent, 1.f, kBeatHalf).SetDelay(kBeatHalf);
        }
        co_await WaitForSeconds(1.f);
    }
}

void IdleShopIndicator::ToggleZoom(bool on) {
    // Ending the earlier zoom first keeps a quick enter and exit from leaving two zooms pulling at
    // one scale.
    Tweens::KillById(ZoomTweenId());
    if (Transform* parent = _indicatorParent.get())
        DOScale(*parent, on ? _zoomInScale : 1.f, kZoomDuration).SetEase(Ease::OutBack).SetId(ZoomTweenId());
}
