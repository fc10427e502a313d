#pragma once
// After an interstitial closes (whatever its result), at most once per interval, shows the next of
// the scene's promotion popups in turn. Nothing in no-ads mode, nothing in the first
// "TimerForPromotion" seconds of real time, nothing until "PromotionIntervalsHours" have passed since
// the last one. The index and the local time of the last showing are stored when a popup shows.
//
// Listens to the ads service only when the remote switch "IAPPromotions" is on. The latest one
// started is `Instance`.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "store/promotions/PromotionPopup.h"

class Promotions : public engine::Component {
public:
    static constexpr const char* LastShownKey = "last-shown-promotion";
    static constexpr const char* LastDateKey = "last-promotion-date";

    static Promotions* Instance() { return _instance.get(); }

    void Start() override;
    void OnDestroy() override;

    const std::vector<engine::Ref<PromotionPopup>>& PromotionPopups() const { return _promotions; }
    // The popup the next eligible close would show: ("last-shown-promotion" + 1) modulo the count,
    // never negative; -1 without popups.
    int NextIndex() const;

    // Authored: the popups, in the order they take turns.
    std::vector<engine::Ref<PromotionPopup>> _promotions;

private:
    void OnInterstitialClosed(bool result);
    bool IntervalPassed() const;

    static engine::Ref<Promotions> _instance;
};
