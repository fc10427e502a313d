#include <gtest/gtest.h>

#include "core/floors/Mall.h"
#include "core/wallet/WalletFixture.h"
#include "tests/core/floors/FloorsFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/hud/HUDController.h"

using namespace engine;

namespace {

class HUDControllerTest : public wallet_test::WalletTest {
protected:
    void Make() {
        GameObject* g = world.CreateObject("HUD");
        DontDestroyOnLoad(*g);  // the game scene's HUD stays across floor switches
        g->SetActive(false);
        hud = g->AddComponent<HUDController>();
        GameObject* panel = world.CreateObject("Money");
        panel->transform().SetParent(&g->transform(), false);
        hud->_moneyUI.reset(&RectTransform::Ensure(*panel));
        hud->_moneyUI->setAnchoredPosition({-8, -90});
        hud->_moneyText.reset(panel->AddComponent<Text>());
        GameObject* customers = world.CreateObject("Customers");
        customers->transform().SetParent(&g->transform(), false);
        hud->_customerText.reset(customers->AddComponent<Text>());
        g->SetActive(true);
    }
    float X() const { return hud->_moneyUI->anchoredPosition().x; }
    HUDController* hud = nullptr;
};

TEST_F(HUDControllerTest, CashFollowsTheWallet) {
    Start();
    gm->ChangeCash(250);
    Make();
    EXPECT_EQ(hud->_moneyText->text, "250") << "the wallet at creation";
    gm->ChangeCash(1000);
    EXPECT_EQ(hud->_moneyText->text, "1250");
    EXPECT_FALSE(gm->ChangeCash(-2000));
    EXPECT_EQ(hud->_moneyText->text, "1250");
    EXPECT_EQ(world.SummaryValues().at("hud.cash"), "1250");
}

TEST_F(HUDControllerTest, ShakeEndsAtMinusEight) {
    Start();
    Make();
    gm->OnNotEnoughMoney.Invoke();
    Run(0.1f);
    EXPECT_NEAR(X(), -40, 0.5f);
    Run(0.1f);
    EXPECT_NEAR(X(), -8, 0.5f);
    Run(0.1f);
    EXPECT_NEAR(X(), -40, 0.5f);
    gm->OnNotEnoughMoney.Invoke();  // a second failure mid-shake starts over and still ends in place
    Run(0.6f);
    EXPECT_FLOAT_EQ(X(), -8);
}

// Hidden and shown again (a floor switch hides the HUD): the counter carries on.
TEST_F(HUDControllerTest, CounterRestartsAfterTheHudIsHidden) {
    Start();
    Make();
    hud->gameObject().SetActive(false);
    hud->_customerText->text = "x";
    hud->gameObject().SetActive(true);
    Run(0.6f);
    EXPECT_EQ(hud->_customerText->text, gm->InitialMall() ? "0" : "x");
}

// The counter shows floor 0's mall wherever the player is: floor A's venues hold 2 + 3 customers; on floor B
// (whose venues hold 4 + 3 + 2) and on floor C it keeps the last count it read on floor A, and it follows
// floor A again once the player is back.
class HUDCustomerCountTest : public floors_test::FloorsTest {
protected:
    HUDController* MakeHud() {
        GameObject* g = world.CreateObject("HUD");
        DontDestroyOnLoad(*g);
        g->SetActive(false);
        HUDController* hud = g->AddComponent<HUDController>();
        hud->_customerText.reset(g->AddComponent<Text>());
        g->SetActive(true);
        return hud;
    }
    std::string Shown() { return world.SummaryValues().at("hud.customers"); }
    void SetCustomers(std::initializer_list<int> counts) {
        auto shops = world.FindObjectsOfType<floors_test::TestShop>();
        ASSERT_EQ(shops.size(), counts.size());
        auto n = counts.begin();
        for (auto* shop : shops) shop->customers = *n++;
    }
};

TEST_F(HUDCustomerCountTest, ShowsFloorZerosMallOnEveryFloor) {
    Start();
    MakeHud();
    Run(0.6f);
    EXPECT_EQ(Shown(), "5") << "floor A";

    gm->SwitchFloor(1, 0, {});
    Run(0.5f);
    ASSERT_EQ(gm->activeFloorIndex(), 1);
    ASSERT_EQ(gm->InitialMall(), nullptr) << "floor A is unloaded";
    SetCustomers({4, 3, 2});
    Run(0.6f);
    EXPECT_EQ(Shown(), "5") << "floor B: floor A's last count";

    gm->SwitchFloor(2, 0, {});
    Run(1.f);
    ASSERT_EQ(gm->activeFloorIndex(), 2);
    EXPECT_EQ(Shown(), "5") << "floor C: floor A's last count";

    gm->SwitchFloor(0, 0, {});
    Run(1.f);
    ASSERT_EQ(gm->activeFloorIndex(), 0);
    SetCustomers({1, 6});
    Run(0.6f);
    EXPECT_EQ(Shown(), "7") << "back on floor A";

    gm->UnloadActiveFloor({});
    Run(1.f);
    EXPECT_EQ(Shown(), "7") << "no floor up";
}

}  // namespace
