// The store window covers the mall: a reward prompt due while it is open waits until the window has
// gone and then opens where the player sees it; nothing answers it meanwhile.
#include <gtest/gtest.h>

#include "core/boosts/BoostsFixture.h"
#include "core/gamemanager/PromptQueue.h"
#include "store/ShopConfig.h"
#include "store/ShopController.h"
#include "store/ShopUI.h"

using namespace engine;
using boosts_test::BoostsTest;

namespace {

class PromptsUnderTheStoreTest : public BoostsTest {
protected:
    void OpenStore() {
        if (!store) store = world.CreateObject("Store")->AddComponent<shop::ShopController>();
        Step();
        shop::ShopController::OpenShop(true);
        ASSERT_TRUE(shop::ShopController::IsOpen());
    }
    // The store with its shipped window over an empty catalogue, so that an animated close slides.
    void GiveTheStoreAWindow() {
        for (const char* path : {"Shop/ShopWindow", "PagePrefabs/ShopPage", "PageSectionPrefabs/ShopSection",
                                 "OfferPrefabs/OfferTile", "OfferPrefabs/TimedOfferTile", "IconSprites/ShopIcons",
                                 "IconSprites/ShopPanels"})
            resources.Write(path, boosts_test::AuthoredText(path));
        GameObject* canvas = world.CreateObject("ShopCanvas");
        store = canvas->AddComponent<shop::ShopController>();
        store->shopPrefab.reset(Resources::LoadTemplate("Shop/ShopWindow"));
        std::string error;
        store->shopConfig = shop::ShopConfig::FromJson(R"({"AllPages":[]})", error);
        ASSERT_TRUE(store->shopConfig) << error;
    }
    shop::ShopController* store = nullptr;
};

TEST_F(PromptsUnderTheStoreTest, AVipBonusDueWhileTheStoreIsOpenWaitsUntilItCloses) {
    Launch();
    PlayerPrefs::SetInt("VipDay_Reward_Free_Claim", 1);  // the bonus needs an ad
    OpenStore();
    gm->ActivateVIPDay(0.5f);
    Run(2.f);
    EXPECT_TRUE(bonusPrompt->shown.empty()) << "opened under the store";
    EXPECT_EQ(analytics->Count("VIPDayBonusRejected"), 0);

    shop::ShopController::CloseShop(true);
    Run(PromptQueue::Gap - 0.1f);
    EXPECT_TRUE(bonusPrompt->shown.empty()) << "the prompt opens a moment after the store has closed";
    Run(0.3f);
    ASSERT_EQ(bonusPrompt->shown.size(), 1u);
    EXPECT_EQ(bonusPrompt->shown[0].placement, "vip_income_rewarded");
    EXPECT_FALSE(bonusPrompt->shown[0].freeClaim);
    bonusPrompt->Answer(1);
    EXPECT_EQ(analytics->Count("VIPDayBonusCollected"), 1);
    EXPECT_EQ(analytics->Count("VIPDayBonusRejected"), 0);
}

// The store and a visit hold the queue each for itself: the first to let go does not open it.
TEST_F(PromptsUnderTheStoreTest, EachHolderKeepsTheQueueHeldUntilItLetsGo) {
    Launch();
    const char visit = 0;
    gm->MallPrompts().SetHeld(true, &visit);
    OpenStore();
    gm->ActivateCustomerRush(0.5f);
    Run(1.f);
    gm->MallPrompts().SetHeld(false, &visit);
    Run(1.f);
    EXPECT_TRUE(bonusPrompt->shown.empty()) << "the store still covers the mall";

    // A store that goes with its scene while open lets go as well.
    Destroy(&store->gameObject());
    store = nullptr;
    Run(PromptQueue::Gap + 0.2f);
    EXPECT_EQ(bonusPrompt->shown.size(), 1u);
}

// A store that goes with its scene during its closing slide: the slide's end, which lets the queue go,
// never comes, so the store lets go as it goes.
TEST_F(PromptsUnderTheStoreTest, AStoreDestroyedMidSlideLetsTheQueueGo) {
    Launch();
    GiveTheStoreAWindow();
    OpenStore();
    ASSERT_NE(store->shopUI.get(), nullptr);
    shop::ShopController::CloseShop(true);
    Step();
    ASSERT_FALSE(shop::ShopController::IsOpen());
    ASSERT_TRUE(store->shopUI->gameObject().activeSelf()) << "still sliding away";
    Destroy(&store->gameObject());
    store = nullptr;
    Step();

    gm->ActivateCustomerRush(0.5f);
    Run(1.f + PromptQueue::Gap);
    EXPECT_EQ(bonusPrompt->shown.size(), 1u) << "the rush's bonus opens with no store left to cover it";
}

// A restart while the store slides away, the game manager going first: the store then goes with nothing
// left to release, and the new launch's prompts are not held (run under the sanitizers).
TEST_F(PromptsUnderTheStoreTest, ARestartMidSlideLeavesTheNextLaunchUnheld) {
    Launch();
    GiveTheStoreAWindow();
    OpenStore();
    shop::ShopController::CloseShop(true);
    Step();
    ASSERT_TRUE(store->shopUI->gameObject().activeSelf()) << "still sliding away";
    Relaunch();
    Destroy(&store->gameObject());
    store = nullptr;
    Step();

    gm->ActivateCustomerRush(0.5f);
    Run(1.f + PromptQueue::Gap);
    EXPECT_EQ(bonusPrompt->shown.size(), 1u);
}

}  // namespace
