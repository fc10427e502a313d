#pragma once
// One store section: tiles for its offers under OfferContainer. A section with MaxItemPerRotation above
// 0 shows a rotation: a random few of its available offers (one free offer first when there is one),
// cached in the preferences until the rotation's deadline, counted down on real time.
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "store/ShopConfig.h"

namespace shop {

class ShopOfferUI;

class ShopSectionUI : public engine::Component {
public:
    ShopSectionUI();

    engine::Ref<engine::Text> TitleText;      // optional
    engine::Ref<engine::Text> RemainingTime;  // optional
    engine::Ref<engine::RectTransform> OfferContainer;
    std::vector<engine::Ref<ShopOfferUI>> allOffers;
    bool Available = true;
    ShopPageSectionConfig SectionConfig;
    engine::RoutineHandle RemainingTimeCoroutine;
    int64_t currentRemainingTime = 0;
    // Only for the shuffle; seeded from the game's random source so seeded runs repeat.
    engine::SystemRandom rng;

    virtual void Setup(const ShopPageSectionConfig& section);
    virtual ShopOfferUI* BuildOffer(const ShopOfferConfig& offer);
    // The free offers shuffled, the first taken; then the others shuffled, up to `count` in all.
    virtual std::vector<const ShopOfferConfig*> GetNRandomOffer(std::vector<const ShopOfferConfig*> offers, int count);
    // Starts a new rotation; with `reset` the tiles are rebuilt with a new pick.
    void ResetCachedOffers(bool reset);

    void OnEnable() override;
    void OnDisable() override;

    // New rotations started in this run, for the headless summary.
    static int RotationCount() { return _rotations; }

private:
    void Shuffle(std::vector<const ShopOfferConfig*>& list);
    std::vector<const ShopOfferConfig*> OffersToShow(const std::vector<const ShopOfferConfig*>& candidates);
    void SizeTo(const std::vector<const ShopOfferConfig*>& shown);
    void StartClock();
    void StartCountdown();
    void StopCountdown();
    engine::Routine Countdown();

    bool _hasRecord = false;
    static int _rotations;
};

}  // namespace shop
