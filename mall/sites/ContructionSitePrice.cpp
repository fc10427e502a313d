// The price rules of a construction site, run at the start of every LoadState.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/floors/Mall.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "mall/sites/ContructionSite.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

using namespace engine;

namespace {

// (int)(multiplier × price) in float arithmetic (1.55 × 1000 is 1550), truncated toward zero and kept
// inside the int range.
int Multiply(int price, float multiplier) {
    const float product = std::trunc(multiplier * static_cast<float>(price));
    if (!std::isfinite(product)) return price;
    if (product >= 2147483520.f) return std::numeric_limits<int>::max();  // the last float below 2^31
    if (product <= -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

}  // namespace

void ContructionSite::OverridePrice() {
    // Every load starts from the authored price, so loading twice gives the same price.
    if (!_authoredKept) {
        _authoredCash = _requiredCash;
        _authoredOpenWithRewarded = _openWithRewarded;
        _authoredKept = true;
    }
    _requiredCash = _authoredCash;
    _openWithRewarded = _authoredOpenWithRewarded;

    const float multiplier = GlobalConstructionPriceMultiplier();
    if ((ForceMultiplier() || !_ignoreGlobalMultiplier) && multiplier > 0) _requiredCash = Multiply(_requiredCash, multiplier);

    const PriceConfig* prices = GameManager::PriceOverrides();
    Transform* parent = transform().parent();
    if (!prices || !parent) return;

    const ConstructionSiteOverride* site = nullptr;
    if (const Mall* mall = parent->GetComponent<Mall>()) {
        const MallOverride* mallOverride = prices->GetConfigByID(mall->Id());
        if (!mallOverride) return;
        site = mallOverride->GetConstructionOverrideByID(_id);
    } else if (const MallShop* venue = parent->GetComponent<MallShop>()) {
        Transform* venueParent = parent->parent();
        const Mall* mall = venueParent ? venueParent->GetComponent<Mall>() : nullptr;
        if (!mall) return;
        const MallOverride* mallOverride = prices->GetConfigByID(mall->Id());
        if (!mallOverride) return;
        const ShopOverride* venueOverride = mallOverride->GetShopOverrideByID(venue->Id());
        if (!venueOverride) return;
        site = venueOverride->GetConstructionOverrideByID(_id);
        if (const int tierPrice = venueOverride->GetTierPriceOverride(_tier); tierPrice >= 0) _requiredCash = tierPrice;
    } else {
        return;
    }
    if (!site) return;
    // A negative price would build the site for nothing at load: such an entry is ignored.
    if (site->OverridePrice() < 0) {
        Log::Warning(Format::Compose("[SITES] Ignoring the negative price override {0} of site {1}", site->OverridePrice(), _id));
        return;
    }
    _requiredCash = site->OverridePrice();
    if (site->OverrideRewarded() != 0) _openWithRewarded = site->OverridePrice() > 0;
}
