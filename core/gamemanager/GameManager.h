#pragma once
// The one manager of the game scene. It starts the game once the boot has opened the game scene and
// keeps, for the whole run: the wallet and the earnings record, the floors, the boosts and store
// grants, the money bags and collectibles, the interstitial triggers, banner and reminders, and the
// camera visits. It saves every persistent owner periodically and on pause and quit, and freezes and
// mutes the game on pause, focus loss and advertisements.
//
// The bodies live by subject: start-up, saving and pause in GameManager.cpp, the wallet in
// GameManagerWallet.cpp, floors in GameManagerFloors.cpp, boosts and store grants in
// GameManagerBoosts.cpp, pickups in GameManagerPickups.cpp, interstitial triggers and reminders in
// GameManagerAds.cpp, camera visits in GameManagerCameraVisits.cpp.
//
// Scene references to parts of the game built above the core (the player, tutorials, HUD, popups,
// pickups, cameras) are held as objects; their components are reached through the interfaces of
// GameManagerLinks.h.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "items/ItemFlow.h"
#include "core/gamemanager/CollectibleType.h"
#include "core/gamemanager/EarningType.h"
#include "core/gamemanager/GameFreeze.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "core/gamemanager/PromptQueue.h"
#include "core/gamemanager/StoreMoneyBags.h"
#include "core/upgrades/IUpgradable.h"
#include "core/utils/PelkGameEvent.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/runtime/Transform.h"

class FloorConfig;
class GlobalConfig;
class Mall;
class PelkAudioSource;
// Types of the parts built above or beside the core; the manager only holds them.
class PriceConfig;
class MallConfig;
class PlayerConfig;
class StackingConfig;
class ResourceConfig;
class UpgradeConfig;
class IRewardedOffer;
class ShopOverride;
class Collectible;
class MoneyBag;
class Shop;
class MallShop;
enum class UpgradeType : int32_t;
namespace engine {
class Rigidbody;
class VirtualCamera;
class FramingTransposer;
class Camera;
}  // namespace engine

class GameManager : public engine::Component, public IItemFlowHost, public IUpgradable {
public:
    // ---- keys ----
    static constexpr const char* DragTutorialKey = "drag_tutorial_count";
    static constexpr const char* TotalEarningsKey = "total_cash_earnings";
    static constexpr const char* TotalVIPEarningsKey = "total_cash_earnings_vip";
    static constexpr const char* LastSeenKey = "player_lastSeen";
    static constexpr const char* LastMinutelyEarnings = "last_minute_earnings";
    static constexpr const char* DoubleIncomeExpirationKey = "double_income_expiration";
    static constexpr const char* TutorialOverrideKey = "override_tutorial";

    // ---- nested records ----

    // One floor of the mall: its scene and the rule that unlocks it.
    struct FloorEntry {
        std::string floorId;
        std::string unlockTitle;  // format text, {0} = the unlock goal
        int32_t _unlockGoal = 0;
        int32_t _altUnlockGoal = 0;
        std::string unlockFormula;
        bool underConstruction = false;
        std::string name;
        std::string sceneName;
        // Run-time.
        engine::Ref<::Mall> _mall;
        bool _isLoaded = false;
        bool _isLoading = false;    // a load is under way; a second one is refused
        bool _isUnloading = false;  // an unload is under way; a second one is refused
        std::function<void()> _loadCallback;
        std::function<void()> _unloadCallback;

        bool UnderConstruction() const { return underConstruction; }
        int32_t unlockGoal() const;
        bool IsLoaded() const { return _isLoaded; }
        bool IsLoading() const { return _isLoading; }
        bool IsUnloading() const { return _isUnloading; }
        ::Mall* Mall() const { return _mall.get(); }

        // Loads the floor's scene additively (once), makes it active and finds its mall; then calls back.
        void LoadFloor(std::function<void()> callback);
        void UnloadFloor(std::function<void()> callback);
        bool IsUnlocked();
        int32_t GetUnlockProgress();
        std::string GetUnlockTitle();
    };

    // One earning as recorded.
    struct EarningEntry {
        int32_t _amount = 0;
        int32_t _floor = 0;
        engine::DateTime _time;
        ::EarningType _earningType = ::EarningType::None;

        int32_t Amount() const { return _amount; }
        int32_t Floor() const { return _floor; }
        ::EarningType EarningType() const { return _earningType; }
        float Elapsed() const;  // seconds from _time to the local time now
    };

    // One queued camera visit.
    struct CameraCheckoutEntry {
        engine::Ref<engine::Transform> Target;  // follow this when set
        engine::Vec3 Position;                  // pan to this (a target's position when queued)
        float Delay = 0;
        std::optional<float> Duration;    // hold at a point / follow time for a target
        std::optional<float> ZoomAmount;  // factor on the default camera distance
        std::function<void()> ArriveCallback;
        std::function<void()> FinishCallback;
        bool hasTarget = false;  // queued as a target visit
    };

    GameManager();
    ~GameManager() override;

    // ---- statics ----
    static GameManager* Instance();
    // Debugging switch: while set, SaveState writes nothing.
    static bool SkipSave;

    // ---- events ----
    engine::Event<> OnNotEnoughMoney;
    engine::Event<int, int> OnCashChanged;  // new cash, change
    engine::Event<> VipDayFinished;
    engine::Event<> CustomerRushFinished;
    engine::Event<int, int> FloorSwitched;  // previous floor index, new floor index
    PelkGameEvent<int32_t> onProgressionChanged;

    // ---- scene settings ----
    std::shared_ptr<FloorConfig> _floorConfig;
    std::shared_ptr<PriceConfig> _priceConfigOverrides;
    std::shared_ptr<::MallConfig> _mallConfig;
    std::shared_ptr<::PlayerConfig> _playerConfig;
    std::shared_ptr<GlobalConfig> _globalConfig;
    std::shared_ptr<::StackingConfig> _stackingConfig;
    std::shared_ptr<ResourceConfig> _moneyResource;
    std::shared_ptr<ResourceConfig> _moneySpriteResource;
    engine::Ref<engine::GameObject> _floatingMoneyUIPrefab;  // FloatingMoney template
    engine::Ref<engine::Transform> _moneyFloatPos;
    std::vector<engine::Ref<engine::GameObject>> _tutorialControllers;  // each carries a Tutorial
    engine::Ref<engine::Transform> _tutorialArrow;
    engine::Ref<engine::GameObject> _tutorialArrowRenderer;
    engine::Ref<engine::GameObject> _tutorialBreadCrumbs;  // carries the TutorialBreadCrumbs
    engine::Ref<engine::GameObject> _player;               // carries the PlayerController
    engine::Ref<engine::GameObject> _vipMoneyBag;          // Collectible templates
    engine::Ref<engine::GameObject> _rushCollectible;
    engine::Ref<engine::GameObject> _vipCollectible;
    engine::Ref<engine::GameObject> _doubleIncomeCollectible;
    engine::Ref<engine::GameObject> _fillShelvesCollectible;
    engine::Ref<engine::GameObject> _overlayCanvas;
    engine::Ref<engine::GameObject> _overlayCamera;  // carries the overlay Camera
    engine::Ref<engine::GameObject> _mainCamera;     // carries the main Camera
    engine::Ref<engine::GameObject> _virtualCam;     // the follow-camera rig
    engine::Ref<engine::GameObject> _dragTutorial;   // the drag hint's interface element
    float _dragTutorialTimer = 0;
    engine::Ref<engine::GameObject> _notificationsHUD;  // carries the NotificationsHUD
    engine::Ref<engine::GameObject> _hudController;     // carries the HUDController
    engine::Ref<engine::GameObject> _moneyBagPopup;     // RewardedPopup objects
    engine::Ref<engine::GameObject> _welcomeBackPopup;
    engine::Ref<engine::GameObject> _bonusEventMoneyPopup;
    engine::Ref<engine::GameObject> _hireMeWorkerPopup;
    engine::Ref<engine::GameObject> _playerUpgradePopup;  // the UpgradePopup
    engine::Ref<engine::GameObject> _tempFloorUI;         // debugging floor window
    bool _debugMode = false;
    bool _skipTutorial = false;
    engine::Ref<engine::GameObject> _debugMoneyText;
    engine::Ref<PelkAudioSource> _pelkAudioSourceFx;
    engine::Ref<engine::GameObject> _notificationsManager;
    std::string _alternateTutorialArrowMaterial;
    std::vector<engine::Ref<engine::GameObject>> EmojiFXPrefabs;
    std::vector<engine::Ref<engine::GameObject>> AngryEmojiFXPrefabs;
    std::string defaultNoAdsOfferId;
    std::vector<std::string> _blacklistSites;
    std::vector<std::string> _instantUnlockSites;
    // Sound clips by name, played once on the shared effects source.
    std::string IdleShopCashSound, StackingSound, FoodServeSound, ShelfDropSound, moneyBagSound,
        WheelOfFortuneSpinSound, UIOpenSound, UIPurchaseSound, MoneySound;
    // Played when a construction site of that kind is built.
    std::string TableUnlockSound, ShelfUnlockSound, SectionUnlockSound;
    // Render settings: quality level names.
    std::string defaultRenderPipeline = "High";
    std::string lowQualityRenderPipeline = "Low";

    // ---- run-time state ----
    bool WorkerHired = false;  // set by the venues when a worker is hired

    // ---- properties ----
    int Cash() const { return _cash; }
    engine::GameObject* Player() const { return _player.get(); }
    FloorConfig* floors() const { return _floorConfig.get(); }
    int activeFloorIndex() const { return _activeFloorIndex; }
    GlobalConfig* Config() const { return _globalConfig.get(); }
    ::StackingConfig* StackingConfig() const { return _stackingConfig.get(); }
    ::MallConfig* MallConfig() const { return _mallConfig.get(); }
    ::PlayerConfig* PlayerConfig() const { return _playerConfig.get(); }
    const std::shared_ptr<ResourceConfig>& MoneyResource() const { return _moneyResource; }
    engine::Transform* MoneyFloatPos() const { return _moneyFloatPos.get(); }
    engine::Camera* OverlayCamera() const;
    engine::Camera* MainCamera() const;
    int PlayerLayer() const { return _playerLayer; }
    bool DebugMode() const { return _debugMode; }
    bool SkipTutorial() const { return _skipTutorial; }
    engine::GameObject* TutorialController() const { return _tutorialController.get(); }
    int ActiveTutorialIndex() const { return _activeTutorialIndex; }
    engine::GameObject* NotificationHUD() const { return _notificationsHUD.get(); }
    engine::GameObject* HireMeWorkerPopup() const { return _hireMeWorkerPopup.get(); }
    // The mall's reward prompts (bonuses, pickups, welcome back, hire-me) take their turns here; a
    // mini-game visit holds them until it ends.
    PromptQueue& MallPrompts() { return _mallPrompts; }
    PelkAudioSource* PelkAudioSourceFx() const;
    const std::vector<std::string>& BlacklistedSites() const { return _blacklistSites; }
    const std::vector<std::string>& InstantUnlockSites() const { return _instantUnlockSites; }
    ::Mall* CurrentMall() const;
    ::Mall* InitialMall() const;
    static PriceConfig* PriceOverrides();
    static int ShopsPurchased();
    static void SetShopsPurchased(int value);
    std::string NoAdsOfferId() const;

    // Remote switches, read at each use.
    static bool ShowTutorial();
    static bool FreezeInUI();
    static bool UseConstructionDependencies();
    static bool MusicOffByDefault();
    static bool UseAlternativePassiveEarningCalculation();

    // Boost state.
    bool IsCustomerRushActive() const { return _customerRushActivated; }
    // IsCustomerRushActive of the running game; false without one.
    static bool CustomerRushRunning() { return Instance() && Instance()->IsCustomerRushActive(); }
    bool IsVIPDayActive() const { return _vipDayActivated; }
    bool IsDoubleIncomeActive() const { return _doubleIncome; }
    bool IsCustomerRushFree() const { return _freeCustomerRush; }
    bool IsVIPDayFree() const { return _freeVIPDay; }
    engine::TimeSpan CustomerRushRemainingTime() const;
    engine::TimeSpan VIPDayRemainingTime() const;
    engine::TimeSpan DoubleIncomeRemainingTime() const;
    static float FreeEventThreshold();

    // Money bags.
    float MoneyBagMultiplier() const { return _moneyBagMultiplier; }
    static float MoneyBagMultiplierIncrement();

    // Interstitial triggers.
    static float InterstitialTriggerPeriodic();
    static float IdleInterstitialTimer();

    // The follow-camera rig's framing component (its camera distance is read and written).
    engine::FramingTransposer* PlayerCamTransposer() const;

    // ---- start-up, saving, pause ----
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Each reason, and each window that freezes through the manager, freezes and unfreezes on its own;
    // the game moves again when none is left.
    void FreezeAndMuteGame(bool on, bool ignoreSounds, FreezeReason reason);
    void FreezeAndMuteGame(bool on, bool ignoreSounds, const engine::Component& window);
    bool frozen() const { return _freeze.Frozen(); }
    bool initialized() const { return _initialized; }
    void SaveState();
    void SavePlayerConfig() {}
    void InitializeGame();
    void SetInitialized();
    void AssignTutorialTarget(engine::Vec3 worldPosition);
    void ToggleTutorialArrows(bool on);
    void SetTutorialArrowMaterials(const std::string& material);
    void ToggleHeartbeatOnTutorialArrows(bool on);
    void ToggleDragTutorial(bool on);
    void OpenPlayerUpgradeUI();
    void OnShopClick();
    void OnSettingsClick();
    void ToggleShadows();
    void LowerGraphics();

    // The player's upgrades (the manager answers for the player).
    void Upgrade(UpgradeType type) override;
    UpgradeConfig* GetUpgrade(UpgradeType type) const override;
    int GetUpgradeLevel(UpgradeType type) const override;
    std::vector<UpgradeConfig*> GetUpgrades() const override;
    engine::GameObject* GetUpgradePopup() const override { return _playerUpgradePopup.get(); }
    std::string GetMainIcon() const override { return {}; }
    engine::GameObject* GetObject() const override { return _player.get(); }
    std::string GetName() const override { return "Player"; }

    // The tutorial index for the stored override, the finished-steps flag and the remote value.
    // Out of range (negative or past the variants) falls back to 0 with a warning.
    static int SelectTutorialIndex(int variantCount);

    // ---- wallet and earnings ----
    void EarnMoney(int amount, int floor, EarningType type, engine::Vec3 position, float animationDelay);
    void EarnMoney(int amount, EarningType type, engine::Vec3 position, float animationDelay);
    bool ChangeCash(int delta);
    // An earning whose delay has run out: no longer pending, now in the wallet.
    void LandDelayedCash(int amount);
    int CalculatePastEarnings(float duration, EarningType includedTypes, int floor);
    int GetPassiveEarningsForFloor(int floor, bool persistent);
    int GetTotalPassiveEarnings(bool persistent);
    void StartInactiveFloorEarnings();
    // Measures the absence from the stored "player_lastSeen".
    void CheckOfflineEarnings();
    void ShakeMoneyUI();
    void CreateFloatingNoMoneyWarning(engine::Vec3 position);
    void ToggleDebugTextWall();

    // ---- floors ----
    // The venue's overrides: its mall's entry by the mall's id, then the venue's by its id.
    static const ShopOverride* GetShopPriceOverride(const MallShop* venue);
    // Whether the switch started. A started switch always calls back: once per venue of the new mall
    // (its shops' randomizing), once when the new floor has no mall or could not be loaded. Refused
    // while a floor is loading or unloading, for the active floor and for an index outside the list.
    bool SwitchFloor(int floorIndex, int spawnPointIndex, std::function<void()> callback);
    void UnloadActiveFloor(std::function<void()> callback);
    void LoadLastActiveFloor(std::function<void()> callback);
    void ReloadFloor();
    void OpenDebugFloorUI();
    void OverridePlayerTransferDuration(float seconds);
    void SaveMallState();

    // ---- boosts and store grants ----
    void ActivateCustomerRush(float duration);
    void ActivateVIPDay(float duration);
    void ActivateDoubleIncome(float duration);
    void ResetFreeEventTimer();
    // The boost banners' clicks (the HUD, the info desk): the free event's boost when it is on, else spend a
    // ticket, else earn the boost by an ad.
    void OnCustomerRushClick();
    void OnVIPDayClick();
    // The store-grant handler: the items of an obtained offer, by item id.
    void OnPurchaseAttempt(const std::string& offerName, const std::vector<StoreGrantItem>& items, bool result);
    // Binds OnPurchaseAttempt to the store's purchases; the store calls it again when it starts later.
    void SubscribeStoreGrants();
    // The alternative no-ads offer, used while the remote "UseAltNoAdsItem" is on.
    static constexpr const char* AltNoAdsOfferId = "offer-no-ads-alt";

    // ---- money bags and collectibles ----
    void SpawnMoneyBag(engine::Vec3 position, MallShop* owner, std::function<void(MoneyBag*)> callback, bool forced);
    void SpawnCollectible(CollectibleType type, engine::Vec3 position, MallShop* owner,
                          std::function<void(Collectible*)> callback, bool exactPosition);
    int CalculateMoneyBagReward();
    // ceil(multiplier x reward), clamped to the int range.
    static int MultipliedBagReward(float multiplier, int reward);
    // Bags lying in the mall now.
    int MoneyBagsOut() const { return static_cast<int>(_moneyBagOwners.size()); }
    const StoreMoneyBags& StoreBags() const { return _storeBags; }
    bool HasMoneyBagOut(const MallShop* venue) const { return venue && _shopsWithMoneyBags.contains(venue); }
    bool HasCollectibleOut(const MallShop* venue) const { return venue && _shopsWithCollectables.contains(venue); }
    // The spot search gives up (answers not found) after this many rings.
    static constexpr int MaxSpotSearchRings = 40;
    // Bought bags lying in the mall (or on their way) at one time; the rest wait in the save and come as
    // these are taken. Bags piled in one place cost the physics the square of their number.
    static constexpr size_t MaxStoreBagsOut = 10;

    // ---- interstitial triggers, banner and reminders ----
    void ToggleInterstitials(float delay, bool on);
    void TogglePeriodicInterstitialTrigger(bool on, bool resetTimer);
    void ResetPeriodicInterstitialTimer() { _periodicInterstitialTimer = 0; }
    void ToggleIdleInterstitialTimer(bool on);
    void OnInterstitialOpened();
    void OnInterstitialClosed(bool result);
    void OnRewardedOpened();
    void OnRewardedClosed(bool result);
    void OnRewardedAdRewarded(const std::string& placement);
    void OnBannerLoaded();
    void ScheduleTimedNotifications();
    void CheckLastNotification();

    // ---- camera visits ----
    // A visit to a fixed point; ignored (no callbacks either) within 3 units of what the camera follows.
    void CameraCheckout(engine::Vec3 point, float delay, std::optional<float> duration = std::nullopt,
                        std::optional<float> zoom = std::nullopt, std::function<void()> finishCallback = {},
                        std::function<void()> arriveCallback = {});
    // A visit that follows a target.
    void CameraCheckout(engine::Transform& target, float delay, std::optional<float> duration = std::nullopt,
                        std::optional<float> zoom = std::nullopt, std::function<void()> finishCallback = {},
                        std::function<void()> arriveCallback = {});
    // Moves source onto target over moveDuration, keeps it there for followDuration (game time).
    engine::Routine FollowTransform(engine::Ref<engine::Transform> source, engine::Ref<engine::Transform> target,
                                    float moveDuration, float followDuration, std::function<void()> finishCallback,
                                    std::function<void()> arriveCallback);
    size_t queuedCameraVisits() const { return checkOutList.size(); }
    // The default camera distance taken at start-up.
    float DefaultCameraDistance() const { return _defaultCameraDistance; }

private:
    // Tests install a manager without starting it and set boost state directly.
    friend struct GameManagerTestAccess;

    void InternalStartUp();
    void PublishSummary();
    void OnFirstFloorLoaded();
    void ApplyFloorConfigOverride(const std::string& json);
    void ApplyPriceConfigOverride(const std::string& json);
    void RunCoffeeShopMigration();
    void ApplyDefaultSpawnPoint();
    // The offline check 2 s from now, measuring from the last-seen stamp as it is stored now: saves in
    // between (the resume's own, a periodic one) stamp the present and would hide the absence.
    void ScheduleOfflineCheck();
    void CheckOfflineEarningsSince(const std::optional<std::string>& lastSeenText);
    void SelectTutorial();
    void RestoreDoubleIncome();
    void SetAnalyticsUserProperty(const std::string& name, const std::string& value);
    void SetBillboardConsent(bool consent);
    void PrepareFloorsCover();
    void DisappearFloorsCover();
    void InitializePropPool();
    // The item flow's view of the manager.
    ::StackingConfig* GetStackingConfig() override { return _stackingConfig.get(); }
    int GetPlayerLayer() override { return _playerLayer; }
    engine::GameObject* GetPlayerObject() override { return _player.get(); }
    engine::GameObject* GetVipReservePrefab() override;
    void PlayItemSound(ItemSound sound) override;
    void ApplyPickupSpeedOverride(float value);
    void PrewarmMoneyProps();
    void StartNotificationCheck();
    engine::Routine PeriodicInterstitialTrigger(bool resetTimer);
    engine::Routine IdleInterstitialTrigger();
    void SetQuestCounter(const std::string& key, int value);
    void SetAllowInterstitials(bool allow);
    // Boosts.
    struct BonusPrompt {
        // The answer when there was no prompt to show: neither a claim nor a refusal.
        static constexpr int NotShown = std::numeric_limits<int>::min();
        int amount = 0;
        std::string placement;
        bool freeClaim = false;
        std::function<void(int)> answer;
    };
    engine::Routine DoubleIncomeRoutine(float seconds);
    engine::Routine FreeEventRoutine();
    // A bonus asked for while another prompt shows waits its turn in the mall's prompt queue.
    void ShowBonusPrompt(BonusPrompt prompt);
    engine::Routine WakeMallPrompts(float delay);
    struct TimedBoost;
    static const TimedBoost kRush, kVIPDay;
    engine::Routine TimedBoostRoutine(bool rush, float duration);
    void OnBoostBonusAnswer(bool rush, int bonus, int result);
    void StartBoostByClick(bool rush);
    void GrantStoreItem(const std::string& offerName, const StoreGrantItem& item);
    void PublishBoostSummary();
    IManagedNotificationsHUD* NotificationsLink() const;
    engine::Vec3 AbovePlayer() const;
    // Pickups.
    struct PickupOwner {
        engine::Ref<Collectible> pickup;
        engine::Ref<MallShop> venue;  // none once the venue is gone
        const MallShop* key = nullptr;  // the mark it holds, if any
    };
    engine::Routine FindSpot(engine::Vec3 position, std::function<void(bool, engine::Vec3)> callback);
    engine::Routine MoveToSpot(engine::Ref<Collectible> pickup, engine::Vec3 target);
    void PlacePickup(Collectible& pickup, bool found, engine::Vec3 spot);
    void RememberOwner(Collectible& pickup, MallShop* owner, bool moneyBag);
    // Forgets the pickup's owner and clears the venue's mark (both kinds); nothing for an unknown one.
    void ForgetOwner(const Collectible* pickup);
    void OnMoneyBagCollected(Collectible& bag);
    void OnMoneyBagExpired(Collectible& bag);
    void OnMoneyBagAnswer(engine::Ref<MoneyBag> bag, uint64_t owed, int reward, bool preset, bool freeClaim, int result);
    void OnCollectibleCollected(Collectible& collectible);
    void OnCollectibleAnswer(engine::Ref<Collectible> collectible, CollectibleType type, bool freeClaim, int result);
    void ListenToMoneyBag(MoneyBag& bag);
    void PlaceStoreBag(const StoreMoneyBags::Entry& entry);
    void PlaceStoredBags();
    IRewardedOffer* PromptOn(const engine::Ref<engine::GameObject>& popup) const;
    engine::Routine PeriodicSave(float interval);
    engine::Routine DragHintRoutine();
    engine::Routine CameraVisits();
    engine::Routine PlayNextVisit();
    void RunDoubleIncomeUntil(engine::DateTime end);
    void StartVisitPan(const CameraCheckoutEntry& entry, engine::Transform& pivot, std::shared_ptr<bool> panComplete);
    void GlidePivotHome(const engine::Ref<engine::GameObject>& pivot, std::function<void()> finish);
    void EndVisitRun(const engine::Ref<engine::GameObject>& pivot, const std::function<void()>& finish);
    void EndGlideWithoutPivot();
    engine::Routine OfflineEarningsAfter(float seconds);
    IManagedPlayer* PlayerLink() const;
    IManagedTutorial* TutorialLink() const;
    bool CameraFollowPoint(engine::Vec3& out) const;
    engine::Transform* CameraFollowTarget() const;
    void SetCameraFollowTarget(engine::Transform* target);
    float CameraDistance() const;
    void SetCameraDistance(float distance);

    static engine::Ref<GameManager> _instance;
    bool _duplicate = false;

    // Wallet and record.
    int _cash = 0;
    int _totalEarnings = 0;
    int _totalEarningsVip = 0;
    std::vector<EarningEntry> _latestEarnings;
    // Cash earned but not landed yet (an earning's delay still running); counted by the save.
    int64_t _pendingCash = 0;
    int _lastEarnings = 0;
    engine::RoutineHandle _inactiveFloorRoutine;
    engine::RoutineHandle shakeRoutine;
    engine::RoutineHandle _debugWallRoutine;
    // Floors.
    int _activeFloorIndex = 0;
    // Start-up and pause.
    bool _initialized = false;
    bool _toldSaveFailed = false;  // the player hears once a session that progress is not being saved
    int _playerLayer = -1;
    GameFreeze _freeze;
    float _defaultCameraDistance = 0;
    int _activeTutorialIndex = 0;
    engine::Ref<engine::GameObject> _tutorialController;
    engine::RoutineHandle _saveRoutine;
    engine::RoutineHandle _dragHintRoutine;
    engine::Vec2 _dragHintPlace{};  // the hint's authored anchored position
    bool _dragHintPlaceKnown = false;
    // Boosts.
    bool _freeCustomerRush = false;
    bool _freeVIPDay = false;
    bool _customerRushActivated = false;
    bool _vipDayActivated = false;
    bool _doubleIncome = false;
    engine::DateTime _customerRushEndTime;
    engine::DateTime _vipDayEndTime;
    engine::DateTime _doubleIncomeEndTime;
    engine::RoutineHandle _vipDayRoutine;
    engine::RoutineHandle _customerRushRoutine;
    engine::RoutineHandle _doubleIncomeRoutine;
    engine::RoutineHandle _freeEventRoutine;
    PromptQueue _mallPrompts;
    engine::RoutineHandle _mallPromptWake;
    // Money bags.
    engine::DateTime _lastMoneyBagTimer = engine::DateTime::MinValue;
    float _moneyBagMultiplier = 1.f;
    std::set<const MallShop*> _shopsWithMoneyBags;
    std::set<const MallShop*> _shopsWithCollectables;
    std::map<const Collectible*, PickupOwner> _moneyBagOwners;
    std::map<const Collectible*, PickupOwner> _collectableOwners;
    // Spots given to pickups still hopping there: the search sees a pickup only once it has landed, so
    // pickups placed together would otherwise all pick the same spot.
    struct ClaimedSpot {
        engine::Vec3 at;
        float until;  // game time the hop is over by
    };
    std::vector<ClaimedSpot> _claimedSpots;
    // Ads.
    float _periodicInterstitialTimer = 0;
    engine::RoutineHandle _periodicInterstitialRoutine;
    engine::RoutineHandle _idleInterstitialRoutine;
    engine::RoutineHandle _pendingInterstitialSwitch;
    // Camera visits.
    std::deque<CameraCheckoutEntry> checkOutList;
    bool _firstVisitOfRun = true;
    engine::Vec3 _previousVisitPoint{};
    engine::Ref<engine::GameObject> _returningPivot;  // the pivot gliding back after a run
    std::function<void()> _glideEnd;                   // ends that run, once
    StoreMoneyBags _storeBags;                         // bought bags not collected yet
    std::vector<engine::Ref<engine::GameObject>> _visitPivots;
};
