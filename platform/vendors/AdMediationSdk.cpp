/*
 * Plays the part of an ad SDK on timers: load and show calls are recorded and post work to a
 * queue, and OnPreUpdate pumps it, so events are raised from there and not inside the call. A
 * full-screen ad passes through load, show, present and finish; per-unit state says whether an ad
 * is ready, and one showing record, matched by id, keeps late or repeated ends from counting.
 * Banners keep state of their own and must be created before they load or show. Scripted results
 * are used up before the settings decide.
 */
#include "platform/vendors/AdMediationSdk.h"

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
const AdError kNoFill{204, "No Fill"};
const AdError kNotReady{-24, "Ad not ready to show"};
const AdError kAlreadyShowing{-23, "Another full-screen ad is already showing"};
// Reported for an ad whose show was accepted and then failed; the two errors above refuse the show
// call and leave a loaded ad ready.
const AdError kDisplayFailed{-4205, "Ad display failed"};
}  // namespace

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    return "";
}

// Matching is exact and case-sensitive. On an unknown word out keeps its old value.
bool ParseAdOutcome(std::string_view text, AdOutcome& out) {
    if (text == "complete") out = AdOutcome::Complete;
    else if (text == "close-early") out = AdOutcome::CloseEarly;
    else if (text == "display-fail") out = AdOutcome::DisplayFail;
    else return false;
    return true;
}

// ---- screen ----------------------------------------------------------------------------------

void AdScreen::Complete() { end(AdOutcome::Complete); }
void AdScreen::CloseEarly() { end(AdOutcome::CloseEarly); }
void AdScreen::FailDisplay() { end(AdOutcome::DisplayFail); }

void AdScreen::Click() {
    if (finished_) return;
    // Whoever draws the screen may hold it longer than the SDK lives, so the lock can fail, and
    // the pointer inside is nulled by the SDK's destructor; both are checked.
    if (auto p = sdk_.lock(); p && *p) (*p)->SimulateClick(format_, adUnit_);
}

// Common end of all three ways to close. The flag goes up first, so a second call stops at the
// check, and the posted call carries the show id, so finish can ignore it if that show is already
// over.
void AdScreen::end(AdOutcome outcome) {
    if (finished_) return;
    finished_ = true;
    auto p = sdk_.lock();
    if (!p || !*p) return;
    AdMediationSdk* sdk = *p;
    uint64_t id = showId_;
    // The SDK reports the end once the screen has gone, on the next frame.
    sdk->queue_.PostAfterFrames(1, [sdk, id, outcome] { sdk->finish(id, outcome); });
}

// ---- settings --------------------------------------------------------------------------------

AdMediationSdk::Settings& AdMediationSdk::DefaultSettings() {
    // One set for the whole process; each new SDK copies it in its constructor, so later changes
    // reach a running SDK only through Configure.
    static Settings s;
    return s;
}

// Edits a copy and returns at the first bad option, so an error leaves the defaults and the
// running SDK as they were: "fill=0.7,outcome=maybe" does not change the fill rate either. An
// empty result means success.
std::string AdMediationSdk::Configure(std::string_view options) {
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        double d = 0;
        int i = 0;
        if (o.key == "fill") {
            if (!ParseVendorNumber(o.value, d) || d < 0 || d > 1) return "ad mediation: fill needs a number from 0 to 1";
            s.fillRate = d;
        } else if (o.key == "latency") {
            if (!ParseVendorSeconds(o.value, d)) return "ad mediation: latency needs seconds from 0 to 86400";
            s.loadLatency = d;
        } else if (o.key == "init-frames") {
            if (!ParseVendorInt(o.value, i) || i < 0) return "ad mediation: init-frames needs a whole number of frames";
            s.initFrames = i;
        } else if (o.key == "duration") {
            if (!ParseVendorSeconds(o.value, d)) return "ad mediation: duration needs seconds from 0 to 86400";
            s.adDuration = d;
        } else if (o.key == "outcome") {
            if (!ParseAdOutcome(o.value, s.outcome)) return "ad mediation: outcome is complete, close-early or display-fail";
        } else if (o.key == "revenue") {
            if (!ParseVendorNumber(o.value, d) || d < 0) return "ad mediation: revenue needs US dollars (0 or more)";
            // One option sets both full-screen formats to the same revenue; banners have an option
            // of their own.
            s.interstitialRevenue = s.rewardedRevenue = d;
        } else if (o.key == "banner-revenue") {
            if (!ParseVendorNumber(o.value, d) || d < 0) return "ad mediation: banner-revenue needs US dollars (0 or more)";
            s.bannerRevenue = d;
        } else if (o.key == "network") {
            if (o.value.empty()) return "ad mediation: network needs a name";
            s.networkName = o.value;
        } else if (o.key == "seed") {
            if (!ParseVendorInt(o.value, i)) return "ad mediation: seed needs a whole number";
            // A negative seed is sign-extended, so -1 becomes 18446744073709551615.
            s.seed = static_cast<uint64_t>(static_cast<int64_t>(i));
        } else {
            return "ad mediation: unknown option '" + o.key + "'";
        }
    }
    DefaultSettings() = s;
    if (World* w = World::Current())
        if (auto* sdk = w->findSystem<AdMediationSdk>()) {
            // Replaces the running SDK's settings whole, including values changed earlier through
            // settings().
            sdk->settings() = s;
            // The next draw that needs the generator seeds it again, so the random sequence
            // restarts even if the seed is the same.
            sdk->rngSeeded_ = false;
        }
    return {};
}

AdMediationSdk& AdMediationSdk::Get() { return World::Get().system<AdMediationSdk>(); }

// alive_ holds a shared cell with this object's address; screens keep only a weak pointer to the
// cell, so they never prolong the SDK's life.
AdMediationSdk::AdMediationSdk(World& world)
    : WorldSystem(world), settings_(DefaultSettings()), alive_(std::make_shared<AdMediationSdk*>(this)) {}

AdMediationSdk::~AdMediationSdk() { *alive_ = nullptr; }

// Latencies run on real time since startup, and nothing posted is delivered unless this runs.
void AdMediationSdk::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

// ---- initialization --------------------------------------------------------------------------

void AdMediationSdk::SetSdkKey(const std::string& key) { sdkKey_ = key; }

// Each call is counted, but a call made while initialization is pending or done starts nothing and
// raises no second callback.
void AdMediationSdk::InitializeSdk() {
    ++initializeCalls_;
    if (initialized_ || initializing_) return;
    initializing_ = true;
    queue_.PostAfterFrames(settings_.initFrames, [this] {
        // Both flags change before the event, so a handler that starts loading at once already
        // finds the SDK initialized and causes no warning.
        initializing_ = false;
        initialized_ = true;
        sdkInitialized.Invoke(AdSdkConfiguration{true, "US"});
    });
}

void AdMediationSdk::SetHasUserConsent(bool consent) { consentCalls_.push_back(consent); }

// Reads the last entry of the call record, so there is no value before the first
// SetHasUserConsent, and again none after clearRecord.
std::optional<bool> AdMediationSdk::hasUserConsent() const {
    if (consentCalls_.empty()) return std::nullopt;
    return consentCalls_.back();
}

// ---- loading ---------------------------------------------------------------------------------

AdMediationSdk::Unit& AdMediationSdk::unit(AdFormat format, const std::string& adUnit) {
    // An existing unit is left alone, so the format given by the first load or show of an ad unit
    // stays with it.
    auto [it, added] = units_.try_emplace(adUnit);
    if (added) it->second.format = format;
    return it->second;
}

const AdMediationSdk::Unit* AdMediationSdk::findUnit(const std::string& adUnit) const {
    auto it = units_.find(adUnit);
    return it == units_.end() ? nullptr : &it->second;
}

// Decides one load. A scripted result is used up first; only an empty script lets the fill rate
// decide.
bool AdMediationSdk::drawFill(AdFormat format) {
    auto& script = scriptedLoads_[format];
    if (!script.empty()) {
        bool filled = script.front();
        script.pop_front();
        return filled;
    }
    // Rates of 1 and 0 are settled without the generator, so they use up no random number and do
    // not seed it.
    if (settings_.fillRate >= 1) return true;
    if (settings_.fillRate <= 0) return false;
    // Seeding waits for the first real draw, so a seed changed through settings() before then
    // still counts.
    if (!rngSeeded_) {
        rng_.Seed(settings_.seed);
        rngSeeded_ = true;
    }
    // At a rate of 0.7 a draw of 0.69 fills and a draw of 0.7 does not.
    return rng_.NextDouble() < settings_.fillRate;
}

// Called only for a show that was accepted, so a refused show uses up no scripted outcome.
AdOutcome AdMediationSdk::nextOutcome(AdFormat format) {
    auto& script = scriptedShows_[format];
    if (!script.empty()) {
        AdOutcome o = script.front();
        script.pop_front();
        return o;
    }
    return settings_.outcome;
}

double AdMediationSdk::revenueOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return settings_.interstitialRevenue;
        case AdFormat::Rewarded: return settings_.rewardedRevenue;
        case AdFormat::Banner: return settings_.bannerRevenue;
    }
    return 0;
}

// Each call takes a new creative number, so a banner's loaded, revenue and click callbacks carry
// different creatives. The placement stays empty here; show fills it in.
AdInfo AdMediationSdk::makeAd(AdFormat format, const std::string& adUnit) {
    AdInfo ad;
    ad.adUnitIdentifier = adUnit;
    ad.adFormat = AdFormatLabel(format);
    ad.networkName = settings_.networkName;
    ad.networkPlacement = adUnit + "-" + settings_.networkName;
    ad.creativeIdentifier = "creative-" + std::to_string(++creatives_);
    ad.revenue = revenueOf(format);
    return ad;
}

void AdMediationSdk::load(AdFormat format, const std::string& adUnit) {
    // Recorded before any check, so the count includes calls that find a load running or an ad
    // ready.
    loadCalls_.push_back({format, adUnit});
    if (!initialized_) Log::Warning("[VENDORS] Ad mediation: loading before the SDK is initialized");
    Unit& u = unit(format, adUnit);
    if (u.loading) return;  // one load at a time per ad unit, as the real SDK
    // A ready ad is announced again without a new fill draw or latency. It is copied now because
    // the unit's ad may have been shown or replaced by the time the call runs.
    if (u.ready) {
        AdInfo ad = u.ad;
        queue_.PostAfterFrames(1, [this, format, adUnit, ad] { eventsOf(format).loaded.Invoke(adUnit, ad); });
        return;
    }
    u.loading = true;
    // The latency is read when the load starts, the fill rate and revenue when it answers, so
    // settings changed in between affect only the latter.
    queue_.PostAfterSeconds(settings_.loadLatency, [this, format, adUnit] {
        Unit& x = unit(format, adUnit);
        // Cleared before the events, so a loadFailed handler can retry at once instead of being
        // turned away as already loading.
        x.loading = false;
        if (drawFill(format)) {
            x.ready = true;
            x.ad = makeAd(format, adUnit);
            AdInfo ad = x.ad;
            eventsOf(format).loaded.Invoke(adUnit, ad);
        } else {
            eventsOf(format).loadFailed.Invoke(adUnit, kNoFill);
        }
    });
}

void AdMediationSdk::LoadInterstitial(const std::string& adUnit) { load(AdFormat::Interstitial, adUnit); }
void AdMediationSdk::LoadRewardedAd(const std::string& adUnit) { load(AdFormat::Rewarded, adUnit); }

bool AdMediationSdk::IsInterstitialReady(const std::string& adUnit) const {
    const Unit* u = findUnit(adUnit);
    // An ad unit loaded as rewarded is never ready as an interstitial, even though both formats
    // share one map.
    return u && u->format == AdFormat::Interstitial && u->ready;
}

bool AdMediationSdk::IsRewardedAdReady(const std::string& adUnit) const {
    const Unit* u = findUnit(adUnit);
    return u && u->format == AdFormat::Rewarded && u->ready;
}

// ---- showing ---------------------------------------------------------------------------------

void AdMediationSdk::ShowInterstitial(const std::string& adUnit, const std::string& placement, const std::string&) {
    show(AdFormat::Interstitial, adUnit, placement);
}

void AdMediationSdk::ShowRewardedAd(const std::string& adUnit, const std::string& placement, const std::string&) {
    show(AdFormat::Rewarded, adUnit, placement);
}

// Takes the single showing slot and draws the outcome now, then leaves the events to present on a
// later frame.
void AdMediationSdk::show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    showCalls_.push_back({format, adUnit, placement});
    Unit& u = unit(format, adUnit);
    if (showing_ || !u.ready) {
        // When an ad is showing and this unit is also not ready, the error is that another ad is
        // showing.
        AdError error = showing_ ? kAlreadyShowing : kNotReady;
        AdInfo ad;
        ad.adUnitIdentifier = adUnit;
        ad.adFormat = AdFormatLabel(format);
        ad.placement = placement;
        queue_.PostAfterFrames(1, [this, format, adUnit, error, ad] { eventsOf(format).displayFailed.Invoke(adUnit, error, ad); });
        return;
    }
    u.ready = false;  // a loaded ad is shown once
    AdInfo ad = u.ad;
    ad.placement = placement;
    // Ids only rise, so a posted call from an earlier show cannot match a later one.
    uint64_t id = ++showId_;
    // The slot is taken before anything is displayed, so a second show in the same frame is
    // refused.
    showing_ = Showing{id, format, adUnit, ad};
    AdOutcome outcome = nextOutcome(format);
    queue_.PostAfterFrames(1, [this, id, outcome] { present(id, outcome); });
}

void AdMediationSdk::present(uint64_t showId, AdOutcome outcome) {
    if (!showing_ || showing_->id != showId) return;
    // A copy, because a handler may end the show and clear the record while its fields are still
    // needed.
    Showing s = *showing_;
    FullscreenAdEvents& ev = eventsOf(s.format);
    if (outcome == AdOutcome::DisplayFail) {
        // Freed before the event, so the handler can start another show straight away.
        showing_.reset();
        ev.displayFailed.Invoke(s.adUnit, kDisplayFailed, s.ad);
        return;
    }
    ev.displayed.Invoke(s.adUnit, s.ad);
    // Recorded before revenuePaid, so a handler of that event already finds the impression.
    impressions_.push_back({s.format, s.ad});
    ev.revenuePaid.Invoke(s.adUnit, s.ad);
    if (!showing_ || showing_->id != showId) return;  // a handler ended it
    // With a listener the outcome drawn in show counts only if it was a display failure; otherwise
    // the screen's own end decides. Without one, the ad ends by timer with the drawn outcome.
    if (!adScreenRequested.empty()) {
        screen_ = std::make_shared<AdScreen>();
        screen_->sdk_ = alive_;
        screen_->showId_ = showId;
        screen_->format_ = s.format;
        screen_->adUnit_ = s.adUnit;
        screen_->placement_ = s.ad.placement;
        screen_->countdown_ = static_cast<float>(settings_.adDuration);
        auto screen = screen_;
        adScreenRequested.Invoke(screen);
        return;
    }
    queue_.PostAfterSeconds(settings_.adDuration, [this, showId, outcome] { finish(showId, outcome); });
}

void AdMediationSdk::finish(uint64_t showId, AdOutcome outcome) {
    // Drops an end that no longer applies: if show 3 ends twice and show 4 has begun, the second
    // end carries id 3 and is ignored.
    if (!showing_ || showing_->id != showId) return;
    Showing s = *showing_;
    // The slot is freed before the events, so a hidden handler can show the next ad without being
    // refused.
    showing_.reset();
    if (screen_ && screen_->showId_ == showId) {
        // Whoever still holds the screen sees finished() as true, and its later calls do nothing.
        screen_->finished_ = true;
        screen_.reset();
    }
    FullscreenAdEvents& ev = eventsOf(s.format);
    switch (outcome) {
        case AdOutcome::Complete:
            // The reward comes before hidden, so a hidden handler can already know whether it was
            // earned. For an interstitial, Complete and CloseEarly raise the same events.
            if (s.format == AdFormat::Rewarded) ev.receivedReward.Invoke(s.adUnit, AdReward{"reward", 1}, s.ad);
            ev.hidden.Invoke(s.adUnit, s.ad);
            break;
        case AdOutcome::CloseEarly:
            ev.hidden.Invoke(s.adUnit, s.ad);
            break;
        case AdOutcome::DisplayFail:
            ev.displayFailed.Invoke(s.adUnit, kDisplayFailed, s.ad);
            break;
    }
}

// A banner only has to be created to take a click; a full-screen click must match both the format
// and the ad unit now showing.
void AdMediationSdk::SimulateClick(AdFormat format, const std::string& adUnit) {
    if (format == AdFormat::Banner) {
        auto it = banners_.find(adUnit);
        if (it == banners_.end() || !it->second.created) return;
        AdInfo ad = makeAd(AdFormat::Banner, adUnit);
        queue_.PostAfterFrames(1, [this, adUnit, ad] { banner.clicked.Invoke(adUnit, ad); });
        return;
    }
    if (!showing_ || showing_->format != format || showing_->adUnit != adUnit) return;
    // Copied so the click still describes this ad if the show ends before the event is raised.
    AdInfo ad = showing_->ad;
    queue_.PostAfterFrames(1, [this, format, adUnit, ad] { eventsOf(format).clicked.Invoke(adUnit, ad); });
}

// ---- banners ---------------------------------------------------------------------------------

void AdMediationSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    // Picks up an entry that a setter may have made earlier, so extra parameters and a background
    // colour set before creation are kept.
    BannerState& b = banners_[adUnit];
    b.created = true;
    b.loaded = false;
    b.position = position;
    loadBanner(adUnit);
}

void AdMediationSdk::LoadBanner(const std::string& adUnit) { loadBanner(adUnit); }

void AdMediationSdk::loadBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    // An entry alone is not enough, since the setters also make entries for banners that were
    // never created.
    if (it == banners_.end() || !it->second.created) return;
    it->second.loads++;
    loadCalls_.push_back({AdFormat::Banner, adUnit});
    queue_.PostAfterSeconds(settings_.loadLatency, [this, adUnit] {
        auto b = banners_.find(adUnit);
        if (b == banners_.end() || !b->second.created) return;  // destroyed meanwhile
        if (drawFill(AdFormat::Banner)) {
            b->second.loaded = true;
            // Each filled load may pay one impression, so the mark is reset here.
            bannerPaid_[adUnit] = false;
            banner.loaded.Invoke(adUnit, makeAd(AdFormat::Banner, adUnit));
            // Looked up after the event because a handler may have shown, hidden or destroyed the
            // banner. If it called ShowBanner, this pays at once and the call posted there finds
            // the impression already paid.
            auto again = banners_.find(adUnit);
            if (again != banners_.end() && again->second.visible) payBanner(adUnit);
        } else {
            banner.loadFailed.Invoke(adUnit, kNoFill);
        }
    });
}

// Pays at most once per filled load; the mark is set before the event, so a handler that shows the
// banner again cannot cause a second payment.
void AdMediationSdk::payBanner(const std::string& adUnit) {
    if (bannerPaid_[adUnit]) return;
    bannerPaid_[adUnit] = true;
    AdInfo ad = makeAd(AdFormat::Banner, adUnit);
    impressions_.push_back({AdFormat::Banner, ad});
    banner.revenuePaid.Invoke(adUnit, ad);
}

void AdMediationSdk::SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) {
    banners_[adUnit].extraParameters[key] = value;
}

void AdMediationSdk::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    banners_[adUnit].backgroundColor = color;
}

void AdMediationSdk::ShowBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end() || !it->second.created) return;
    it->second.visible = true;
    // A banner that is not loaded yet is paid by its load's answer instead.
    if (it->second.loaded && !bannerPaid_[adUnit])
        queue_.PostAfterFrames(1, [this, adUnit] {
            auto b = banners_.find(adUnit);
            // Checked again, since the banner may have been hidden or destroyed since the call.
            if (b != banners_.end() && b->second.visible && b->second.loaded) payBanner(adUnit);
        });
}

void AdMediationSdk::HideBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    // The load and its paid mark stay, so showing the banner again pays nothing until a new load
    // fills.
    if (it != banners_.end()) it->second.visible = false;
}

void AdMediationSdk::DestroyBanner(const std::string& adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end()) return;
    // The entry stays with its parameters, colour and load count; clearing created is what makes a
    // load still under way drop its answer.
    it->second.created = false;
    it->second.loaded = false;
    it->second.visible = false;
}

// ---- recorder --------------------------------------------------------------------------------

void AdMediationSdk::QueueLoadResults(AdFormat format, std::vector<bool> filled) {
    auto& q = scriptedLoads_[format];
    // Appended, so results queued earlier are used first.
    q.insert(q.end(), filled.begin(), filled.end());
}

void AdMediationSdk::QueueShowOutcomes(AdFormat format, std::vector<AdOutcome> outcomes) {
    auto& q = scriptedShows_[format];
    q.insert(q.end(), outcomes.begin(), outcomes.end());
}

int AdMediationSdk::loadCount(AdFormat format) const {
    return static_cast<int>(std::count_if(loadCalls_.begin(), loadCalls_.end(), [format](const LoadCall& c) { return c.format == format; }));
}

const AdMediationSdk::BannerState* AdMediationSdk::bannerState(const std::string& adUnit) const {
    auto it = banners_.find(adUnit);
    return it == banners_.end() ? nullptr : &it->second;
}

const AdMediationSdk::BannerState* AdMediationSdk::visibleBanner() const {
    // The map is sorted by ad unit, so with several banners visible and loaded the lowest
    // identifier wins.
    for (auto& [unit, state] : banners_)
        if (state.visible && state.loaded) return &state;
    return nullptr;
}

// Clears only what was recorded. Loaded ads, banners, the ad on screen and queued scripts stay as
// they are.
void AdMediationSdk::clearRecord() {
    consentCalls_.clear();
    initializeCalls_ = 0;
    loadCalls_.clear();
    showCalls_.clear();
    impressions_.clear();
}

}  // namespace engine
