#pragma once
// A marked plot with a price label. The player pays its price in cash by standing still on it; when
// nothing is left to pay the site is replaced by its building (a venue, table, shelf or idle cash box).
// Some sites open by a rewarded advertisement instead. The owner (the floor's mall or a venue)
// initializes it, shows and hides it, and saves it.
//
// Bodies by subject: set-up, visibility, saving and completion here; the price rules in
// ContructionSitePrice.cpp; payment in ContructionSitePayment.cpp; the advertisement opening in
// ContructionSiteAds.cpp; label feedback (shake, fill) in ContructionSiteFeedback.cpp.
#include <set>
#include <string>
#include <vector>

#include "core/floors/MallParts.h"
#include "core/upgrades/IPersistent.h"
#include "items/FreshEntryGate.h"
#include "mall/sites/ConstructionTypeEnum.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Canvas;
class Collider;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine
class IRewardedOpeningArea;

class ContructionSite : public MallConstructionSite, public IPersistent {
public:
    // ConstructionCompleted (site, building, in play) is the mall-level event of the base.
    engine::Event<ContructionSite&, engine::GameObject*> ConstructionAnimationCompleted;
    engine::Event<ContructionSite&, int> ResourceDeployed;  // (site, remaining)

    // ---- authored ----
    std::string _id;
    int _requiredCash = 0;
    int _tier = -1;
    engine::Ref<engine::GameObject> _buildingPrefab;
    engine::Ref<engine::Text> inventoryAmountText;
    engine::Ref<engine::Transform> _lockedParent;
    std::vector<engine::Ref<engine::Transform>> _activeObjects;
    float _consumeDelay = 0;
    float _consumeSpeed = 0;
    std::string _prerequisiteString;
    std::string _tutorialStepRequirements;
    std::string _altTutorialStepRequirements;
    engine::Ref<engine::Canvas> _indicatorCanvas;
    engine::Ref<engine::Image> _frame;
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::GameObject> _rewardedAdIcon;
    engine::Ref<engine::GameObject> _pendingIcon;
    engine::Ref<engine::Collider> _indicatorTrigger;
    bool _countTowardsInterstitial = false;
    bool _cameraZoomOnReveal = false;
    bool _partialReveal = false;
    bool _ignoreGlobalMultiplier = false;
    ConstructionTypeEnum _constructionType = ConstructionTypeEnum::Table;
    engine::AnimationCurve _spawnAnimCurve;
    engine::Ref<engine::ParticleSystem> _spawnParticleEffect;
    engine::Ref<engine::ParticleSystem> _spawnConfettiEffect;
    bool _openWithRewarded = false;
    // The zone for opening by an advertisement: an object carrying an IRewardedOpeningArea (optional).
    engine::Ref<engine::GameObject> _upgradeArea;
    bool _commaSeparatedText = false;
    std::string _altFrame;
    std::string _altBG;
    engine::Color _altBgColor = engine::Color::white();
    float _pulseInterval = 0.4f;
    float _pauseDuration = 0.1f;
    float _punchScale = 0.3f;
    float _floatingMoneyInterval = 0.3f;

    // ---- remote switches, read at each use ----
    static bool ConstructionInterstitialTrigger();
    static bool ShowProgress();
    static float GlobalConstructionPriceMultiplier();
    static bool ForceMultiplier();
    static bool UseRewardedAdsForConstruction();
    static bool UseIntInsteadOfRewarded();  // always false in no-ads mode
    static bool UseAlternativeConstructionAnim();
    static bool UseAltGraphics() { return true; }

    // ---- MallConstructionSite ----
    const std::string& Id() const override { return _id; }
    void Initialize(const std::string& ownerStorageKey) override;
    void Toggle(bool on) override;
    bool Toggled() const override { return _toggled; }
    bool Constructed() const override { return _constructed; }
    bool CameraZoomOnReveal() const override { return _cameraZoomOnReveal; }
    engine::Vec3 IndicatorPosition() const override;
    const std::set<std::string>& Prerequisites() const override { return _prerequisites; }
    const std::set<std::string>& TutorialStepReqs() const override { return _tutorialStepReqs; }

    // ---- saving ----
    std::string StorageKey() const override;
    void SaveState() override;
    void LoadState() override;

    // ---- other interfaces ----
    engine::GameObject* FinishConstruction(bool animate);
    engine::GameObject* BuildingPrefab() const { return _buildingPrefab.get(); }
    engine::Transform* IndicatorTransform() const;
    bool OpenWithRewarded() const;
    int GetRemainingAmount() const { return _remainingCashAmount; }
    int RequiredCash() const { return _requiredCash; }
    bool Dirty() const { return _dirty; }
    const std::string& OwnerName() const { return _ownerName; }
    bool Paying() const { return deployRoutine.running(); }
    bool Shaking() const { return shakeRoutine.running(); }
    // The price rules: the remote multiplier, then the mall's or venue's overrides.
    void OverridePrice();

    void ShakeConstructionSite(bool tint, bool warning, float lifeTime, float frequency);
    void ShakeForTutorial();
    void UpdateProgress();
    void UpdateProgress(float fill);

    // Advertisement callbacks.
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnInterstitialReady();
    void TriggerRewardedVideo();
    void OnRewardProgress(float fill);
    void OnRewardProgressInterrupted();

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // What a label reads for a site that costs nothing (and for one that opens by an advertisement).
    static constexpr const char* FreeText = "免费";

private:
    void ApplyAltGraphics();
    void ShowRemaining();
    void PublishLabel();
    void KeepLabelUpright();
    void BindAdOpening();
    void UnbindAds();
    void RefreshAdArea();
    void OnAdResult(bool success, bool interstitial);
    IRewardedOpeningArea* UpgradeArea() const;
    engine::Collider* SiteTrigger() const;
    void HoldIfUnderPlayer();
    void StartPayment(engine::GameObject& player);
    void StopPayment();
    engine::Routine DeployResourcesFromPlayer(engine::Ref<engine::GameObject> player);
    void PaymentFeedback(float& pulseTimer, float& moneyTimer);
    void PlayUnlockSound();
    void PlayReveal(engine::GameObject& building);
    engine::Routine ShakeRoutine(bool tint, bool warning, float lifeTime, float frequency);
    engine::Routine TutorialShakeLoop();
    engine::Routine ShowActiveObjectsAfter(float delay);

    int _remainingCashAmount = 0;
    std::string _ownerName;
    std::set<std::string> _prerequisites;
    std::set<std::string> _tutorialStepReqs;
    bool _toggled = true;
    bool _constructed = false;
    bool _dirty = false;
    bool _labelUpright = false;  // the label has taken back the site's turn
    bool _adAvailable = false;   // an advertisement is ready for a site that opens by one
    engine::RoutineHandle deployRoutine;
    engine::RoutineHandle shakeRoutine;
    engine::RoutineHandle _revealRoutine;
    // The price and ad opening as authored, so every LoadState derives from the same start.
    int _authoredCash = 0;
    bool _authoredOpenWithRewarded = false;
    bool _authoredKept = false;
    engine::Ref<engine::ParticleSystem> _revealEffect;
    std::vector<engine::Connection> _adConnections;
    // A site shown where the player already stands takes nothing until the player steps off and on again.
    FreshEntryGate _entryGate;
};
