/*
 * Carries a site from set-up to the building that replaces it. Initialize restores the remaining
 * price, then either finishes the site at once or prepares it for cash or for an advertisement.
 * Toggle shows and hides it, keeping trigger, entry gate, ad area and visuals in step with
 * _toggled. Every completion goes through FinishConstruction, which sets _constructed first,
 * creates the building and raises the completion events. Saving and loading share the key made
 * from the owner's name and the site's id, so the owner's name must be set before the state is
 * loaded.
 */
#include "mall/sites/ContructionSite.h"

#include <algorithm>

#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/utils/StringExtensions.h"
#include "items/ItemFlow.h"
#include "mall/sites/SitePlayer.h"
#include "mall/sites/SiteTally.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/contracts/IAdManager.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "services/core/SessionSeconds.h"

using namespace engine;

namespace {

pelk::IRemoteConfigManager& remote() { return *pelk::PelkCore::RemoteConfigManager(); }

// The non-empty ";"-separated parts of a list.
std::set<std::string> SplitList(const std::string& text) {
    std::set<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        // After the last separator find returns npos, which min turns into the text's length, so
        // the final part is taken and the next start ends the loop. "a;;b" gives "a" from 0 to 1,
        // skips the empty part at 2 and gives "b" from 3 to 4.
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start) out.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

constexpr float kDropHeight = 15.f;
constexpr float kDropDuration = 0.4f;
constexpr float kAltScaleFrom = 0.3f;
constexpr float kAltScaleDuration = 1.3f;
constexpr float kLockedScaleDuration = 0.3f;
constexpr float kRevealDelay = 2.25f;

}  // namespace

bool ContructionSite::ConstructionInterstitialTrigger() { return remote().GetBool("ConstructionInterstitialTrigger", true); }
bool ContructionSite::ShowProgress() { return remote().GetBool("ShowProgressOnConstructionSites", false); }
float ContructionSite::GlobalConstructionPriceMultiplier() { return remote().GetFloat("ConstructionPriceMultiplier", 1.f); }
bool ContructionSite::ForceMultiplier() { return remote().GetBool("ForceConstructionMultiplierForAll", false); }
bool ContructionSite::UseRewardedAdsForConstruction() { return remote().GetBool("UseRewardedAdsForConstruction", false); }
bool ContructionSite::UseIntInsteadOfRewarded() {
    pelk::IAdManager* ads = pelk::PelkCore::AdManager();
    // In no-ads mode a site that opens by an advertisement uses the rewarded kind, whatever the
    // remote switch says.
    if (ads && ads->NoAdsEnabled()) return false;
    return remote().GetBool("InterstitialForConstruction", false);
}
bool ContructionSite::UseAlternativeConstructionAnim() { return remote().GetBool("UseAlternativeConstructionAnim", false); }

bool ContructionSite::OpenWithRewarded() const { return UseRewardedAdsForConstruction() && _openWithRewarded; }

Transform* ContructionSite::IndicatorTransform() const {
    Canvas* canvas = _indicatorCanvas.get();
    return canvas ? &canvas->transform() : nullptr;
}

Vec3 ContructionSite::IndicatorPosition() const {
    Transform* t = IndicatorTransform();
    return t ? t->position() : transform().position();
}

void ContructionSite::Awake() { SiteTally::Get(); }

// A site turned about the vertical (a corridor facing away from spawn) would turn its flat label with it and
// show the price upside down from the camera: the label takes back the site's own turn.
void ContructionSite::KeepLabelUpright() {
    Transform* label = IndicatorTransform();
    if (!label || _labelUpright) return;
    // Set before turning, so a second Initialize does not turn the label again.
    _labelUpright = true;
    const float yaw = transform().eulerAngles().y;
    // Multiplying on the left turns the label about the world's vertical and keeps its own tilt. A
    // site at yaw 180 gives its label a turn of -180.
    label->setRotation(Quat::AngleAxis(-yaw, Vec3::up()) * label->rotation());
}

void ContructionSite::OnDestroy() {
    UnbindAds();
    _entryGate.Release();
}

Collider* ContructionSite::SiteTrigger() const {
    // The authored trigger comes first; a site without one uses the collider on its own object.
    if (Collider* trigger = _indicatorTrigger.get()) return trigger;
    return GetComponent<Collider>();
}

// A site that appears or is shown under the player (a venue built where it stands reveals its own sites)
// waits for a new entry before it takes cash.
void ContructionSite::HoldIfUnderPlayer() {
    Collider* trigger = SiteTrigger();
    if (trigger && trigger->enabled() && _toggled && !_constructed) _entryGate.HoldIfUnderPlayer(*this, *trigger);
}

void ContructionSite::OnEnable() { HoldIfUnderPlayer(); }

// The gate's watch stops with the object; showing the site again looks afresh at where the player stands.
void ContructionSite::OnDisable() { _entryGate.Release(); }

// ---- set-up ----

void ContructionSite::Initialize(const std::string& ownerStorageKey) {
    _ownerName = ownerStorageKey;
    _toggled = true;
    ApplyAltGraphics();
    // Must come before the label and the finish check below, as both read the remaining amount set
    // here.
    LoadState();
    _revealEffect = _constructionType != ConstructionTypeEnum::Table ? _spawnConfettiEffect : _spawnParticleEffect;
    KeepLabelUpright();
    ShowRemaining();
    PublishLabel();

    GameManager* gm = GameManager::Instance();
    const bool instant = gm && std::ranges::find(gm->InstantUnlockSites(), _id) != gm->InstantUnlockSites().end();
    // Finishing without animation skips the sound, the analytics event and the tally, so restoring
    // a built site on load does not count it again. The completion events are still raised.
    if (_remainingCashAmount <= 0 || instant) FinishConstruction(false);
    if (_constructed) return;

    _prerequisites = SplitList(_prerequisiteString);
    // Any tutorial index but 0 selects the alternative list; without a game manager the standard
    // one is used.
    const bool alt = gm && gm->ActiveTutorialIndex() != 0;
    _tutorialStepReqs = SplitList(alt ? _altTutorialStepRequirements : _tutorialStepRequirements);

    if (!OpenWithRewarded()) {
        _adAvailable = false;
        // Switches off an area that the building plot may carry, since this site is paid in cash.
        RefreshAdArea();
        if (ShowProgress()) UpdateProgress();
        else if (Image* progress = _progress.get()) progress->setEnabled(false);
        return;
    }
    BindAdOpening();
}

void ContructionSite::ApplyAltGraphics() {
    if (Image* frame = _frame.get()) frame->gameObject().SetActive(true);
    if (Image* bg = _bg.get()) {
        bg->sprite = _altBG;
        bg->color = _altBgColor;
    }
    if (Image* progress = _progress.get()) progress->sprite = _altFrame;
}

void ContructionSite::ShowRemaining() {
    Text* label = inventoryAmountText.get();
    if (!label) return;
    if (_remainingCashAmount <= 0) label->text = FreeText;
    else label->text = _commaSeparatedText ? StringExtensions::ToCommaSeparatedText(_remainingCashAmount)
                                           : Format::ToText(_remainingCashAmount);
}

// "sites.<id>.label": what the site's label reads while the site is shown; empty once built or hidden.
void ContructionSite::PublishLabel() {
    // The callback stays with the world, so it holds a reference it can test instead of a bare
    // pointer to a site that may be gone.
    Ref<ContructionSite> self(this);
    world().SetSummaryValue("sites." + _id + ".label", [self] {
        const ContructionSite* site = self.get();
        if (!site || site->_constructed || !site->_toggled || !site->gameObject().activeInHierarchy()) return std::string();
        const Text* label = site->inventoryAmountText.get();
        return label ? label->text : std::string();
    });
}

// ---- saving ----

std::string ContructionSite::StorageKey() const { return _ownerName + "_" + _id; }

void ContructionSite::SaveState() {
    const std::string key = StorageKey();
    // _constructed is set at the start of FinishConstruction but the amount is cleared only near
    // its end; a save made by a listener in between must still store 0.
    PlayerPrefs::SetInt(key + "_remaining", _constructed ? 0 : _remainingCashAmount);
    PlayerPrefs::SetInt(key + "_dirty", _dirty ? 1 : -1);
}

void ContructionSite::LoadState() {
    // Sets the price first, because _requiredCash is the fallback amount below.
    OverridePrice();
    const std::string key = StorageKey();
    _dirty = PlayerPrefs::GetInt(key + "_dirty", -1) > 0;
    const int stored = PlayerPrefs::GetInt(key + "_remaining", -1);
    // -1 (the default) is "not saved" and a site never paid into shows the current price; any other stored
    // value is the remainder, and one at or below 0 is built at set-up. The game never writes a negative
    // remainder, so one in the save is said.
    constexpr int kNotSaved = -1;
    // GetInt gives -1 both for a missing key and for a stored -1; HasKey tells them apart.
    if (stored < 0 && PlayerPrefs::HasKey(key + "_remaining"))
        Log::Warning("[SITES] Stored \"" + key + "_remaining\" is " + std::to_string(stored) + ", below zero: " +
                     (stored == kNotSaved ? "read as not saved, the site shows its price" : "the site counts as built"));
    // With a price of 500, a stored 200 stays 200 if the site is dirty and becomes 500 if not. A
    // stored 0 stays 0 either way, so the site is built.
    if (stored == kNotSaved || (!_dirty && stored > 0)) _remainingCashAmount = _requiredCash;
    else _remainingCashAmount = stored;
}

// ---- visibility ----

void ContructionSite::Toggle(bool on) {
    const int tutorialIndex = remote().GetInt("ActiveTutorialIndex", 0);
    GameManager* gm = GameManager::Instance();
    // Blacklisted sites are forced hidden for these two indices, before the comparison with the
    // current state, so asking to show one that is already hidden changes nothing.
    if ((tutorialIndex == 2 || tutorialIndex == 0) && gm &&
        std::ranges::find(gm->BlacklistedSites(), _id) != gm->BlacklistedSites().end())
        on = false;
    if (on == _toggled) return;
    _toggled = on;
    // The trigger is switched before the hold check, which ignores a disabled trigger.
    if (Collider* trigger = _indicatorTrigger.get()) trigger->setEnabled(on);
    if (on) HoldIfUnderPlayer();
    else _entryGate.Release();
    RefreshAdArea();
    if (!_partialReveal) {
        if (Canvas* canvas = _indicatorCanvas.get()) canvas->gameObject().SetActive(on);
        return;
    }
    // A reveal still waiting from an earlier call would bring the active objects back after a
    // hide, so it is stopped, along with any scaling of the locked part.
    if (_revealRoutine) StopRoutine(_revealRoutine);
    Transform* locked = _lockedParent.get();
    if (locked) Tweens::Kill(locked);
    if (!on) {
        for (const Ref<Transform>& t : _activeObjects)
            if (t) t->gameObject().SetActive(false);
        if (locked) {
            locked->gameObject().SetActive(true);
            locked->setLocalScale(Vec3{0, 0, 0});
            DOScale(*locked, 1.f, kLockedScaleDuration).SetEase(Ease::OutBack);
        }
        return;
    }
    _revealRoutine = StartRoutine(ShowActiveObjectsAfter(kRevealDelay));
}

Routine ContructionSite::ShowActiveObjectsAfter(float delay) {
    co_await WaitForSeconds(delay);
    if (Transform* locked = _lockedParent.get()) {
        // Toggle may have killed the pop-in halfway, so the shrink starts from full size.
        locked->setLocalScale(Vec3{1, 1, 1});
        Tween shrink = DOScale(*locked, 0.f, kLockedScaleDuration).SetEase(Ease::OutCubic);
        co_await WaitForTween(shrink);
        // Read again after the wait, as the locked part may have been destroyed meanwhile.
        if (Transform* still = _lockedParent.get()) still->gameObject().SetActive(false);
    }
    for (const Ref<Transform>& t : _activeObjects)
        if (t) t->gameObject().SetActive(true);
}

// ---- completion ----

GameObject* ContructionSite::FinishConstruction(bool animate) {
    // Two paths may report the same success (a payment and an ad, or an ad reported twice): a built
    // site is never built again.
    if (_constructed) {
        Log::Warning("[SITES] " + StorageKey() + " is already built");
        return nullptr;
    }
    // Set before any call that could lead back here, so a nested completion is refused by the
    // check above.
    _constructed = true;
    StopPayment();
    ItemFlow::Haptic(HapticImpulse::Success);
    UnbindAds();
    RefreshAdArea();
    if (animate) {
        pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent(
            "Construct_" + _id, 0,
            pelk::EventParameters{{"time", Format::ToText(pelk::WholeSessionSeconds())}}));
        SiteTally::Get().AddBuilt();
    }

    if (Collider* own = GetComponent<Collider>()) Destroy(own);
    GameObject* building = nullptr;
    if (GameObject* prefab = _buildingPrefab.get())
        building = Instantiate(*prefab, transform().position(), transform().rotation());
    else
        Log::Warning("[SITES] " + StorageKey() + " has no building template");

    if (animate && building) {
        PlayUnlockSound();
        PlayReveal(*building);
    } else {
        // With no reveal to wait for, listeners are told at once; building is null when there is
        // no template. Here this event comes before ConstructionCompleted, while an animated
        // reveal raises it afterwards.
        ConstructionAnimationCompleted.Invoke(*this, building);
    }

    // Keeps the world position, so a building already lifted for its drop does not jump.
    if (building) building->transform().SetParent(transform().parent(), true);
    _remainingCashAmount = 0;
    // The site is hidden, not destroyed, so the reveal's callback can still find it.
    gameObject().SetActive(false);
    ConstructionCompleted.Invoke(*this, building, animate);
    return building;
}

void ContructionSite::PlayUnlockSound() {
    GameManager* gm = GameManager::Instance();
    PelkAudioSource* fx = gm ? gm->PelkAudioSourceFx() : nullptr;
    if (!fx) return;
    switch (_constructionType) {
        case ConstructionTypeEnum::Table: fx->playOneShot(gm->TableUnlockSound); break;
        case ConstructionTypeEnum::Shelf: fx->playOneShot(gm->ShelfUnlockSound); break;
        case ConstructionTypeEnum::Section: fx->playOneShot(gm->SectionUnlockSound); break;
    }
}

void ContructionSite::PlayReveal(GameObject& building) {
    Transform& bt = building.transform();
    Tweens::Kill(&bt);
    const Vec3 rest = transform().position();
    Tween reveal;
    if (UseAlternativeConstructionAnim()) {
        bt.setLocalScale(Vec3{kAltScaleFrom, kAltScaleFrom, kAltScaleFrom});
        reveal = DOScale(bt, 1.f, kAltScaleDuration).SetEase(_spawnAnimCurve);
    } else {
        // The building starts 15 units up and falls to the site's height in 0.4 s; at a rest
        // height of 2 it starts at 17.
        bt.setPosition(rest + Vec3{0, kDropHeight, 0});
        reveal = DOMoveY(bt, rest.y, kDropDuration);
    }
    Ref<ContructionSite> self(this);
    Ref<GameObject> built(&building);
    // The tween dies with the building; a site gone first (its floor unloaded) raises nothing.
    reveal.OnComplete([self, built] {
        ContructionSite* site = self.get();
        if (!site) return;
        site->StopAllRoutines();
        site->ConstructionAnimationCompleted.Invoke(*site, built.get());
    });
    if (ParticleSystem* effect = _revealEffect.get()) {
        // Detached because FinishConstruction hides the site right after, which would hide an
        // effect still under it.
        effect->transform().SetParent(nullptr, true);
        effect->Play(true);
    }
}
