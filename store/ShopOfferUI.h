#pragma once
// One offer tile: the offer's name, icon and items, a buy button (or a claim button for a free offer,
// swapped for a done mark once taken), and for a time-limited offer its countdown, which rebuilds the
// store when the offer runs out.
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "store/ShopConfig.h"

namespace shop {

class ShopOfferUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> FreeButton;     // optional
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> CompleteImage;  // optional
    engine::Ref<engine::Text> OfferNameText;
    engine::Ref<engine::Image> OfferIcon;           // optional
    std::vector<engine::Ref<engine::Text>> ItemNameTexts;
    std::vector<engine::Ref<engine::Image>> ItemIcons;
    engine::Ref<engine::Text> OfferDurationText;    // optional
    ShopOfferConfig Config;
    engine::RoutineHandle RemainingTimeCoroutine;
    int64_t currentRemainingTime = 0;

    virtual void Setup(const ShopOfferConfig& offer);
    // Both buttons call it; the flag is not read.
    void OnBuyButtonClicked(bool free);

    void Awake() override { ++_live; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { --_live; }

    // Live tiles, for the headless summary.
    static int LiveCount() { return _live; }

private:
    void StartClock();
    void StopCountdown();
    engine::Routine Countdown();

    bool _hasRecord = false;
    static int _live;
};

}  // namespace shop
