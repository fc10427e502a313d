/*
 * Fills a store section with offer tiles, sizes it to them and, for a rotating section, replaces
 * the picks when their deadline passes. Setup gathers the available offers, lets OffersToShow
 * choose among them or reuse the cached choice, then builds tiles and starts the clock. The clock
 * ends in ResetCachedOffers, which renews the deadline and calls Setup again, so the two form a
 * loop. SectionConfig is the shared state: the offer pointers passed between the methods point
 * into its AllOffers.
 */
#include "store/ShopSectionUI.h"

#include <algorithm>
#include <climits>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/LayoutGroup.h"
#include "store/BuildFromTemplate.h"
#include "store/ShopController.h"
#include "store/ShopOfferUI.h"
#include "store/ShopTimeText.h"
#include "store/ShopTitles.h"

namespace shop {

int ShopSectionUI::_rotations = 0;

ShopSectionUI::ShopSectionUI() : rng(engine::Random::Range(0, INT_MAX)) {}

void ShopSectionUI::Setup(const ShopPageSectionConfig& section) {
    // The copy comes first because the offer pointers taken below point into it and must not
    // depend on the caller's record. ResetCachedOffers passes SectionConfig itself, so this can be
    // a self-assignment.
    SectionConfig = section;
    _hasRecord = true;
    Available = true;
    allOffers.clear();
    if (TitleText) TitleText->text = ShopTitles::Shown(SectionConfig.SectionName);

    std::vector<const ShopOfferConfig*> candidates;
    for (const ShopOfferConfig& offer : SectionConfig.AllOffers)
        if (ShopController::IsOfferAvailable(offer)) candidates.push_back(&offer);
    const std::vector<const ShopOfferConfig*> shown = OffersToShow(candidates);

    // A section with nothing to show switches itself off and shrinks to zero; the page reads
    // Available to leave it out.
    if (shown.empty()) {
        gameObject().SetActive(false);
        if (auto* box = GetComponent<engine::RectTransform>()) box->setSizeDelta({0, 0});
        Available = false;
        return;
    }
    // Cached picks are not filtered in OffersToShow, so an offer that has become unavailable since
    // the pick is dropped here. SizeTo still counts it.
    for (const ShopOfferConfig* offer : shown)
        if (ShopController::IsOfferAvailable(*offer))
            if (ShopOfferUI* tile = BuildOffer(*offer)) allOffers.emplace_back(tile);
    SizeTo(shown);
    // A section set up while already shown (a new rotation) runs its clock at once.
    if (isActiveAndEnabled()) StartClock();
}

std::vector<const ShopOfferConfig*> ShopSectionUI::OffersToShow(const std::vector<const ShopOfferConfig*>& candidates) {
    if (!SectionConfig.Rotates()) return candidates;
    std::vector<const ShopOfferConfig*> shown;
    const std::string cached = SectionConfig.CachedOffers();
    if (!cached.empty()) {
        // Every piece before the last: the text ends with ",".
        size_t start = 0;
        // With "a,b," the comma at 1 yields "a" and moves start to 2, the comma at 3 yields "b"
        // and moves it to 4, where the search ends. A store ID must therefore not contain a comma.
        for (size_t at; (at = cached.find(',', start)) != std::string::npos; start = at + 1) {
            const std::string id = cached.substr(start, at - start);
            auto it = std::find_if(SectionConfig.AllOffers.begin(), SectionConfig.AllOffers.end(),
                                   [&](const ShopOfferConfig& o) { return o.GetStoreID() == id; });
            if (it != SectionConfig.AllOffers.end()) shown.push_back(&*it);
        }
        // A cache naming none of the section's offers (a changed catalogue) would hide the section
        // for good, since a hidden section never reaches its deadline: pick anew instead.
        if (!shown.empty()) return shown;
    }
    // The new pick is stored at once, so that a later Setup within the same rotation shows the
    // same offers in the same order.
    shown = GetNRandomOffer(candidates, SectionConfig.MaxItemPerRotation);
    std::string text;
    for (const ShopOfferConfig* offer : shown) text += offer->GetStoreID() + ",";
    SectionConfig.SetCachedOffers(text);
    return shown;
}

// Shuffles in place from the back: with three entries, one of indexes 0 to 2 is swapped into 2,
// then one of 0 and 1 into 1. Lists of zero or one entry draw nothing from rng.
void ShopSectionUI::Shuffle(std::vector<const ShopOfferConfig*>& list) {
    for (int k = static_cast<int>(list.size()); k > 1;) {
        const int j = rng.Next(k);
        --k;
        std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(k)]);
    }
}

// With count 3, two free offers and five others, the result is one free offer and two others; the
// second free offer is left out. Too few offers give a shorter list. Changing the order of the two
// shuffles changes what a seeded run picks.
std::vector<const ShopOfferConfig*> ShopSectionUI::GetNRandomOffer(std::vector<const ShopOfferConfig*> offers, int count) {
    std::vector<const ShopOfferConfig*> free, others, picked;
    for (const ShopOfferConfig* o : offers) (o->IsFree ? free : others).push_back(o);
    Shuffle(free);
    int wanted = count;
    if (!free.empty()) {
        picked.push_back(free.front());
        --wanted;
    }
    Shuffle(others);
    for (const ShopOfferConfig* o : others) {
        // The size of picked plus wanted stays equal to count, so both limits are reached
        // together.
        if (static_cast<int>(picked.size()) >= count || wanted <= 0) break;
        picked.push_back(o);
        --wanted;
    }
    return picked;
}

ShopOfferUI* ShopSectionUI::BuildOffer(const ShopOfferConfig& offer) {
    return BuildFromTemplate<ShopOfferUI>(ShopController::OfferPrefab(offer.PrefabName),
                                          OfferContainer ? OfferContainer->transform() : transform(), offer);
}

// Sized from every offer of the list, tiles or not, by the sizes of their tile templates.
void ShopSectionUI::SizeTo(const std::vector<const ShopOfferConfig*>& shown) {
    auto* box = GetComponent<engine::RectTransform>();
    engine::RectTransform* container = OfferContainer.get();
    if (!box || !container) return;
    // The margins are what the box has beyond its container, read before the box is resized below.
    const float marginW = box->rect().width - container->rect().width;
    const float marginH = box->rect().height - container->rect().height;
    auto* group = container->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    const float spacing = group ? group->spacing : 0.f;
    float sumW = 0, sumH = 0, firstW = 0, firstH = 0;
    int count = 0;
    for (const ShopOfferConfig* offer : shown) {
        engine::GameObject* prefab = ShopController::OfferPrefab(offer->PrefabName);
        auto* tileBox = prefab ? prefab->GetComponent<engine::RectTransform>() : nullptr;
        // A template without a box adds neither size nor a gap.
        if (!tileBox) continue;
        const engine::Rect r = tileBox->rect();
        if (count == 0) { firstW = r.width; firstH = r.height; }
        sumW += r.width;
        sumH += r.height;
        ++count;
    }
    const float gaps = spacing * static_cast<float>(std::max(count - 1, 0));
    const bool horizontal = SectionConfig.Layout == SectionLayout::Horizontal;
    // Only the first template sets the size across the layout. For templates of 100x50 and 120x60,
    // spacing 10 and margins 20 and 30, a horizontal section is 250 wide and 80 high; otherwise it
    // is 120 wide and 150 high.
    box->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, horizontal ? sumW + marginW + gaps : marginW + firstW);
    box->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, horizontal ? marginH + firstH : sumH + marginH + gaps);
}

// Enabling can come before Setup, when there is no record to time yet; Setup then starts the clock
// itself if the section is active.
void ShopSectionUI::OnEnable() {
    if (_hasRecord) StartClock();
}

void ShopSectionUI::OnDisable() { StopCountdown(); }

// Only a rotating section with a deadline has a clock: without one the picks are kept for good.
void ShopSectionUI::StartClock() {
    if (!SectionConfig.Rotates() || !SectionConfig.HasDeadline()) return;
    currentRemainingTime = engine::SaturatingSub(SectionConfig.EndOfRotation(), LocalSecondsNow());
    // The deadline may have passed while the section was disabled, so the rotation is replaced
    // here and not by the countdown.
    if (currentRemainingTime <= 0) {
        ResetCachedOffers(true);
        return;
    }
    StartCountdown();
}

void ShopSectionUI::StartCountdown() {
    // ResetCachedOffers can get here twice, through Setup and by its own last line; a second
    // routine would take off two seconds per second.
    if (!RemainingTimeCoroutine.running()) RemainingTimeCoroutine = StartRoutine(Countdown());
}

void ShopSectionUI::StopCountdown() {
    StopRoutine(RemainingTimeCoroutine);
    RemainingTimeCoroutine.reset();
}

engine::Routine ShopSectionUI::Countdown() {
    while (true) {
        if (RemainingTime) RemainingTime->text = TimeText(currentRemainingTime);
        co_await engine::WaitForSecondsRealtime(1.f);
        // From 2 the text shows 2, then 1, and the rotation changes without showing 0. The reset
        // may already have started a new countdown, so this routine has to end.
        if (--currentRemainingTime <= 0) {
            ResetCachedOffers(true);
            co_return;
        }
    }
}

void ShopSectionUI::ResetCachedOffers(bool reset) {
    StopCountdown();
    ++_rotations;
    // The deadline must be renewed before Setup: an active section runs StartClock there, and an
    // expired deadline would lead straight back here without end.
    SectionConfig.ResetEndOfRotation();
    currentRemainingTime = engine::SaturatingSub(SectionConfig.EndOfRotation(), LocalSecondsNow());
    for (const ShopOfferConfig& offer : SectionConfig.AllOffers) offer.SetIsUsed(false);
    SectionConfig.SetCachedOffers("");
    if (reset) {
        if (OfferContainer) {
            engine::Transform& parent = OfferContainer->transform();
            while (parent.childCount() > 0) {
                engine::Transform* child = parent.GetChild(0);
                engine::Destroy(&child->gameObject());
                // Detaching lowers childCount, so the loop ends whenever Destroy takes effect.
                child->SetParent(nullptr);
            }
        }
        Setup(SectionConfig);
    }
    // Needed when reset is false, as Setup has not run then. A section that Setup has just hidden
    // is inactive and gets no countdown.
    if (isActiveAndEnabled() && SectionConfig.HasDeadline()) StartCountdown();
}

namespace {
const bool shopSectionUIRegistered = engine::RegisterComponent<ShopSectionUI, engine::Component>("ShopSectionUI", [](auto& t) {
    t.field("TitleText", &ShopSectionUI::TitleText);
    t.field("RemainingTime", &ShopSectionUI::RemainingTime);
    t.field("OfferContainer", &ShopSectionUI::OfferContainer);
});
}  // namespace

}  // namespace shop
