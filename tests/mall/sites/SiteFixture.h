/*
 * Runs a real GameManager and real construction sites over recording doubles, so that a test
 * decides when money, ads and time move. The constructor prepares a floor scene and prices,
 * StartGame builds the services, the manager and the player, and MakeSite adds a site that the
 * test itself initializes. StandOn and Leave feed the player's collider to the site's trigger
 * handlers, and Run advances the frames. Requests made by a site end up in the doubles' lists, and
 * kept callbacks are fired by the test. StartGame has to come before anything that uses the
 * manager, the player or the doubles.
 */
#pragma once
// A game manager with the services' doubles (remote values, analytics, a controllable ads facade), a
// mall with one construction site built in code, a player that can stand on it or walk, and a pacing
// double that records interstitial requests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/movement/CharacterMovementSystem.h"
#include "core/CoreTestSupport.h"
#include "core/floors/FloorConfig.h"
#include "core/floors/Mall.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/ItemFlow.h"
#include "mall/sites/ContructionSite.h"
#include "mall/sites/IRewardedOpeningArea.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullMixer.h"
#include "platform/graphics/Shape.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/SceneManager.h"
#include "progression/quests/QuestsController.h"
#include "services/contracts/IAdManager.h"
#include "services/core/PelkCore.h"

namespace sites_test {

// The frame step the sites' tests run the world at.
constexpr float kDt = 0.05f;

// Ads whose availability and results the test decides; requests wait until answered.
struct TestAds : engine::Component, pelk::IAdManager {
    bool rewardedAvailable = true, interstitialAvailable = true, noAds = false;
    // Placement and callback in order of request. Entries stay after being answered, so a test can
    // fire the same callback twice or answer out of order.
    std::vector<std::pair<std::string, pelk::RewardedVideoResult>> rewarded;
    std::vector<std::string> interstitials;
    pelk::ManagerInitializationEvent initialized;
    engine::Event<bool> availability, rewardedClosed, interstitialClosed;
    engine::Event<> opened, ready, interstitialOpened, banner;
    engine::Event<const std::string&> rewardedRewarded;
    engine::Event<const pelk::ImpressionData&> impression;

    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return true; }
    bool IsRewardedAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& p, pelk::RewardedVideoResult cb) override { rewarded.emplace_back(p, cb); }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    // Keeps the placement only and drops the callback, so an interstitial shown through this
    // facade is never answered.
    void ShowInterstitial(const std::string& p, pelk::InterstitialVideoResult) override { interstitials.push_back(p); }
    void LoadBanner(const std::string&) override {}
    void ToggleBanner(bool) override {}
    void ToggleNoAds(bool on) override { noAds = on; }
    bool NoAdsEnabled() override { return noAds; }
    engine::Event<bool>& RewardedVideoAvailabilityChanged() override { return availability; }
    engine::Event<>& RewardedVideoOpened() override { return opened; }
    engine::Event<bool>& RewardedVideoClosed() override { return rewardedClosed; }
    engine::Event<const std::string&>& RewardedVideoRewarded() override { return rewardedRewarded; }
    engine::Event<>& InterstitialReady() override { return ready; }
    engine::Event<>& InterstitialOpened() override { return interstitialOpened; }
    engine::Event<bool>& InterstitialClosed() override { return interstitialClosed; }
    engine::Event<>& BannerLoaded() override { return banner; }
    engine::Event<const pelk::ImpressionData&>& ImpressionSuccess() override { return impression; }
};

// The pacing layer as the item flow sees it: requests are only noted.
struct TestPacing : engine::Component, IInterstitialPacing {
    std::vector<std::string> asked;
    // The callback is not kept, so the requester never hears back. Tests that need an answer use
    // the ad pacing double.
    void showInterstitial(bool, bool forced, const std::string& placement, std::function<void(bool)>) override {
        // The suffix makes the forced flag visible in a plain string comparison: const_int asked
        // with forced set is noted as "const_int forced".
        asked.push_back(placement + (forced ? " forced" : ""));
    }
};

// The pacing layer as the ad requests see it: interstitials are noted and wait for the test's answer,
// rewarded requests are noted and passed on to the facade as the real layer does.
struct TestAdPacing : engine::Component, IManagedAdPacing {
    std::vector<std::string> asked;
    std::vector<std::string> rewardedAsked;
    int purchaseResets = 0;
    // Holds the latest request's callback only; a second request replaces the first, which then
    // can't be answered. Empty until something is asked.
    std::function<void(bool)> interstitialAnswer;
    bool showInterstitial(bool, bool forced, const std::string& placement, std::function<void(bool)> answer) override {
        asked.push_back(placement + (forced ? " forced" : ""));
        interstitialAnswer = std::move(answer);
        // Reports the request as accepted at once, while its result comes later through
        // interstitialAnswer.
        return true;
    }
    void showRewarded(const std::string& placement, std::function<void(bool)> answer) override {
        rewardedAsked.push_back(placement);
        // The placement is noted even when there is no facade; in that case the answer is dropped
        // without being called.
        if (pelk::IAdManager* facade = pelk::PelkCore::AdManager()) facade->ShowRewardedVideo(placement, std::move(answer));
    }
    void SetAllowInterstitials(bool) override {}
    void Initialize() override {}
    void ResetInterstitialTimer() override {}
    void ResetInterstitialTimerAfterAdPurchase() override { ++purchaseResets; }
};

// Has no trigger logic of its own: a test opens the area by invoking openedEvent. The area starts
// disabled, so finding it enabled shows that the site switched it on.
struct TestArea : engine::Component, IRewardedOpeningArea {
    engine::Event<float> progress;
    engine::Event<> exited, openedEvent;
    bool areaEnabled = false;
    engine::Event<float>& ProgressChanged() override { return progress; }
    engine::Event<>& PlayerExited() override { return exited; }
    engine::Event<>& Opened() override { return openedEvent; }
    void SetAreaEnabled(bool on) override { areaEnabled = on; }
};

struct TestPlayer : engine::Component, IPlayerCarrier {
    float StackingSpeedMultiplier() const override { return 1.f; }
};

// A movement whose walking flag the test sets.
struct TestMovement : CharacterMovementSystem {
    void SetMoving(bool on) { _moving = on; }
};

class SiteTest : public core_test::ServicesFixture {
protected:
    // The mixer and the quests are global state, so they are set here and put back in the
    // destructor; otherwise one test's state would reach the next.
    SiteTest() {
        engine::Audio::SetMixer(std::make_shared<engine::NullMixer>());
        QuestsController::Unload();
        // The name FloorA has to agree in three places: this scene, the build list and the floor
        // entry made in StartGame. The mall in it is separate from the one MakeSite builds.
        resources.WriteScene("FloorA", R"({"objects": [{"name": "Mall", "components": [{"type": "Mall", "_id": "m"}]}]})");
        world.scenes().SetBuildList({"Boot", "Game", "FloorA"});
        // Created before StartGame so a test can change prices first; the manager is then given
        // this same shared object.
        prices = std::make_shared<PriceConfig>();
    }
    ~SiteTest() override {
        QuestsController::Unload();
        engine::Audio::SetMixer(nullptr);
    }

    // Meant to be called once, at the start of a test. Remote values are fixed here, before the
    // services wake, so switches have to be passed in and not set afterwards.
    void StartGame(std::map<std::string, std::string> remoteValues = {}) {
        engine::GameObject* root = world.CreateObject("PelkCore");
        // Kept inactive while its components are added, so that PelkCore wakes with its sibling
        // services and the remote values already in place.
        root->SetActive(false);
        remote = root->AddComponent<core_test::TestRemoteConfig>();
        remote->values = std::move(remoteValues);
        analytics = root->AddComponent<core_test::TestAnalytics>();
        consent = root->AddComponent<core_test::TestConsent>();
        ads = root->AddComponent<TestAds>();
        core = root->AddComponent<pelk::PelkCore>();
        root->SetActive(true);

        engine::GameObject* g = world.CreateObject("GameManager");
        // The same order for the manager: floors, config, prices and player are all assigned
        // before it is activated.
        g->SetActive(false);
        gm = g->AddComponent<GameManager>();
        auto floors = std::make_shared<FloorConfig>();
        GameManager::FloorEntry e;
        e.floorId = e.name = e.sceneName = "FloorA";
        floors->floors.push_back(e);
        gm->_floorConfig = floors;
        config = std::make_shared<GlobalConfig>();
        config->_earningTrackDuration = 300;
        // A neutral factor, so the consume speed set on a site applies as it stands.
        config->ConstructionSiteConsumeMultiplier = 1.f;
        gm->_globalConfig = config;
        gm->_priceConfigOverrides = prices;
        player = world.CreateObject("Player");
        player->AddComponent<TestPlayer>();
        movement = player->AddComponent<TestMovement>();
        playerCollider = player->AddComponent<engine::BoxCollider>();
        gm->_player.reset(player);
        g->SetActive(true);
        pacing = g->AddComponent<TestPacing>();
        // Both pacing doubles are registered before the first frames run, so that no request goes
        // past them.
        ItemFlow::SetInterstitialPacing(pacing, pacing);
        adPacing = g->AddComponent<TestAdPacing>();
        GameManagerLinks::SetAdPacing(adPacing, adPacing);
        // Gives the manager a few frames to start up before the test acts on it.
        Run(0.2f);
    }

    // A mall (its component switched off, so only the test initializes the site) holding one site.
    ContructionSite* MakeSite(const std::string& id, int price, engine::Transform* parent = nullptr) {
        if (!parent) parent = &MallRoot("m");
        engine::GameObject* g = world.CreateObject(id, parent);
        // Away from the origin, so a building placed at the wrong spot shows up in position
        // checks.
        g->transform().setPosition(engine::Vec3{2, 0, 3});
        auto* trigger = g->AddComponent<engine::BoxCollider>();
        trigger->setIsTrigger(true);
        ContructionSite* site = g->AddComponent<ContructionSite>();
        site->_id = id;
        site->_requiredCash = price;
        site->_consumeSpeed = 10;
        site->_indicatorTrigger.reset(trigger);
        site->_buildingPrefab.reset(BuildingTemplate());
        return site;
    }
    // The id counts only on the first call; later calls return the mall already made, whatever id
    // they pass. A test that destroys the mall has to null mallObject as well.
    engine::Transform& MallRoot(const std::string& mallId) {
        if (!mallObject) {
            mallObject = world.CreateObject("Mall");
            Mall* mall = mallObject->AddComponent<Mall>();
            mall->_id = mallId;
            mall->setEnabled(false);
        }
        return mallObject->transform();
    }
    // One detached object, made on first use and shared by all sites as their prefab. The fixture
    // owns it, so it doesn't go away with a mall that a test destroys.
    engine::GameObject* BuildingTemplate() {
        if (!buildingTemplate) {
            buildingTemplate = engine::GameObject::CreateDetached("Table", nullptr);
            buildingTemplate->AddComponent<engine::Shape>();
        }
        return buildingTemplate.get();
    }
    // Calls the handler directly, so neither the player's position nor a physics step matters. It
    // needs the collider that StartGame creates.
    void StandOn(ContructionSite& site) { site.OnTriggerEnter(*playerCollider); }
    void Leave(ContructionSite& site) { site.OnTriggerExit(*playerCollider); }
    // ChangeCash takes a difference: with 70 in hand, SetCash(100) adds 30. Going through it keeps
    // the manager's own handling of a change in play.
    void SetCash(int cash) { gm->ChangeCash(cash - gm->Cash()); }
    std::string Summary(const std::string& key) {
        auto values = world.SummaryValues();
        // An absent key gives a text of its own, so it can't be mistaken for a recorded empty
        // value or 0.
        return values.contains(key) ? values[key] : std::string("<none>");
    }

    // Plain pointers to objects that live in the world, null until StartGame has run; the fixture
    // must not delete them.
    TestAds* ads = nullptr;
    TestPacing* pacing = nullptr;
    TestAdPacing* adPacing = nullptr;
    GameManager* gm = nullptr;
    std::shared_ptr<GlobalConfig> config;
    std::shared_ptr<PriceConfig> prices;
    engine::GameObject* player = nullptr;
    TestMovement* movement = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
    engine::GameObject* mallObject = nullptr;
    std::unique_ptr<engine::GameObject> buildingTemplate;
};

}  // namespace sites_test
