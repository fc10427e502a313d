/*
 * Each closed interstitial passes through a chain of checks: no-ads mode, time since startup, then
 * hours since the last promotion. If all pass, NextIndex picks the popup from the stored index,
 * and that index and the current time are written back for the next round. The turn and the
 * interval therefore carry over between launches, while the startup timer begins again with each
 * one.
 */
#include "store/promotions/Promotions.h"

#include <string>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;
using pelk::PelkCore;

engine::Ref<Promotions> Promotions::_instance;

namespace {
const bool promotionsRegistered = RegisterComponent<Promotions, Component>("Promotions", [](auto& t) {
    t.field("_promotions", &Promotions::_promotions);
});
}  // namespace

void Promotions::Start() {
    _instance.reset(this);
    World& w = world();
    // The callback looks up the current instance when called and captures nothing, so it stays
    // valid after this component is destroyed. It names the first active popup in list order, or
    // gives an empty string.
    w.SetSummaryValue("promotions.showing", [] {
        Promotions* p = Instance();
        if (!p) return std::string();
        for (auto& popup : p->_promotions)
            if (popup && popup->gameObject().activeInHierarchy()) return popup->gameObject().name();
        return std::string();
    });
    if (!PelkCore::RemoteConfigManager()->GetBool("IAPPromotions", false)) return;
    if (_promotions.empty()) Log::Warning("[PROMOTIONS] Promotions are on but there are no promotion popups");
    Listen(PelkCore::AdManager()->InterstitialClosed(), [this](bool result) { OnInterstitialClosed(result); });
}

void Promotions::OnDestroy() {
    // A newer instance may have taken the slot already; only the one still registered clears it.
    if (_instance.get() == this) _instance.reset();
}

int Promotions::NextIndex() const {
    const int count = static_cast<int>(_promotions.size());
    if (count == 0) return -1;
    // A stored index may be anything (an older list, a hand-edited save): the turn stays in range.
    const long long next = static_cast<long long>(PlayerPrefs::GetInt(LastShownKey, -1)) + 1;
    return static_cast<int>(((next % count) + count) % count);
}

// An unreadable date becomes the minimum date, which makes the elapsed hours huge and lets the
// popup show. The boundary counts as passed: exactly 16 hours is enough with the default. If the
// clock has been set back before the stored date, the difference is negative and a positive
// interval keeps waiting.
bool Promotions::IntervalPassed() const {
    DateTime last = DateTime::MinValue;
    // Missing or unreadable: long ago.
    if (!DateTime::TryParseBinaryText(PlayerPrefs::GetString(LastDateKey, ""), last)) last = DateTime::MinValue;
    const int interval = PelkCore::RemoteConfigManager()->GetInt("PromotionIntervalsHours", 16);
    return (DateTime::Now() - last).TotalHours() >= interval;
}

void Promotions::OnInterstitialClosed(bool) {
    if (PelkCore::AdManager()->NoAdsEnabled()) return;
    if (!(Time::realtimeSinceStartup() > PelkCore::RemoteConfigManager()->GetInt("TimerForPromotion", 300))) return;
    if (!IntervalPassed()) return;
    const int index = NextIndex();
    if (index < 0) {
        Log::Warning("[PROMOTIONS] No promotion popup to show");
        return;
    }
    PromotionPopup* popup = _promotions[static_cast<size_t>(index)].get();
    if (!popup) {
        Log::Warning(Format::Compose("[PROMOTIONS] Promotion popup {0} is missing", index));
        return;
    }
    Log::Info(Format::Compose("[PROMOTIONS] Showing promotion {0}: {1}", index, popup->gameObject().name()));
    popup->show();
    // Written only once a popup has been shown, so a close turned away by the checks above uses up
    // neither the turn nor the interval.
    PlayerPrefs::SetInt(LastShownKey, index);
    PlayerPrefs::SetString(LastDateKey, DateTime::Now().ToBinaryText());
}
