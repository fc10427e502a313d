// Obtaining offers and keeping the ledger.
#include "platform/runtime/MemoryPreferences.h"
#include "store/ShopData.h"
#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

using ObtainingTest = ShopFixture;

// The handler notes the address of the offer it receives and the ledger text at that moment. The
// address must differ from the catalogue's, so listeners work on a copy. The ledger must already
// list "pack", so a listener that reads the preferences finds the purchase recorded.
TEST_F(ObtainingTest, EventCarriesCopiesAfterTheLedgerIsSaved) {
    StartStore({{"Main", {{.id = "pack", .items = {{"item-cash", false}, {"item-vip-rush", true}}}}}});
    const ShopOfferConfig& catalogued = Offer("pack");
    std::vector<AttemptLog::Attempt> seen;
    std::string ledgerDuringEvent;
    ShopController::PurchaseAttemptEvent.Add(*storeObject, [&](const ShopOfferConfig& o, const std::vector<ShopItemConfig>& items, bool ok) {
        seen.push_back({o, items, ok, &o});
        ledgerDuringEvent = engine::PlayerPrefs::GetString(ShopData::Key);
    });
    EXPECT_TRUE(ShopController::TryGettingOffer(catalogued));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].address, &catalogued);
    EXPECT_EQ(seen[0].offer.OfferID, "pack");
    ASSERT_EQ(seen[0].items.size(), 2u);
    EXPECT_EQ(seen[0].items[1].ItemID, "item-vip-rush");
    EXPECT_EQ(ledgerDuringEvent, R"({"allTransactions":[{"OfferID":"pack"}]})");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("pack_IsUsed"), 1);
    // The limited item was granted by the first attempt and is left out of the second.
    EXPECT_TRUE(ShopController::TryGettingOffer("pack"));
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen[1].items.size(), 1u);
    EXPECT_EQ(seen[1].items[0].ItemID, "item-cash");
}

// Two ids are in play. The used flag is stored under the store id, here the Android one, while the
// ledger entry keeps the OfferID. Mixing them up would lose track of what the player has already
// obtained.
TEST_F(ObtainingTest, StorageIdIsTheAndroidItemIdWhenSet) {
    const std::string catalogue = R"({"AllPages":[{"PrefabName":"ShopPage","AllSections":[{"SectionName":"S","PrefabName":"ShopSection",
        "AllOffers":[{"OfferID":"offer-x","AndroidItemID":"android.x","IOSItemID":"ios.x","AllItems":[{"ItemID":"item-cash"}]}]}]}]})";
    StartStore(catalogue);
    EXPECT_EQ(Offer("offer-x").GetStoreID(), "android.x");
    EXPECT_TRUE(ShopController::TryGettingOffer("offer-x"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("android.x_IsUsed"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ShopData::Key), R"({"allTransactions":[{"OfferID":"offer-x"}]})");
}

TEST_F(ObtainingTest, LedgerIsReadBackAfterARestart) {
    // Only "starter" is limited, so its being unavailable after the restart can come only from the
    // ledger that was read back.
    const std::vector<SectionSpec> catalogue = {{"Main", {{.id = "starter", .limited = true}, {.id = "cash"}}}};
    StartStore(catalogue);
    EXPECT_TRUE(ShopController::TryGettingOffer("cash"));
    EXPECT_TRUE(ShopController::TryGettingOffer("starter"));
    RestartStore(catalogue);
    EXPECT_EQ(Summary("store.ledger"), "2");
    EXPECT_FALSE(ShopController::IsOfferAvailable(Offer("starter")));
    const auto all = ShopController::GetAllTransactions();
    ASSERT_EQ(all.size(), 2u);
    // Compares addresses: a transaction read back points at the offer in the current catalogue,
    // not at a copy. The entries also keep the order of obtaining, "cash" before "starter".
    EXPECT_EQ(all[0].offer, &Offer("cash"));
    EXPECT_EQ(all[1].offer, &Offer("starter"));
}

struct LedgerText {
    const char* text;
    bool readable;
    // Counts only when the text is readable; refused texts carry 0 and it is not looked at.
    size_t entries;
};

class LedgerJson : public ::testing::TestWithParam<LedgerText> {};

TEST_P(LedgerJson, ReadsLedgersAndRefusesTheRest) {
    TransactionsContainer read;
    std::string error;
    EXPECT_EQ(ShopData::FromJson(GetParam().text, read, error), GetParam().readable) << GetParam().text;
    if (GetParam().readable) {
        EXPECT_EQ(read.allTransactions.size(), GetParam().entries);
        // Empty ledgers are left out of the round trip, because "{}" reads as an empty ledger but
        // is written back with an explicit empty list. Ledgers with entries must come back
        // character for character.
        if (read.allTransactions.size() > 0) {
            EXPECT_EQ(ShopData::ToJson(read), GetParam().text);
        }
    } else {
        EXPECT_FALSE(error.empty());
    }
}

// A missing list means an empty ledger, but a list of the wrong type is refused. One entry without
// a text OfferID makes the whole ledger unreadable instead of being dropped alone.
INSTANTIATE_TEST_SUITE_P(Store, LedgerJson,
                         ::testing::Values(LedgerText{R"({"allTransactions":[{"OfferID":"a"},{"OfferID":"b"}]})", true, 2},
                                           LedgerText{R"({"allTransactions":[]})", true, 0}, LedgerText{"{}", true, 0},
                                           LedgerText{"not json", false, 0}, LedgerText{"[]", false, 0},
                                           LedgerText{R"({"allTransactions":5})", false, 0},
                                           LedgerText{R"({"allTransactions":[{"OfferID":3}]})", false, 0},
                                           LedgerText{R"({"allTransactions":[{"Other":"a"}]})", false, 0}));

TEST_F(ObtainingTest, UnreadableLedgerIsKeptAndTheStoreStartsEmpty) {
    engine::PlayerPrefs::SetString(ShopData::Key, "{broken");
    // The place for a set-aside ledger is already taken, so the newly broken text must go under
    // the same key with "-2" added, and the older copy must survive.
    engine::PlayerPrefs::SetString(ShopData::UnreadableKey, "{older");
    const std::vector<SectionSpec> catalogue = {{"Main", {{.id = "a"}}}};
    StartStore(catalogue);
    EXPECT_TRUE(ShopController::Initialized());
    EXPECT_EQ(ShopController::data().Count(), 0u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ShopData::UnreadableKey), "{older");
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(ShopData::UnreadableKey) + "-2"), "{broken");
    EXPECT_TRUE(log.containsSubstring("The stored ledger cannot be read"));
    EXPECT_TRUE(ShopController::TryGettingOffer("a"));
    // The purchase above was written to a fresh ledger, so this launch reads one entry. The copy
    // kept aside is still there untouched.
    RestartStore(catalogue);
    EXPECT_EQ(ShopController::data().Count(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(ShopData::UnreadableKey) + "-2"), "{broken");
}

// Broken once, kept aside once: the empty ledger is saved at once, so later launches read a good one.
TEST_F(ObtainingTest, AnUnreadableLedgerIsKeptAsideOnceOverLaunches) {
    engine::PlayerPrefs::SetString(ShopData::Key, "{broken");
    const std::vector<SectionSpec> catalogue = {{"Main", {{.id = "a"}}}};
    StartStore(catalogue);
    RestartStore(catalogue);
    RestartStore(catalogue);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ShopData::UnreadableKey), "{broken");
    // A second setting aside would have landed under "-2", so its absence over two more launches
    // shows that the broken text was dealt with just once.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(ShopData::UnreadableKey) + "-2"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ShopData::Key), R"({"allTransactions":[]})");
}

// Preferences that keep what the last Save committed: a kill -9 leaves exactly that.
class CommittedPreferences final : public engine::PreferencesStore {
public:
    // Reads and writes both go to the live values, so the running store sees its own unsaved
    // changes, as it would in one process. Only Save moves them to the committed side.
    int GetInt(std::string_view k, int d) const override { return live_.GetInt(k, d); }
    void SetInt(std::string_view k, int v) override { live_.SetInt(k, v); }
    float GetFloat(std::string_view k, float d) const override { return live_.GetFloat(k, d); }
    void SetFloat(std::string_view k, float v) override { live_.SetFloat(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override { return live_.GetString(k, d); }
    void SetString(std::string_view k, std::string_view v) override { live_.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return live_.HasKey(k); }
    void DeleteKey(std::string_view k) override { live_.DeleteKey(k); }
    void DeleteAll() override { live_.DeleteAll(); }
    bool Save() override {
        // Copies the whole live set, so everything written since the last Save is committed
        // together or not at all.
        committed_ = live_;
        return true;
    }
    const engine::MemoryPreferences& committed() const { return committed_; }

private:
    // The gap between the two is what a kill would lose.
    engine::MemoryPreferences live_, committed_;
};

// Killed at any point of a purchase, the next launch finds the ledger entry and the grant both or neither.
TEST_F(ObtainingTest, TheLedgerEntryIsCommittedWithItsGrant) {
    auto prefs = std::make_shared<CommittedPreferences>();
    // Installed before the store starts, so that the ledger's reads and writes go through it from
    // the beginning.
    engine::PlayerPrefs::SetStore(prefs);
    StartStore({{"Main", {{.id = "pack"}}}});
    // Commits whatever starting up has written. From here on, a "pack" in the committed ledger can
    // come only from the purchase.
    prefs->Save();
    // Starts as true, so the test also fails if the event is never raised with a successful
    // result.
    bool ledgerCommittedBeforeGrant = true;
    ShopController::PurchaseAttemptEvent.Add(*storeObject, [&](const ShopOfferConfig&, const std::vector<ShopItemConfig>&, bool ok) {
        if (!ok) return;
        // A kill here, before the grant is written.
        ledgerCommittedBeforeGrant = prefs->committed().GetString(ShopData::Key, "").find("pack") != std::string::npos;
        // The handler does not call Save itself. The grant found committed below therefore shows
        // that a save follows the event, and that this one save carries both the ledger entry and
        // the grant.
        engine::PlayerPrefs::SetInt("granted", 1);
    });
    EXPECT_TRUE(ShopController::TryGettingOffer("pack"));
    // During the event the ledger entry is already among the live values but not yet committed.
    // Saving it any earlier would leave a moment in which a kill keeps the purchase and loses its
    // grant.
    EXPECT_FALSE(ledgerCommittedBeforeGrant);
    EXPECT_NE(prefs->committed().GetString(ShopData::Key, "").find("pack"), std::string::npos);
    EXPECT_EQ(prefs->committed().GetInt("granted", 0), 1);
    engine::PlayerPrefs::SetStore(nullptr);
}

TEST_F(ObtainingTest, DestroyedListenersAreNeverCalled) {
    StartStore({{"Main", {{.id = "a"}}}});
    // The object passed to Add owns the handler: once it is destroyed, the event must skip the
    // handler. Both counters staying at 0 shows that for the purchase event and for the closing
    // event.
    engine::GameObject* listener = world.CreateObject("Listener");
    int purchases = 0, closes = 0;
    ShopController::PurchaseAttemptEvent.Add(*listener, [&](auto&, auto&, bool) { ++purchases; });
    ShopController::ShopClosed.Add(*listener, [&] { ++closes; });
    ShopController::OpenShop(false);
    Step();
    engine::Destroy(listener);
    Step();
    EXPECT_TRUE(ShopController::TryGettingOffer("a"));
    ShopController::CloseShop(false);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(closes, 0);
}

// A listener that tears the store down while the event runs: the obtain ends without touching it.
TEST_F(ObtainingTest, StoreDestroyedMidEventEndsTheObtainSafely) {
    StartStore({{"Main", {{.id = "a"}, {.id = "b"}}}});
    ShopController::OpenShop(false);
    Step();
    // The handler belongs to an object of its own, not to the store, so destroying the store does
    // not take away the handler that is running.
    engine::GameObject* listener = world.CreateObject("Listener");
    ShopController::PurchaseAttemptEvent.Add(*listener, [&](auto&, auto&, bool) {
        if (storeObject) engine::Destroy(storeObject.get());
    });
    ShopOfferUI* tile = Section(0)->allOffers.at(0).get();
    ASSERT_NE(tile, nullptr);
    // Goes through the tile's buy button rather than straight to the controller, so the code that
    // runs after the event includes the tile, whose shop is being torn down as well.
    tile->OnBuyButtonClicked(false);
    Step();
    Step();
    EXPECT_EQ(ShopController::instance(), nullptr);
    EXPECT_FALSE(ShopController::IsOpen());
    EXPECT_EQ(ShopUI::LiveCount(), 0);
    // The entry was recorded before the event, and the ledger can still be read when the
    // controller is gone, so the purchase is not lost with the store.
    EXPECT_EQ(ShopController::data().Count(), 1u);
}

}  // namespace
}  // namespace shop_test
