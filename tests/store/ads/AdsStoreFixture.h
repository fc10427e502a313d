/*
 * Sets up the world the ad tests run in and the doubles they steer. Start builds the service root
 * with its doubles, then the pacing object, and only then initializes MyAdManager; MakePrompt and
 * MakeManager add a reward prompt or a game manager when a test needs one. Requests made through
 * the pacing layer or a prompt end up as placements recorded by TestAds, and the test finishes
 * each ad with EndRewarded or EndInterstitial, which send the result back through events and the
 * kept callback. MyAdManager, RateUs and the notification and review services hold state outside
 * the fixture, so it is reset around each test.
 */
#pragma once
// The ad-pacing layer over a service root with test doubles: remote values, analytics, consent and,
// when asked, an ads service whose shows wait until the test ends them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullMixer.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendors/LocalNotifications.h"
#include "platform/vendors/ReviewService.h"
#include "services/contracts/IAdManager.h"
#include "store/ads/AdPacingLink.h"
#include "store/ads/MyAdManager.h"
#include "store/ads/RateUs.h"
#include "store/ads/RewardVideoButton.h"
#include "store/ads/RewardedPopup.h"

namespace ads_store_test {

// An ads service whose full-screen ads stay on screen until the test ends them. Like the real service
// it passes no per-call callback for interstitials and closes them at once in no-ads mode.
struct TestAds : engine::Component, pelk::IAdManager {
    bool rewardedReady = true;
    bool interstitialReady = true;
    bool noAds = false;
    std::vector<std::string> interstitialPlacements;
    std::vector<std::string> rewardedPlacements;
    pelk::RewardedVideoResult rewardedCallback;

    // Reports in a fixed order: the reward event if it was earned, then the close, then the
    // caller's own callback. An unearned end skips the reward event but still tells the other two
    // false. Ending with earned set needs at least one recorded placement, because the last one is
    // read from the list.
    void EndRewarded(bool earned) {
        if (earned) rewardedRewarded.Invoke(rewardedPlacements.back());
        rewardedClosed.Invoke(earned);
        // The slot is emptied before the call, so a callback that shows another ad can store its
        // own without losing it, and ending twice does not answer the same caller twice.
        if (auto cb = std::exchange(rewardedCallback, nullptr)) cb(earned);
    }
    void EndInterstitial(bool shown) {
        // Ready again before the event goes out, so a listener that asks for the next ad from
        // inside the close finds one available.
        interstitialReady = true;
        interstitialClosed.Invoke(shown);
    }

    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return true; }
    bool IsRewardedAvailable() override { return rewardedReady; }
    // Records and waits: no event is raised and no answer is given here. It does not look at
    // rewardedReady, and a second show before the first has ended replaces the first one's
    // callback.
    void ShowRewardedVideo(const std::string& placement, pelk::RewardedVideoResult callback) override {
        rewardedPlacements.push_back(placement);
        rewardedCallback = std::move(callback);
    }
    bool IsInterstitialAvailable() override { return !noAds && interstitialReady; }
    // The placement is recorded in no-ads mode too, so the list counts requests and not only ads
    // that stayed on screen. The opened event is not raised; a test that needs it invokes it
    // itself.
    void ShowInterstitial(const std::string& placement, pelk::InterstitialVideoResult) override {
        interstitialPlacements.push_back(placement);
        if (noAds) {
            interstitialClosed.Invoke(true);
            return;
        }
        interstitialReady = false;  // the unit is on screen until it closes
    }
    void LoadBanner(const std::string&) override {}
    void ToggleBanner(bool) override {}
    void ToggleNoAds(bool on) override { noAds = on; }
    bool NoAdsEnabled() override { return noAds; }
    engine::Event<bool>& RewardedVideoAvailabilityChanged() override { return availability; }
    engine::Event<>& RewardedVideoOpened() override { return rewardedOpened; }
    engine::Event<bool>& RewardedVideoClosed() override { return rewardedClosed; }
    engine::Event<const std::string&>& RewardedVideoRewarded() override { return rewardedRewarded; }
    engine::Event<>& InterstitialReady() override { return interstitialReadyEvent; }
    engine::Event<>& InterstitialOpened() override { return interstitialOpened; }
    engine::Event<bool>& InterstitialClosed() override { return interstitialClosed; }
    engine::Event<>& BannerLoaded() override { return bannerLoaded; }
    engine::Event<const pelk::ImpressionData&>& ImpressionSuccess() override { return impression; }

    pelk::ManagerInitializationEvent initialized;
    engine::Event<bool> availability;
    engine::Event<> rewardedOpened;
    engine::Event<bool> rewardedClosed;
    engine::Event<const std::string&> rewardedRewarded;
    engine::Event<> interstitialReadyEvent;
    engine::Event<> interstitialOpened;
    engine::Event<bool> interstitialClosed;
    engine::Event<> bannerLoaded;
    engine::Event<const pelk::ImpressionData&> impression;
};

// Records what the prompt asks of the player.
struct FakePlayer : engine::Component, IManagedPlayer {
    // Each entry is the requested state and the key it was requested with, in call order. The key
    // is kept only to be compared by address, so a test can check that the one who stopped the
    // player is the one who freed him.
    std::vector<std::pair<bool, const void*>> movement;
    void LoadState() override {}
    void SaveState() override {}
    void UpdateStats() override {}
    void SetTutorialTarget(engine::Vec3) override {}
    void SetTutorialArrowMaterial(const std::string&) override {}
    void ToggleHeartbeatOnTutorialArrows(bool) override {}
    void ToggleMovement(bool on, const void* key, bool) override { movement.emplace_back(on, key); }
    engine::Vec3 Velocity() const override { return {}; }
};

// Every answer a prompt's caller hears.
struct Answers {
    // In the order they arrive, so a second answer to the same showing is seen as an extra
    // element. The tests expect 1 for a claim, -1 for a refusal or failed video and 0 for a
    // showing that was replaced, walked away from or destroyed.
    std::vector<int> heard;
    // The returned function points back at this object, so it may only be called while the object
    // is alive and has not moved.
    std::function<void(int)> Callback() {
        return [this](int code) { heard.push_back(code); };
    }
};

// The reward prompt as the game scene authors it, built in code.
struct PromptParts {
    RewardedPopup* popup = nullptr;
    engine::Button* claim = nullptr;
    RewardVideoButton* claimPoll = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* close = nullptr;
    engine::Text* noThanks = nullptr;
    engine::RectTransform* panel = nullptr;
};

class AdsStoreTest : public core_test::ServicesFixture {
protected:
    AdsStoreTest() {
        // A mixer without output stands in for the length of the test; the destructor takes it
        // away again.
        engine::Audio::SetMixer(std::make_shared<engine::NullMixer>());
        // These hold state beyond one test, so they are cleared here as well as in the destructor:
        // a test starts clean even if something else in the same process used them before.
        MyAdManager::Reset();
        RateUs::ResetFlowCount();
        engine::ReviewService::Instance().Reset();
        engine::LocalNotifications::Instance().Reset();
    }
    ~AdsStoreTest() override {
        MyAdManager::Reset();
        engine::ReviewService::Instance().Reset();
        engine::LocalNotifications::Instance().Reset();
        engine::Audio::SetMixer(nullptr);
    }

    // The root with its doubles; `withAds` puts the waiting ads service in place of the fallback.
    void Start(std::map<std::string, std::string> remoteValues = {}, bool withAds = true) {
        engine::GameObject* root = world.CreateObject("PelkCore");
        // Inactive while the components are added and the remote values filled in, so that
        // switching it on is the one moment at which the core and its doubles start, with
        // everything in place.
        root->SetActive(false);
        remote = root->AddComponent<core_test::TestRemoteConfig>();
        remote->values = std::move(remoteValues);
        analytics = root->AddComponent<core_test::TestAnalytics>();
        consent = root->AddComponent<core_test::TestConsent>();
        // Without this component `ads` stays null and the core's fallback service answers, so a
        // test that passes false must go through PelkCore::AdManager().
        if (withAds) ads = root->AddComponent<TestAds>();
        core = root->AddComponent<pelk::PelkCore>();
        root->SetActive(true);
        // An object of its own, apart from the root, so a test can destroy the review component's
        // object and leave the services running.
        engine::GameObject* pacing = world.CreateObject("AdPacing");
        pacing->AddComponent<AdPacingLink>();
        rateUs = pacing->AddComponent<RateUs>();
        MyAdManager::Initialize();
    }
    // Lets paced interstitials through: no start period, no intervals, already rated.
    static std::map<std::string, std::string> OpenPacing(std::map<std::string, std::string> extra = {}) {
        // A reading must be above its limit to pass, so a limit of 0 would still stop a reading of
        // exactly 0. With -1 even that passes.
        std::map<std::string, std::string> v{{"NoInterstitialPeriodAtStart", "-1"},
                                             {"InterstitialInterval", "-1"},
                                             {"NoInterstitialPeriodAfterRewarded", "-1"}};
        // Extra values win over the open ones: passing InterstitialInterval 30 brings that one
        // rule back while the other two stay at -1.
        for (auto& [k, value] : extra) v[k] = value;
        return v;
    }
    // Without this a paced request that passes its rules starts the review flow and answers false
    // in place of showing an ad.
    static void Rated() { engine::PlayerPrefs::SetInt(RateUs::UserRatedKey, 1); }

    // A prompt under the object named "Canvas".
    PromptParts MakePrompt(bool lockIfFreeClaim = false) {
        using namespace engine;
        // Made once and shared, so a second prompt in the same test hangs under the same canvas.
        if (!canvas) canvas = world.CreateObject("Canvas");
        PromptParts p;
        GameObject* root = world.CreateObject("Prompt");
        root->transform().SetParent(&canvas->transform());
        root->AddComponent<RectTransform>();
        // Hidden until showClass opens it, which also leaves time to wire its parts first.
        root->SetActive(false);
        p.popup = root->AddComponent<RewardedPopup>();
        p.popup->_lockIfFreeClaim = lockIfFreeClaim;
        GameObject* panel = world.CreateObject("Panel");
        panel->transform().SetParent(&root->transform());
        p.panel = panel->AddComponent<RectTransform>();
        // A rest position away from zero, so a slide that came back to the origin and not to where
        // it began would be noticed.
        p.panel->setAnchoredPosition({0, 40});
        p.popup->insideRect.reset(p.panel);
        // Children hang under the panel, not the root, so they travel with it when it slides.
        auto child = [&](const char* name) {
            GameObject* g = world.CreateObject(name);
            g->transform().SetParent(&panel->transform());
            g->AddComponent<RectTransform>();
            return g;
        };
        p.close = child("Close");
        p.popup->closeButton.reset(p.close);
        GameObject* claim = child("Claim");
        // Nothing listens to this button yet. A test adds a listener or calls the popup's click
        // method directly.
        p.claim = claim->AddComponent<Button>();
        p.claimPoll = claim->AddComponent<RewardVideoButton>();
        p.popup->rewardedButton.reset(p.claimPoll);
        p.icon = child("AdIcon");
        p.popup->rewardedIcon.reset(p.icon);
        p.popup->rewardText.reset(child("Reward")->AddComponent<Text>());
        p.noThanks = child("NoThanks")->AddComponent<Text>();
        p.popup->noThanksText.reset(p.noThanks);
        return p;
    }

    // A started game manager on one floor, with a recording player at the origin.
    GameManager* MakeManager() {
        using namespace engine;
        resources.WriteScene("Floor0", R"({"objects": [{"name": "Mall", "components": [{"type": "Mall", "_id": "m0"}]}]})");
        world.scenes().SetBuildList({"Boot", "Game", "Floor0"});
        GameObject* g = world.CreateObject("GameManager");
        // Kept inactive until the floor list, the global config and the player are assigned, since
        // the manager needs them when it starts.
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        auto floors = std::make_shared<FloorConfig>();
        GameManager::FloorEntry e;
        e.floorId = "f0";
        e.name = "Ground";
        e.sceneName = "Floor0";
        floors->floors.push_back(e);
        gm->_floorConfig = floors;
        gm->_globalConfig = std::make_shared<GlobalConfig>();
        GameObject* p = world.CreateObject("Player");
        player = p->AddComponent<FakePlayer>();
        gm->_player.reset(p);
        g->SetActive(true);
        return gm;
    }

    // Null until the matching call: Start sets rateUs and, unless told otherwise, ads; MakeManager
    // sets player; MakePrompt sets canvas.
    TestAds* ads = nullptr;
    RateUs* rateUs = nullptr;
    FakePlayer* player = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ads_store_test
