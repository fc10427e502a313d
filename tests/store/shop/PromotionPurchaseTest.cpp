// The promotion popups sell the store's offers: the shipped popups over the shipped catalogue.
#include "platform/runtime/Resources.h"
#include "platform/ui/Text.h"
#include "store/ShopTitles.h"
#include "store/promotions/PromotionPopup.h"
#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

using PromotionPurchaseTest = ShopFixture;

struct PromotionCase {
    const char* popup;
    const char* offer;
    const char* title;
    const char* content;
};

// Each popup shows its offer's own texts, as the store's title table gives them, and a buy press obtains
// that offer: one ledger entry and one granting attempt, however often it is pressed (the limited offers
// are gone after the first).
TEST_F(PromotionPurchaseTest, ABuyPressObtainsThePopupsOfferOnce) {
    StartStore(ReadShipped("Configs/ShopConfig"));
    resources.Write(ShopTitles::ResourcePath, ReadShipped(ShopTitles::ResourcePath));
    const PromotionCase cases[] = {
        {"Promotions/StarterBundlePromotion", "offer-starter-bundle", "新手礼包", "¥10,000\n双倍收入 30 分钟"},
        {"Promotions/NoAdsPromotion", "offer-no-ads", "免广告", "不再有插页广告"},
    };
    for (const PromotionCase& c : cases) {
        resources.Write(c.popup, ReadShipped(c.popup));
        engine::GameObject* tmpl = engine::Resources::LoadTemplate(c.popup);
        ASSERT_NE(tmpl, nullptr) << c.popup;
        engine::GameObject* g = engine::Instantiate(*tmpl, nullptr);
        g->SetActive(false);
        PromotionPopup* popup = g->GetComponent<PromotionPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->offerId, c.offer);

        std::vector<std::string> granted;
        ShopController::PurchaseAttemptEvent.Add(*g, [&](const ShopOfferConfig& o, const std::vector<ShopItemConfig>& items, bool ok) {
            if (ok) granted.push_back(o.OfferID + ":" + std::to_string(items.size()));
        });
        const size_t ledger = ShopController::GetAllTransactions().size();
        popup->show();
        Step();
        std::vector<engine::Text*> texts = g->GetComponentsInChildren<engine::Text>(true);
        auto shows = [&](const std::string& text) {
            for (engine::Text* t : texts)
                if (t->text == text) return true;
            return false;
        };
        EXPECT_TRUE(shows(c.title)) << c.popup;
        EXPECT_TRUE(shows(c.content)) << c.popup;
        ASSERT_TRUE(popup->buyButton);
        EXPECT_TRUE(popup->buyButton->interactable);
        popup->buyButton->Press();
        EXPECT_EQ(granted.size(), 1u) << "the authored buy binding obtains the offer";
        popup->OnBuyButtonClicked();  // a second press while it slides out
        const ShopOfferConfig& offer = Offer(c.offer);
        EXPECT_EQ(granted, std::vector<std::string>{std::string(c.offer) + ":" + std::to_string(offer.AllItems.size())});
        EXPECT_EQ(ShopController::GetAllTransactions().size(), ledger + 1);
        EXPECT_FALSE(ShopController::IsOfferAvailable(offer));
        engine::Destroy(g);
        Step();
    }
}

// A name the title table lacks (an offer only a remote catalogue holds) shows as the catalogue wrote it.
TEST_F(PromotionPurchaseTest, ANameWithoutATitleShowsAsWritten) {
    resources.Write(ShopTitles::ResourcePath, ReadShipped(ShopTitles::ResourcePath));
    EXPECT_EQ(ShopTitles::Shown("Starter Bundle"), "新手礼包");
    EXPECT_EQ(ShopTitles::Shown("Summer Pack"), "Summer Pack");
    EXPECT_EQ(ShopTitles::Shown(""), "");
}

}  // namespace
}  // namespace shop_test
