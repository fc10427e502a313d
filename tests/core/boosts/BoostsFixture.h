/*
 * Surrounds a game manager with test doubles that record its calls and hold its callbacks until
 * the test fires them. The constructor writes the floor and pickup resources and installs the ads
 * double; Launch then starts the manager and WireObjects links it to the HUD, the prompts and the
 * pickup templates. From there a test drives the manager through the stored click actions, Answer
 * and pending. The HUD and prompts are created once and kept over Relaunch, so what they recorded
 * carries on under the new manager.
 */
#pragma once
// A game manager over empty floors (one venue stand-in on the first), with a recording HUD, reward
// prompts the test answers, and an ad pacing whose rewarded videos the test decides.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/floors/FloorTestSupport.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/wallet/IRewardedOffer.h"
#include "core/wallet/WalletFixture.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"

namespace boosts_test {

// Keeps just the latest value of each toggle, not a history; badgeUpdates is the one running
// count.
struct RecordingHUD : engine::Component, IManagedNotificationsHUD {
    bool rushShown = false, vipShown = false, doubleIncomeShown = false;
    bool rushFocus = false, vipFocus = false;
    bool rushActive = false, vipActive = false;
    // Starts true, unlike the other flags, so a test can tell that a call switched it off.
    bool noAdsShown = true;
    int badgeUpdates = 0;
    // Invoking one of these stands for the player's tap. Each toggle replaces the stored action,
    // also when it switches the button off.
    HudAction rushClick, vipClick;
    void ToggleShopButton(bool, float) override {}
    void ToggleNoAdsButton(bool on, float, bool) override { noAdsShown = on; }
    void ToggleCustomerRush(bool on, float, bool focus, HudAction click) override {
        rushShown = on;
        rushFocus = focus;
        rushClick = std::move(click);
    }
    void ToggleVIPDay(bool on, float, bool focus, HudAction click) override {
        vipShown = on;
        vipFocus = focus;
        vipClick = std::move(click);
    }
    void ToggleDoubleIncome(bool on, float) override { doubleIncomeShown = on; }
    void ToggleActivationCustomerRush(bool on) override { rushActive = on; }
    void ToggleActivationVIP(bool on) override { vipActive = on; }
    void UpdateTicketBadges() override { ++badgeUpdates; }
};

// Each showing waits for the test's answer; a new showing over an open one answers the old with 0, as
// the real prompt does.
struct ScriptedPrompt : engine::Component, IRewardedOffer {
    struct Showing {
        int amount;
        std::string placement;
        bool freeClaim;
        std::string title;
        std::optional<int> bagIndex;
        std::function<void(int)> answer;
    };
    // Showings stay listed after they are answered, so a test can check their number, order and
    // contents.
    std::vector<Showing> shown;
    // Callback of the prompt now showing; empty means that none is open, which is what IsShowing
    // reports.
    std::function<void(int)> open;

    void ShowOffer(int, const std::string&, bool, bool, std::function<void(bool)>) override {}
    void ShowPrompt(int amount, const std::string& placement, const IPromptCollectible* c, bool freeClaim,
                    std::function<void(int)> answer, bool, std::optional<engine::Vec3>) override {
        // The old callback runs before the new showing is recorded, and with open already emptied.
        if (open) std::exchange(open, nullptr)(0);
        // Without a collectible the title is recorded as empty and the bag index as no value.
        shown.push_back({amount, placement, freeClaim, c ? c->CollectibleTitle() : "", c ? c->MoneyBagIndex() : std::nullopt,
                         nullptr});
        open = std::move(answer);
    }
    bool IsShowing() const override { return open != nullptr; }
    void Answer(int result) {
        // A failed assertion returns from Answer, so the empty function below is not called; the
        // test itself runs on.
        ASSERT_TRUE(open) << "no prompt is open";
        // Emptying open before the call lets the callback show another prompt, whose own callback
        // then stays in place.
        std::exchange(open, nullptr)(result);
    }
};

struct ScriptedAds : engine::Component, IManagedAdPacing {
    std::vector<std::string> asked;
    // Result callback of the latest rewarded request. It stays here until the test calls it with
    // true or false, and a further request replaces it.
    std::function<void(bool)> pending;
    void SetAllowInterstitials(bool) override {}
    void Initialize() override {}
    void ResetInterstitialTimer() override {}
    // Interstitials are refused on the spot, through the callback if there is one, so code waiting
    // for the result goes on without the test's help.
    bool showInterstitial(bool, bool, const std::string&, std::function<void(bool)> r) override {
        if (r) r(false);
        return false;
    }
    void showRewarded(const std::string& placement, std::function<void(bool)> result) override {
        asked.push_back(placement);
        pending = std::move(result);
    }
};

inline const char* kVenueFloor =
    R"({"objects": [{"name": "Mall", "components": [{"type": "Mall", "_id": "m"}], "children": [
        {"name": "Venue", "components": [{"type": "TestShop", "id": "v"}]}]}]})";

// Reads a pickup as the game's own assets define it, so the tests follow changes to those files.
// The path has no extension; a file that cannot be opened gives an empty string.
inline std::string AuthoredText(const std::string& path) {
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BoostsTest : public wallet_test::WalletTest {
protected:
    BoostsTest() {
        resources.WriteScene("FloorA", kVenueFloor);
        // WireObjects loads templates by these same names, so a new pickup has to be added in both
        // places.
        for (const char* name : {"MoneyBag", "VIPCollectible", "RushCollectible", "DoubleIncomeCollectible",
                                 "FillShelvesCollectible"})
            resources.Write(std::string("Pickups/") + name, AuthoredText(std::string("Pickups/") + name));
        ads = world.CreateObject("Ads")->AddComponent<ScriptedAds>();
        GameManagerLinks::SetAdPacing(ads, ads);
    }
    // The links are static and would otherwise still point at this test's ads object when the next
    // test begins.
    ~BoostsTest() override { GameManagerLinks::SetAdPacing(nullptr, nullptr); }

    // The manager with its HUD and prompts; Relaunch replaces a running one as a new launch would.
    GameManager* Launch(std::map<std::string, std::string> remoteValues = {}) {
        Start(std::move(remoteValues));
        Wire();
        return gm;
    }
    GameManager* Relaunch() {
        gm->OnApplicationQuit();
        // Copied before Destroy, because the fresh manager needs the floors after the old one is
        // gone.
        const auto floorList = gm->_floorConfig;
        engine::Destroy(&gm->gameObject());
        Step();
        engine::GameObject* g = world.CreateObject("GameManager");
        // The object stays inactive while its fields are filled, so that activation finds the
        // floors, config, player and links in place.
        g->SetActive(false);
        GameManager* fresh = g->AddComponent<GameManager>();
        fresh->_floorConfig = floorList;
        fresh->_globalConfig = config;
        fresh->_player.reset(player);
        // Must come before WireObjects, which writes through gm and would otherwise reach the
        // destroyed manager.
        gm = fresh;
        WireObjects();
        g->SetActive(true);
        Run(0.2f);
        return gm;
    }
    void Wire() { WireObjects(); }
    void WireObjects() {
        // True on the first call only. After a relaunch the existing doubles are kept, and just
        // the links below are set again on the new manager.
        if (!hudObject) {
            hudObject = world.CreateObject("HUD");
            hud = hudObject->AddComponent<RecordingHUD>();
            bonusObject = world.CreateObject("BonusPrompt");
            bonusPrompt = bonusObject->AddComponent<ScriptedPrompt>();
            bagObject = world.CreateObject("BagPrompt");
            bagPrompt = bagObject->AddComponent<ScriptedPrompt>();
            // They belong to the game scene, not to the floor that is active now.
            for (engine::GameObject* o : {hudObject, bonusObject, bagObject}) engine::DontDestroyOnLoad(*o);
        }
        gm->_notificationsHUD.reset(hudObject);
        gm->_bonusEventMoneyPopup.reset(bonusObject);
        gm->_moneyBagPopup.reset(bagObject);
        gm->_vipMoneyBag.reset(engine::Resources::LoadTemplate("Pickups/MoneyBag"));
        gm->_vipCollectible.reset(engine::Resources::LoadTemplate("Pickups/VIPCollectible"));
        gm->_rushCollectible.reset(engine::Resources::LoadTemplate("Pickups/RushCollectible"));
        gm->_doubleIncomeCollectible.reset(engine::Resources::LoadTemplate("Pickups/DoubleIncomeCollectible"));
        gm->_fillShelvesCollectible.reset(engine::Resources::LoadTemplate("Pickups/FillShelvesCollectible"));
    }
    // Looks the shop up afresh on each call, so the result follows the current floor and manager;
    // null when there is no current mall.
    floors_test::TestShop* Venue() const {
        Mall* mall = gm->CurrentMall();
        return mall ? mall->GetComponentInChildren<floors_test::TestShop>() : nullptr;
    }

    // Plain pointers to objects created through world; the fixture never deletes them itself. They
    // are null until created, and hudObject also tells WireObjects whether that has happened.
    ScriptedAds* ads = nullptr;
    engine::GameObject* hudObject = nullptr;
    engine::GameObject* bonusObject = nullptr;
    engine::GameObject* bagObject = nullptr;
    RecordingHUD* hud = nullptr;
    ScriptedPrompt* bonusPrompt = nullptr;
    ScriptedPrompt* bagPrompt = nullptr;
};

}  // namespace boosts_test
