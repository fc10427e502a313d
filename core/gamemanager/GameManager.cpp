// The game manager's creation, start-up, saving, pause and the player-facing hooks (tutorial arrow,
// drag hint, graphics switches).
#include "items/StackingConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/IUpgradePopup.h"
#include "platform/graphics/Material.h"

#include <cmath>
#include <string_view>

#include "core/audio/PelkAudioSource.h"
#include "core/audio/PelkSounds.h"
#include "core/floors/FloorConfig.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/utils/ClampToInt.h"
#include "core/upgrades/PlayerConfig.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/BillboardAdSdk.h"
#include "platform/vendors/Haptics.h"
#include "platform/vendors/LocalNotifications.h"
#include "core/gamemanager/GameManagerRemote.h"
#include "core/gamemanager/SaveFailureNotice.h"
#include "services/core/PelkCore.h"

using namespace engine;
using pelk::PelkCore;

// Set by the first manager to wake and cleared when that one is destroyed; a later copy removes
// itself instead of taking over.
Ref<GameManager> GameManager::_instance;
// While true, SaveState returns before writing anything, so the periodic, pause and quit saves all
// leave the stored progress as it is.
bool GameManager::SkipSave = false;

namespace {
// Initialising this constant registers the component and ties each serialized name to its member.
// The quoted names are the lookup keys, so renaming a member is harmless, but changing a text cuts
// the link to data stored under the old one.
const bool gameManagerRegistered = RegisterComponent<GameManager, Component>("GameManager", [](auto& t) {
    t.field("_floorConfig", &GameManager::_floorConfig);
    t.field("_globalConfig", &GameManager::_globalConfig);
    t.field("_stackingConfig", &GameManager::_stackingConfig);
    t.field("_playerConfig", &GameManager::_playerConfig);
    t.field("_floatingMoneyUIPrefab", &GameManager::_floatingMoneyUIPrefab);
    t.field("_moneyFloatPos", &GameManager::_moneyFloatPos);
    t.field("_tutorialControllers", &GameManager::_tutorialControllers);
    t.field("_tutorialArrow", &GameManager::_tutorialArrow);
    t.field("_tutorialArrowRenderer", &GameManager::_tutorialArrowRenderer);
    t.field("_tutorialBreadCrumbs", &GameManager::_tutorialBreadCrumbs);
    t.field("_player", &GameManager::_player);
    t.field("_vipMoneyBag", &GameManager::_vipMoneyBag);
    t.field("_rushCollectible", &GameManager::_rushCollectible);
    t.field("_vipCollectible", &GameManager::_vipCollectible);
    t.field("_doubleIncomeCollectible", &GameManager::_doubleIncomeCollectible);
    t.field("_fillShelvesCollectible", &GameManager::_fillShelvesCollectible);
    t.field("_overlayCanvas", &GameManager::_overlayCanvas);
    t.field("_overlayCamera", &GameManager::_overlayCamera);
    t.field("_mainCamera", &GameManager::_mainCamera);
    t.field("_virtualCam", &GameManager::_virtualCam);
    t.field("_dragTutorial", &GameManager::_dragTutorial);
    t.field("_dragTutorialTimer", &GameManager::_dragTutorialTimer);
    t.field("_notificationsHUD", &GameManager::_notificationsHUD);
    t.field("_hudController", &GameManager::_hudController);
    t.field("_moneyBagPopup", &GameManager::_moneyBagPopup);
    t.field("_welcomeBackPopup", &GameManager::_welcomeBackPopup);
    t.field("_bonusEventMoneyPopup", &GameManager::_bonusEventMoneyPopup);
    t.field("_hireMeWorkerPopup", &GameManager::_hireMeWorkerPopup);
    t.field("_playerUpgradePopup", &GameManager::_playerUpgradePopup);
    t.field("_tempFloorUI", &GameManager::_tempFloorUI);
    t.field("_debugMode", &GameManager::_debugMode);
    t.field("_skipTutorial", &GameManager::_skipTutorial);
    t.field("_debugMoneyText", &GameManager::_debugMoneyText);
    t.field("_pelkAudioSourceFx", &GameManager::_pelkAudioSourceFx);
    t.field("_notificationsManager", &GameManager::_notificationsManager);
    t.field("_alternateTutorialArrowMaterial", &GameManager::_alternateTutorialArrowMaterial);
    t.field("EmojiFXPrefabs", &GameManager::EmojiFXPrefabs);
    t.field("AngryEmojiFXPrefabs", &GameManager::AngryEmojiFXPrefabs);
    t.field("defaultNoAdsOfferId", &GameManager::defaultNoAdsOfferId);
    t.field("_blacklistSites", &GameManager::_blacklistSites);
    t.field("_instantUnlockSites", &GameManager::_instantUnlockSites);
    t.field("IdleShopCashSound", &GameManager::IdleShopCashSound);
    t.field("StackingSound", &GameManager::StackingSound);
    t.field("FoodServeSound", &GameManager::FoodServeSound);
    t.field("ShelfDropSound", &GameManager::ShelfDropSound);
    t.field("moneyBagSound", &GameManager::moneyBagSound);
    t.field("WheelOfFortuneSpinSound", &GameManager::WheelOfFortuneSpinSound);
    t.field("UIOpenSound", &GameManager::UIOpenSound);
    t.field("UIPurchaseSound", &GameManager::UIPurchaseSound);
    t.field("MoneySound", &GameManager::MoneySound);
    t.field("TableUnlockSound", &GameManager::TableUnlockSound);
    t.field("ShelfUnlockSound", &GameManager::ShelfUnlockSound);
    t.field("SectionUnlockSound", &GameManager::SectionUnlockSound);
    t.field("defaultRenderPipeline", &GameManager::defaultRenderPipeline);
    t.field("lowQualityRenderPipeline", &GameManager::lowQualityRenderPipeline);
});

using gamemanager::remote;

// Long enough to read twice: the message says this session's earnings will not be kept.
constexpr float kSaveFailureToastSeconds = 8.f;

// An empty reference gives null here, just as a missing component does, so callers need a single
// test of the result.
template <class T>
T* linkOn(const Ref<GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// Finds the level by name, because SetQualityLevel takes a position in the list. An unknown name
// changes nothing but leaves a warning.
void selectQuality(const std::string& name) {
    const auto& names = QualitySettings::names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            QualitySettings::SetQualityLevel(static_cast<int>(i));
            return;
        }
    Log::Warning("[GRAPHICS] Unknown render settings '" + name + "'");
}
}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Null before the first Awake has set it and again after that manager's OnDestroy.
GameManager* GameManager::Instance() { return _instance.get(); }

// Looked up at each call rather than kept, so the answer follows the object now in _player.
// Callers must expect null.
IManagedPlayer* GameManager::PlayerLink() const { return linkOn<IManagedPlayer>(_player); }
IManagedTutorial* GameManager::TutorialLink() const { return linkOn<IManagedTutorial>(_tutorialController); }
PelkAudioSource* GameManager::PelkAudioSourceFx() const { return _pelkAudioSourceFx.get(); }

// The range check comes before the cast to size_t, where an index of -1 would turn into a huge
// number. With three floors, 0 to 2 pass and anything else gives null, which callers take as no
// floor being active.
Mall* GameManager::CurrentMall() const {
    if (!_floorConfig || _activeFloorIndex < 0 || _activeFloorIndex >= _floorConfig->Count()) return nullptr;
    return _floorConfig->floors[static_cast<size_t>(_activeFloorIndex)].Mall();
}

// Goes by the first list entry and not by the active index, for placing the player at start-up.
Mall* GameManager::InitialMall() const {
    if (!_floorConfig || _floorConfig->Count() == 0) return nullptr;
    return _floorConfig->floors.front().Mall();
}

// These switches are asked for at each call and not stored in the manager; the second argument is
// the fallback value.
bool GameManager::ShowTutorial() { return remote().GetBool("ShowTutorial", false); }
bool GameManager::FreezeInUI() { return remote().GetBool("FreezeOnUI", false); }
bool GameManager::UseConstructionDependencies() { return remote().GetBool("UseConstructionDependencies", true); }
bool GameManager::MusicOffByDefault() { return remote().GetBool("MusicOffByDefault", false); }
bool GameManager::UseAlternativePassiveEarningCalculation() {
    return remote().GetBool("AlternativePassiveEarnCalculation", true);
}

// ---- creation and start-up ------------------------------------------------------------------

void GameManager::Awake() {
    // The copy stays around until the engine carries out the Destroy, so _duplicate makes its
    // pause, focus and quit callbacks do nothing. Without it the copy could save its own unloaded
    // values or freeze the game.
    if (_instance && _instance.get() != this) {
        _duplicate = true;
        Destroy(&gameObject());
        return;
    }
    Haptics::Instance().setEnabled(CurrentGame::hapticState());
    // Published before the start-up below, so that code called from there can already reach the
    // manager through Instance().
    _instance.reset(this);
    StartRoutine(CameraVisits());
    // The prompts ask for their next wake through this callback. Stopping the earlier wait first
    // leaves one timer running, the one with the latest delay.
    _mallPrompts.SetWake([this](float delay) {
        StopRoutine(_mallPromptWake);
        _mallPromptWake = StartRoutine(WakeMallPrompts(delay));
    });
    // Number and date texts are formatted invariantly throughout (engine::Format), so there is no
    // culture to set here.
    Application::SetTargetFrameRate(60);
    Application::SetRunInBackground(false);
    Screen::SetMultiTouchEnabled(false);
    PublishSummary();
    InternalStartUp();
    // Only a root object can be kept across scene loads by itself; under a parent, the manager
    // shares the parent's fate.
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
}

// A few values for the headless run's summary.
void GameManager::PublishSummary() {
    // The callbacks stay registered with the world and may be asked after this manager is gone.
    // Holding a Ref instead of the bare pointer lets them notice that and answer with empty text.
    Ref<GameManager> self(this);
    // Read now and captured by value: SaveState writes LastSeenKey, after which a first session
    // would look like a returning one.
    const bool returning = PlayerPrefs::HasKey(LastSeenKey);
    World& w = world();
    w.SetSummaryValue("game.returningPlayer", [returning] { return Format::ToText(returning); });
    w.SetSummaryValue("game.activeScene", [&w] {
        Scene* s = w.scenes().GetActiveScene();
        return s ? s->name() : std::string();
    });
    w.SetSummaryValue("game.cash", [self] { return self ? Format::ToText(self->Cash()) : std::string(); });
    w.SetSummaryValue("game.initialized", [self] { return self ? Format::ToText(self->initialized()) : std::string(); });
    // Reports on the first floor of the list only, and stays empty until its scene is loaded.
    w.SetSummaryValue("game.floorLoaded", [self] {
        if (!self || !self->floors() || self->floors()->Count() == 0) return std::string();
        const FloorEntry& e = self->floors()->floors.front();
        return e.IsLoaded() ? e.sceneName : std::string();
    });
    w.SetSummaryValue("game.timeScale", [] { return Format::ToText(Time::timeScale()); });
    // Game seconds since start-up: stands still while the game is frozen.
    w.SetSummaryValue("game.time", [] { return Format::ToText(std::floor(Time::timeAsDouble() * 10) / 10); });
    // What holds the game still now, oldest first; empty while it moves.
    w.SetSummaryValue("game.freezes", [] {
        std::string out;
        // The comma goes in front of each reason but the first, so two holds read as "pause,ad".
        for (const std::string& reason : TimeFreeze::Reasons()) out += (out.empty() ? "" : ",") + reason;
        return out;
    });
    w.SetSummaryValue("graphics.quality", [] { return QualitySettings::currentName(); });
    PublishBoostSummary();
    // "none" keeps a missing save apart from a stored balance of 0.
    w.SetSummaryValue("game.savedMoney", [] {
        return PlayerPrefs::HasKey("money") ? Format::ToText(CurrentGame::money()) : std::string("none");
    });
}

void GameManager::OnDestroy() {
    // Gone mid-freeze (a restart): the game it held must move and sound again.
    _freeze.EndAll();
    // A duplicate is destroyed through here too and must not clear the reference to the manager
    // that is still running.
    if (_instance.get() == this) _instance.reset();
}

// Applies the remote overrides, raises the cover and starts loading the first floor. The rest of
// the start-up waits for that load: its callback reaches InitializeGame through
// OnFirstFloorLoaded. With an empty floor list InitializeGame runs directly, so the wallet and the
// saves still work without a mall.
void GameManager::InternalStartUp() {
    // The key's presence alone decides; its value is not read.
    if (PlayerPrefs::HasKey("use-low-graphics")) LowerGraphics();
    _playerLayer = LayerMask::NameToLayer("Player");

    const std::string firName = remote().GetString("FIRName", "");
    const std::string firVariant = remote().GetString("FIRVariant", "");
    const std::string floorOverride = remote().GetString("FloorConfigOverride", "");
    const std::string priceOverride = remote().GetString("PriceConfigOverride", "");

    // The user properties are set at every start, but the two events go out once per experiment
    // name, guarded by the stored key. Name "speed" with variant "b" logs "AB_speed_b"; a later
    // change to variant "c" updates the property and logs no new event.
    if (!firName.empty()) {
        const std::string testLabel = firName + "_" + firVariant;
        SetAnalyticsUserProperty("exp_name", firName);
        SetAnalyticsUserProperty("exp_variant", firVariant);
        const std::string key = "fir-exp-" + firName;
        if (!PlayerPrefs::HasKey(key)) {
            PlayerPrefs::SetInt(key, 1);
            auto* analytics = PelkCore::AnalyticsManager();
            analytics->LogEvent(pelk::PelkAnalyticsEvent("AB_" + testLabel));
            analytics->LogEvent(pelk::PelkAnalyticsEvent(
                "included_in_test", pelk::EventParameters{{"testName", firName}, {"variantName", firVariant}}));
        }
    }

    // Must come before the first floor is loaded below, since an override replaces the list that
    // floor is taken from.
    if (!floorOverride.empty()) ApplyFloorConfigOverride(floorOverride);
    if (!priceOverride.empty()) ApplyPriceConfigOverride(priceOverride);

    // The cover is prepared before loading begins, and both ways out of the start-up, with a floor
    // or without, take it away again.
    PrepareFloorsCover();
    InitializePropPool();

    // Limited to the first session, so that music the player switches on later is not turned off
    // again at the next start.
    if (PelkCore::SessionCount() <= 1 && MusicOffByDefault()) PelkSounds::setMusicState(false);

    // On only once the consent module has finished with an authorized answer.
    const bool consent = pelk::TrackingConsentGranted(PelkCore::ConsentManager());
    Log::Info("[ANZU] Setting Anzu consent to " + Format::ToText(consent));
    SetBillboardConsent(consent);

    SubscribeStoreGrants();

    if (!_floorConfig || _floorConfig->Count() == 0) {
        Log::Error("[FLOORS] The floor list is empty: no floor to start on");
        InitializeGame();
        DisappearFloorsCover();
        return;
    }
    // The load may finish after this manager has been destroyed; the callback then finds the
    // reference empty and does nothing.
    Ref<GameManager> self(this);
    _floorConfig->Item(0).LoadFloor([self] {
        if (self) self->OnFirstFloorLoaded();
    });
}

// Replaces the whole floor list or nothing: a text that cannot be read or holds no floors is
// logged, and the list already in place stays in use.
void GameManager::ApplyFloorConfigOverride(const std::string& json) {
    std::string error;
    std::shared_ptr<FloorConfig> config = FloorConfig::FromJson(json, error);
    // A list without floors would leave the game nowhere to start: refused like a broken text.
    if (config && config->Count() == 0) {
        config.reset();
        error = "the override holds no floors";
    }
    if (!config) {
        Log::Warning(Format::Compose("[PELK][FLOORS] Broken floor config: \"{0}\". Exception: {1}", LogExcerpt(json),
                                     LogExcerpt(error)));
        return;
    }
    _floorConfig = config;
    Log::Info("[PELK][FLOORS] Floor config overridden!");
}

// The active index is set before InitializeGame, whose work may ask for CurrentMall. The player is
// moved to the spawn point before InitializeGame activates the player object, so it does not
// appear in the old place first.
void GameManager::OnFirstFloorLoaded() {
    Log::Info("[SEQ] First floor loaded");
    RunCoffeeShopMigration();
    _activeFloorIndex = 0;
    ApplyDefaultSpawnPoint();
    InitializeGame();
    DisappearFloorsCover();
}

void GameManager::ApplyDefaultSpawnPoint() {
    Mall* mall = InitialMall();
    if (!mall) return;
    // The index counts from 0 and defaults to 1, the second point. A mall with a single spawn
    // point therefore rejects the default, and the player is not moved.
    const int count = mall->SpawnPointCount();
    const int index = remote().GetInt("DefaultSpawnIndex", 1);
    // A number with no spawn point behind it places nobody: the player stays where the scene put it.
    if (index < 0 || index >= count) {
        Log::Warning(Format::Compose(
            "[SEQ] DefaultSpawnIndex {0} is outside the {1} spawn points; leaving the player where the scene put it",
            index, count));
        return;
    }
    Transform* point = mall->GetSpawnPoint(index);
    if (point && _player) _player->transform().SetPositionAndRotation(point->position(), point->rotation());
}

// Restores the player, the wallet and the earnings totals first, and only then starts the periodic
// save, so that a save cannot put unloaded values over the stored ones. New restoring steps for
// saved fields belong above the start of that routine.
void GameManager::InitializeGame() {
    // Interstitials stay off while the cover is up; its removal brings them back.
    SetAllowInterstitials(false);
    WorkerHired = false;
    if (_player) _player->SetActive(true);
    _defaultCameraDistance = CameraDistance();

    const std::string instantUnlock = remote().GetString("InstantUnlockSites", "");
    ApplyPickupSpeedOverride(remote().GetFloat("PickupSpeedOverride", -1.f));
    if (!instantUnlock.empty()) {
        size_t start = 0;
        // Adds the remote sites to those set in the scene, splitting at semicolons. For "a;b" the
        // first find gives 1, "a" is added and start becomes 2; the next find gives npos, so the
        // rest, "b", is added and the loop ends.
        while (true) {
            const size_t sep = instantUnlock.find(';', start);
            _instantUnlockSites.push_back(instantUnlock.substr(start, sep == std::string::npos ? sep : sep - start));
            if (sep == std::string::npos) break;
            start = sep + 1;
        }
    }

    // The tutorial is prepared before the player's state is loaded, but started further down, once
    // the cash has been read. With _skipTutorial set it is still initialized, but never started
    // from here.
    if (ShowTutorial()) {
        SelectTutorial();
        if (auto* tutorial = TutorialLink()) tutorial->Initialize(_skipTutorial);
    }
    if (auto* player = PlayerLink()) player->LoadState();
    _cash = CurrentGame::LoadMoney();
    if (_cash < 0) {
        // Spending never takes the wallet below zero: a negative save is damaged, not a debt.
        Log::Warning(Format::Compose("[WALLET] Stored cash {0} is below zero; starting from 0", _cash));
        _cash = 0;
    }
    // Follows the wallet's own check above, so both stored balances are put right before the
    // tutorial or the HUD goes on.
    CurrentGame::ResetNegativeTickets();
    if (ShowTutorial() && !_skipTutorial)
        if (auto* tutorial = TutorialLink()) tutorial->StartTutorial(0.5f);

    // Until this has run, pausing or quitting does not save.
    Invoke(0.1f, [this] { SetInitialized(); });
    // Scheduled ahead of the first save for the same reason as on resume: each save stamps
    // LastSeenKey with the present.
    ScheduleOfflineCheck();

    _totalEarnings = PlayerPrefs::GetInt(TotalEarningsKey, 0);
    _totalEarningsVip = PlayerPrefs::GetInt(TotalVIPEarningsKey, 0);

    // The key counts finished hints. At 0 or 1 the hint is shown, and DragHintRoutine adds one
    // when it ends, so after two completed hints it no longer appears at start-up.
    if (PlayerPrefs::GetInt(DragTutorialKey, 0) <= 1) ToggleDragTutorial(true);

    _saveRoutine = StartRoutine(PeriodicSave(10.f));

    if (auto* pacing = GameManagerLinks::AdPacing()) pacing->Initialize();
    TogglePeriodicInterstitialTrigger(true, true);

    pelk::IAdManager* ads = PelkCore::AdManager();
    // Listening starts before the request, so a banner that is ready at once is not missed.
    Listen(ads->BannerLoaded(), [this] { OnBannerLoaded(); });
    ads->LoadBanner("");
    Listen(ads->RewardedVideoRewarded(), [this](const std::string& placement) { OnRewardedAdRewarded(placement); });

    RestoreDoubleIncome();
    // The stored bags must be loaded before they can be placed.
    _storeBags.Load();
    PlaceStoredBags();
    ResetFreeEventTimer();
    PrewarmMoneyProps();

    if (auto* hud = linkOn<IManagedNotificationsHUD>(_notificationsHUD)) {
        hud->ToggleShopButton(true, 0.4f);
        // Players who already have no-ads are not offered the button.
        if (!ads->NoAdsEnabled()) hud->ToggleNoAdsButton(true, 0.4f, false);
    }

    LocalNotifications::Instance().Initialize({NotificationChannel{"Default", "Default Game Channel", "Generic Notifications"}});
    StartNotificationCheck();

    if (_hudController) _hudController->SetActive(true);

    Listen(ads->InterstitialOpened(), [this] { OnInterstitialOpened(); });
    Listen(ads->InterstitialClosed(), [this](bool result) { OnInterstitialClosed(result); });
    Listen(ads->RewardedVideoOpened(), [this] { OnRewardedOpened(); });
    Listen(ads->RewardedVideoClosed(), [this](bool result) { OnRewardedClosed(result); });

    if (remote().GetBool("UseAlternativeTutorialArrowMaterial", false))
        SetTutorialArrowMaterials(_alternateTutorialArrowMaterial);
    if (remote().GetBool("UseHeartbeatAnimOnTutorialArrow", false)) ToggleHeartbeatOnTutorialArrows(true);

    ToggleIdleInterstitialTimer(true);
    // The cash was read further up and the HUD object is active by now, so the first text shown is
    // the restored balance.
    if (auto* hud = linkOn<IManagedHUD>(_hudController)) hud->UpdateCashText();
    StartInactiveFloorEarnings();
    // Gives the quest counters their starting values from the restored state.
    SetQuestCounter("shopCount", ShopsPurchased());
    SetQuestCounter("cash", _cash);
    ScheduleTimedNotifications();
}

// The first choice is stored under TutorialOverrideKey and kept, so a later change of the remote
// value does not move a player to another tutorial. Players with the "fnshd_tuts" key get 0
// without the remote value being asked.
int GameManager::SelectTutorialIndex(int variantCount) {
    int index = 0;
    if (PlayerPrefs::HasKey(TutorialOverrideKey)) {
        index = PlayerPrefs::GetInt(TutorialOverrideKey, 0);
    } else {
        index = PlayerPrefs::HasKey("fnshd_tuts") ? 0 : remote().GetInt("ActiveTutorialIndex", 0);
        // Checked before it is stored, so that a bad remote number is not kept for later sessions.
        if (index < 0 || index >= variantCount) {
            Log::Warning(Format::Compose("[TUTORIAL] ActiveTutorialIndex {0} is outside the {1} tutorials; using 0",
                                         index, variantCount));
            index = 0;
        }
        PlayerPrefs::SetInt(TutorialOverrideKey, index);
    }
    // Needed for stored values too, as the number of tutorials can shrink. A stored 3 with two
    // tutorials gives 0 for this run; the stored 3 is left in place and becomes valid again if the
    // list grows to four.
    if (index < 0 || index >= variantCount) {
        Log::Warning(Format::Compose("[TUTORIAL] Stored tutorial index {0} is outside the {1} tutorials; using 0", index,
                                     variantCount));
        index = 0;
    }
    return index;
}

void GameManager::SelectTutorial() {
    // With no tutorials at all the index is still 0, hence the second range check: the controller
    // becomes an empty reference and TutorialLink returns null.
    _activeTutorialIndex = SelectTutorialIndex(static_cast<int>(_tutorialControllers.size()));
    _tutorialController = _activeTutorialIndex < static_cast<int>(_tutorialControllers.size())
                              ? _tutorialControllers[static_cast<size_t>(_activeTutorialIndex)]
                              : Ref<GameObject>();
}

void GameManager::SetInitialized() {
    _initialized = true;
    if (auto* player = PlayerLink()) player->UpdateStats();
}

// Restored from the stored end itself: a remainder in seconds as a float would lose time and, near
// the calendar's end, lead past it.
void GameManager::RestoreDoubleIncome() {
    if (!PlayerPrefs::HasKey(DoubleIncomeExpirationKey)) return;
    DateTime end;
    // Text that cannot be parsed leaves the end time as it was, and the remaining time is then
    // worked out from that.
    if (DateTime::TryParseBinaryText(PlayerPrefs::GetString(DoubleIncomeExpirationKey), end)) _doubleIncomeEndTime = end;
    const double remaining = DoubleIncomeRemainingTime().TotalSeconds();
    if (remaining > 0) {
        Log::Info(Format::Compose("Double Income Bonus for: {0} seconds", remaining));
        RunDoubleIncomeUntil(_doubleIncomeEndTime);
    } else {
        // An expired bonus loses its key, so the next start returns at the first check.
        PlayerPrefs::DeleteKey(DoubleIncomeExpirationKey);
    }
}

// ---- saving ---------------------------------------------------------------------------------

Routine GameManager::PeriodicSave(float interval) {
    while (true) {
        // Waits first, so the first save comes one full interval after the start. Real time keeps
        // the saves going while the game is frozen and game time stands still.
        co_await WaitForSecondsRealtime(interval);
        SaveState();
    }
}

// Writes all values into PlayerPrefs and commits them with one Save at the end. The periodic,
// pause and quit paths all end up here, so anything that must survive a quit has to be written
// before that commit.
void GameManager::SaveState() {
    if (SkipSave) return;
    PlayerPrefs::SetInt(TotalEarningsKey, _totalEarnings);
    PlayerPrefs::SetInt(TotalVIPEarningsKey, _totalEarningsVip);
    // Without an active floor the stored mall state is left untouched, while the player, totals
    // and cash are still saved.
    if (Mall* mall = CurrentMall()) {
        mall->SaveConstructionSites();
        mall->SaveIdleShopStates();
        mall->SaveShopStates();
    }
    if (auto* player = PlayerLink()) player->SaveState();
    if (ShowTutorial())
        if (auto* tutorial = TutorialLink()) tutorial->SaveSteps();
    // This stamp marks the start of the next absence, which is why the offline check has to be
    // scheduled before a save.
    PlayerPrefs::SetString(LastSeenKey, DateTime::Now().ToBinaryText());
    const int perMinute = UseAlternativePassiveEarningCalculation()
                              ? GetTotalPassiveEarnings(true)
                              : CalculatePastEarnings(60.f, EarningType::Customer | EarningType::IdleShop, -1);
    PlayerPrefs::SetInt(LastMinutelyEarnings, perMinute);
    // Cash on its way (a store grant lands a second after the purchase) is saved as landed: a quit in
    // between must not lose it.
    CurrentGame::setMoney(ClampToInt(static_cast<int64_t>(_cash) + _pendingCash));
    // One transaction per save. The store logs each failure and keeps the changes for the next try.
    if (!PlayerPrefs::Save() && !_toldSaveFailed) {
        // Limits the notice to one per manager; otherwise the periodic save would show it again
        // every ten seconds for as long as saving fails.
        _toldSaveFailed = true;
        if (IManagedMessages* messages = GameManagerLinks::Messages())
            messages->Show(gamemanager::SaveFailureMessage(PlayerPrefs::LastSaveFailure()), kSaveFailureToastSeconds);
    }
}

// ---- pause, focus, quit ---------------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    if (_duplicate) return;
    // On resume the absence runs from the pause's save, taken before this save stamps the present.
    if (!paused) ScheduleOfflineCheck();
    // Before initialization the fields may not hold the stored values yet, and saving them would
    // overwrite the player's progress.
    if (_initialized) SaveState();
    if (!paused) {
        CheckLastNotification();
        if (auto* pacing = GameManagerLinks::AdPacing()) pacing->ResetInterstitialTimer();
    }
    FreezeAndMuteGame(paused, false, FreezeReason::Pause);
}

void GameManager::OnApplicationFocus(bool focused) {
    if (_duplicate) return;
    // Focus has a key of its own apart from pause. When the system reports both, the game moves
    // again only after both have been taken back, in whichever order they end.
    FreezeAndMuteGame(!focused, false, FreezeReason::Focus);
}

void GameManager::OnApplicationQuit() {
    if (_duplicate) return;
    if (_initialized) SaveState();
}

void GameManager::FreezeAndMuteGame(bool on, bool ignoreSounds, FreezeReason reason) {
    // The order must match FreezeReason, whose value is the index: Ad is 2 and gives "ad". A new
    // reason needs its name at the same position here.
    static constexpr const char* kNames[] = {"pause", "focus", "ad"};
    const char* name = kNames[static_cast<int>(reason)];
    // The first argument is compared by address, not by text. Taking it from the static array
    // gives the same address at each call, so the release finds the entry that the freeze made.
    _freeze.Set(name, name, on, ignoreSounds);
}

void GameManager::FreezeAndMuteGame(bool on, bool ignoreSounds, const Component& window) {
    // The window's address is the key and its object name only the listed reason. A window has to
    // release its hold with the same component before it goes, or the game stays frozen until
    // EndAll.
    _freeze.Set(&window, window.gameObject().name(), on, ignoreSounds);
}

// ---- tutorial arrow and drag hint -------------------------------------------------------------

void GameManager::AssignTutorialTarget(Vec3 worldPosition) {
    // The arrow, the breadcrumbs and the player are each given the target, so they point to the
    // same place. Visibility is separate and belongs to ToggleTutorialArrows.
    if (_tutorialArrow) _tutorialArrow->setPosition(worldPosition);
    if (auto* crumbs = linkOn<IManagedBreadCrumbs>(_tutorialBreadCrumbs)) crumbs->SetTarget(worldPosition);
    if (auto* player = PlayerLink()) player->SetTutorialTarget(worldPosition);
}

void GameManager::ToggleTutorialArrows(bool on) {
    // Hides or shows the arrow object itself; its position is kept, so it comes back at the last
    // target given.
    if (_tutorialArrow) _tutorialArrow->gameObject().SetActive(on);
    if (auto* crumbs = linkOn<IManagedBreadCrumbs>(_tutorialBreadCrumbs)) crumbs->Toggle(on);
}

void GameManager::SetTutorialArrowMaterials(const std::string& material) {
    // The world arrow and the player's own arrow are changed together to keep the same look.
    ApplyMaterial(_tutorialArrowRenderer.get(), material);
    if (auto* player = PlayerLink()) player->SetTutorialArrowMaterial(material);
}

void GameManager::ToggleHeartbeatOnTutorialArrows(bool on) {
    // The bobbing sits on a child of the arrow (the arrow itself is moved to each target).
    if (_tutorialArrow)
        if (auto* motion = _tutorialArrow->gameObject().GetComponentInChildren<IManagedFloatingMotion>(true);
            motion && motion->HasCurve())
            motion->SetFollowCurve(on);
    if (auto* player = PlayerLink()) player->ToggleHeartbeatOnTutorialArrows(on);
}

void GameManager::ToggleDragTutorial(bool on) {
    if (!_dragTutorial) return;
    RectTransform* rect = _dragTutorial->GetComponent<RectTransform>();
    // The resting place is recorded once, at the first call. A later call may come in the middle
    // of a slide, and the position read then would be taken for the place to return to.
    if (rect && !_dragHintPlaceKnown) {
        _dragHintPlace = rect->anchoredPosition();
        _dragHintPlaceKnown = true;
    }
    // The hidden position, 2000 units lower: a hint resting at (0, -300) slides in from (0, -2300)
    // and out to it again.
    const Vec2 below = _dragHintPlace - Vec2(0, 2000);
    Ref<GameManager> self(this);
    if (on) {
        _dragTutorial->SetActive(true);
        // Without a RectTransform there is nothing to slide, so the hint simply appears and its
        // countdown starts at once.
        if (!rect) {
            StopRoutine(_dragHintRoutine);
            _dragHintRoutine = StartRoutine(DragHintRoutine());
            return;
        }
        // Ends a slide still under way. An older hiding slide would pull the position the other
        // way, and its completion would switch off the hint just shown.
        Tweens::Kill(rect);
        rect->setAnchoredPosition(below);
        Tweens::To(rect, [rect] { return rect->anchoredPosition(); }, [rect](Vec2 v) { rect->setAnchoredPosition(v); },
                   _dragHintPlace, 0.4f)
            .SetEase(Ease::OutBack)
            .OnComplete([self] {
                if (!self) return;
                // The countdown starts when the hint has arrived. An earlier one is stopped first,
                // since two running together would each count a finished hint.
                self->StopRoutine(self->_dragHintRoutine);
                self->_dragHintRoutine = self->StartRoutine(self->DragHintRoutine());
            });
    } else {
        StopRoutine(_dragHintRoutine);
        if (!rect) {
            _dragTutorial->SetActive(false);
            return;
        }
        Tweens::Kill(rect);
        Tweens::To(rect, [rect] { return rect->anchoredPosition(); }, [rect](Vec2 v) { rect->setAnchoredPosition(v); },
                   below, 0.4f)
            .SetEase(Ease::InQuad)
            .OnComplete([self] {
                // The object is switched off only after it has slid out of view. Both references
                // are checked because either may be gone by then.
                if (self && self->_dragTutorial) self->_dragTutorial->SetActive(false);
            });
    }
}

// Counts only the time the player is really moving, so the hint stays up for someone who stands
// still. Once _dragTutorialTimer seconds of movement are reached, it stores the finished hint and
// hides it.
Routine GameManager::DragHintRoutine() {
    float moving = 0.f;
    while (moving < _dragTutorialTimer) {
        co_await NextFrame();
        // The comparison uses the squared speed, so the limit is a speed of 2: at 2.1 the square
        // is 4.41 and the frame counts, at exactly 2 it does not.
        if (auto* player = PlayerLink(); player && player->Velocity().sqrMagnitude() > 4.f) moving += Time::deltaTime();
    }
    // Stops at the largest int instead of wrapping round to a negative number, which the start-up
    // check for 1 or less would take as a new player.
    PlayerPrefs::SetInt(DragTutorialKey, SaturatingIncrement(PlayerPrefs::GetInt(DragTutorialKey, 0)));
    // Cleared before the call below, which stops the routine held in this handle; that would be
    // the very one still running here.
    _dragHintRoutine.reset();
    ToggleDragTutorial(false);
}

// ---- screens and graphics -------------------------------------------------------------------

void GameManager::OpenPlayerUpgradeUI() {
    if (auto* popup = linkOn<IUpgradePopup>(_playerUpgradePopup)) popup->showClass(*this);
    PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("PlayerUpgradeUIOpen"));
}

// The store opens animated, as from its trigger in the mall.
void GameManager::OnShopClick() {
    if (IManagedStore* store = GameManagerLinks::Store()) store->OpenStore(true);
}

void GameManager::OnSettingsClick() {
    if (auto* settings = GameManagerLinks::SettingsWindow()) settings->Show();
}

void GameManager::ToggleShadows() {
    // Switches the whole quality level, not just shadows. Any level other than the default one
    // leads back to the default. The choice is not stored, so a player with the "use-low-graphics"
    // key starts in low quality again next time.
    selectQuality(QualitySettings::currentName() == defaultRenderPipeline ? lowQualityRenderPipeline : defaultRenderPipeline);
}

void GameManager::LowerGraphics() {
    // The key makes InternalStartUp call this again at each later start, which keeps the choice.
    PlayerPrefs::SetInt("use-low-graphics", 1);
    selectQuality(lowQualityRenderPipeline);
}

// ---- the player's upgrades --------------------------------------------------------------------

// The player's upgrade of the type, one level up to its MaxLevel; consumable ones are not the player's.
void GameManager::Upgrade(UpgradeType type) {
    UpgradeConfig* upgrade = GetUpgrade(type);
    IManagedPlayer* player = PlayerLink();
    if (!upgrade || upgrade->Data().Consumable || !player) return;
    // With a MaxLevel of 5, a player at 4 goes to 5 and a player at 5 is left alone. No price is
    // taken here. The stats are updated last, so that they are worked out from the new level.
    const int level = player->GetLevelForUpgrade(upgrade);
    if (level >= upgrade->Data().MaxLevel) return;
    player->SetLevelForUpgrade(upgrade, level + 1);
    player->UpdateStats();
}

UpgradeConfig* GameManager::GetUpgrade(UpgradeType type) const {
    return _playerConfig ? _playerConfig->GetUpgradeConfigByType(type) : nullptr;
}

int GameManager::GetUpgradeLevel(UpgradeType type) const {
    IManagedPlayer* player = PlayerLink();
    // Without a player component, each type reads as level 0.
    return player ? player->GetLevelForUpgrade(GetUpgrade(type)) : 0;
}

std::vector<UpgradeConfig*> GameManager::GetUpgrades() const {
    // The list is new, but the pointers in it are borrowed from the player config, so they must
    // not be deleted or kept longer than the config lives. Without a config the list is empty.
    std::vector<UpgradeConfig*> out;
    if (_playerConfig)
        for (const auto& u : _playerConfig->Upgrades()) out.push_back(u.get());
    return out;
}

// ---- calls into parts that are not built yet ----------------------------------------------------

// The app-analytics backend is called directly for these two.
void GameManager::SetAnalyticsUserProperty(const std::string& name, const std::string& value) {
    world().system<AnalyticsBackend>().SetUserProperty(name, value);
}

void GameManager::SetBillboardConsent(bool consent) { world().system<BillboardAdSdk>().SetConsent(consent); }


void GameManager::PrepareFloorsCover() {
    if (auto* window = GameManagerLinks::FloorsWindow()) window->PrepareAppearFade();
}

void GameManager::DisappearFloorsCover() {
    // The window takes over the rest once it is told to disappear, hence the early return; doing
    // the steps below as well would switch the interstitials on twice.
    if (auto* window = GameManagerLinks::FloorsWindow()) {
        window->Disappear();
        return;
    }
    // Without the floors window, its cover's end still brings interstitials back as the window would.
    TogglePeriodicInterstitialTrigger(true, false);
    // Interstitials come back after a delay, 10 by default, and not at the moment the cover goes.
    ToggleInterstitials(remote().GetFloat("InterstitialToggleDelay", 10.f), true);
}


void GameManager::SetQuestCounter(const std::string& key, int value) {
    // Without quest counters the value is dropped and not queued, so a counter that appears later
    // has to be given its value again.
    if (auto* quests = GameManagerLinks::QuestCounters()) quests->SetData(key, value);
}

void GameManager::SetAllowInterstitials(bool allow) {
    if (auto* pacing = GameManagerLinks::AdPacing()) pacing->SetAllowInterstitials(allow);
}
