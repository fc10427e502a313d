/*
 * Start settles the tier list first, from the remote text or the scene, and only then listens to
 * the ads service. Each ad event raises one stored total and calls TryNextTier, which compares
 * both totals with the single tier whose turn it is. Totals and tier position live in the player
 * preferences, so progress continues across launches. The totals are never reset, which makes each
 * threshold a lifetime count and not an amount since the previous tier.
 */
#include "store/telemetry/SKANEvents.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/runtime/Format.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "services/core/PelkCore.h"

using namespace engine;
using pelk::PelkCore;

namespace {
const bool recordRegistered = RegisterRecord<AdImpressionThreshold>("AdImpressionThreshold", [](auto& t) {
    t.field("InterstitialThreshold", &AdImpressionThreshold::InterstitialThreshold);
    t.field("RewardedThreshold", &AdImpressionThreshold::RewardedThreshold);
});
const bool sKANEventsRegistered = RegisterComponent<SKANEvents, Component>("SKANEvents", [](auto& t) {
    t.field("_adEventThresholds", &SKANEvents::_adEventThresholds);
});

// Empty pieces are kept: "3,0;" splits at the semicolon into "3,0" and an empty piece, and an
// empty text gives one empty piece. The pieces are views into the input, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// A whole decimal int, blanks around it allowed.
bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars does not accept a leading plus, so it is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: the error code catches a number too large for an int, and the end
    // pointer catches trailing characters, as in "5s".
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// All or nothing: one bad tier rejects the whole text, so a partly read list is never used.
// "3,0;10,2" gives the tiers {3, 0} and {10, 2}; a trailing semicolon leaves an empty tier and
// fails. The order is taken as written, without sorting or a check that thresholds rise.
std::optional<std::vector<AdImpressionThreshold>> SKANEvents::ParseThresholds(const std::string& text, std::string& error) {
    std::vector<AdImpressionThreshold> tiers;
    for (std::string_view tier : Split(text, ';')) {
        const std::vector<std::string_view> parts = Split(tier, ',');
        if (parts.size() != 2) {
            error = "the tier \"" + std::string(tier) + "\" is not two numbers separated by \",\"";
            return std::nullopt;
        }
        AdImpressionThreshold t;
        if (!ParseInt(parts[0], t.InterstitialThreshold) || !ParseInt(parts[1], t.RewardedThreshold)) {
            error = "the tier \"" + std::string(tier) + "\" holds something that is not a whole number";
            return std::nullopt;
        }
        tiers.push_back(t);
    }
    return tiers;
}

void SKANEvents::Start() {
    const std::string text = PelkCore::RemoteConfigManager()->GetString(AddThresholdRemoteKey, "");
    if (!text.empty()) {
        std::string error;
        // On failure the scene's tiers stay in force and the reason goes to the log.
        if (auto tiers = ParseThresholds(text, error)) {
            _adEventThresholds = std::move(*tiers);
            Log::Info("[SKAN] Updated Ad thresholds from Remote Config with string: (" + engine::LogExcerpt(text) + ")");
        } else {
            Log::Warning(Format::Compose("[SKAN] Can't update Ad Thresholds with current remote value: ({0}). Exception: {1}",
                                         engine::LogExcerpt(text), engine::LogExcerpt(error)));
        }
    }
    pelk::IAdManager* ads = PelkCore::AdManager();
    Listen(ads->InterstitialClosed(), [this](bool) { OnInterstitialClosed(); });
    Listen(ads->RewardedVideoRewarded(), [this](const std::string&) { OnRewarded(); });
}

// Every closed interstitial counts, whatever its result.
void SKANEvents::OnInterstitialClosed() {
    // The total is stored before the check, because TryNextTier reads it back from the
    // preferences. The saturating step keeps a full counter at its maximum instead of wrapping to
    // a negative number.
    PlayerPrefs::SetInt(TotalInterstitialCountKey, engine::SaturatingIncrement(PlayerPrefs::GetInt(TotalInterstitialCountKey, 0)));
    TryNextTier();
}

void SKANEvents::OnRewarded() {
    PlayerPrefs::SetInt(TotalRewardedCountKey, engine::SaturatingIncrement(PlayerPrefs::GetInt(TotalRewardedCountKey, 0)));
    TryNextTier();
}

// The stored value is both the number of tiers passed and the index of the next one. With tiers
// {3, 0} and {10, 2}, the third closed interstitial meets index 0, stores 1 and sends
// "SKAN_AdTier_1"; the next event then needs totals of 10 and 2.
void SKANEvents::TryNextTier() {
    const int tier = PlayerPrefs::GetInt(AdSKANEventTierKey, 0);
    // Covers an empty list, a finished list and a negative stored value. A remote list that grows
    // later resumes at the stored index.
    if (tier < 0 || tier >= static_cast<int>(_adEventThresholds.size())) return;
    const int interstitials = PlayerPrefs::GetInt(TotalInterstitialCountKey, 0);
    const int rewarded = PlayerPrefs::GetInt(TotalRewardedCountKey, 0);
    const AdImpressionThreshold& next = _adEventThresholds[static_cast<size_t>(tier)];
    Log::Info(Format::Compose("[SKAN] Checking Ad events. Int: {0}, Rewarded: {1}", interstitials, rewarded));
    Log::Info(Format::Compose("[SKAN] Latest Ad Thresholds. Int: {0}, Rew: {1}", next.InterstitialThreshold, next.RewardedThreshold));
    if (interstitials < next.InterstitialThreshold || rewarded < next.RewardedThreshold) return;
    // Moving on before the event is logged means a tier is not sent twice if the run ends in
    // between. There is no loop, so totals that already meet a further tier wait for the next ad.
    PlayerPrefs::SetInt(AdSKANEventTierKey, tier + 1);
    const std::string name = Format::Compose("SKAN_AdTier_{0}", tier + 1);
    Log::Info("[SKAN] Sending event \"" + name + "\"");
    PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent(name));
}
