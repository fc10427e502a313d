// Which offers the store lets the player obtain.
#include <functional>

#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

// The ids in obtainedFirst are taken in order before anything is checked, and each of them has to
// succeed.
struct AvailabilityCase {
    const char* name;
    std::vector<OfferSpec> offers;
    std::string blacklist;
    std::vector<std::string> obtainedFirst;
    // (offer id, available afterwards)
    std::vector<std::pair<std::string, bool>> expected;
};

class Availability : public ShopFixture, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(Availability, FollowsTheLedgerItemsAndBlacklist) {
    const AvailabilityCase& c = GetParam();
    std::map<std::string, std::string> remoteValues;
    // An empty blacklist leaves the remote value out altogether instead of sending an empty one.
    if (!c.blacklist.empty()) remoteValues["BlacklistedIAPProducts"] = c.blacklist;
    StartStore({{"Main", c.offers}}, remoteValues);
    for (const std::string& id : c.obtainedFirst) EXPECT_TRUE(ShopController::TryGettingOffer(id)) << id;
    for (auto& [id, available] : c.expected) EXPECT_EQ(ShopController::IsOfferAvailable(Offer(id)), available) << c.name << ": " << id;
}

// A limited item is granted once across the whole store. After "a" grants item-no-ads, an offer
// "b" holding only that item has nothing left to give and is unavailable, while a "b" that also
// holds item-cash stays available. The blacklist is split at semicolons, and the empty part in
// "a;" blocks nothing.
INSTANTIATE_TEST_SUITE_P(
    Store, Availability,
    ::testing::Values(
        AvailabilityCase{"limited offer once obtained", {{.id = "a", .limited = true}, {.id = "b"}}, "", {"a"}, {{"a", false}, {"b", true}}},
        AvailabilityCase{"unlimited offer stays", {{.id = "a"}}, "", {"a", "a"}, {{"a", true}}},
        AvailabilityCase{"only items limited and granted elsewhere",
                         {{.id = "a", .items = {{"item-no-ads", true}}}, {.id = "b", .items = {{"item-no-ads", true}}}},
                         "", {"a"}, {{"a", false}, {"b", false}}},
        AvailabilityCase{"one item still grantable",
                         {{.id = "a", .items = {{"item-no-ads", true}}}, {.id = "b", .items = {{"item-no-ads", true}, {"item-cash", false}}}},
                         "", {"a"}, {{"b", true}}},
        AvailabilityCase{"two blacklisted ids", {{.id = "a"}, {.id = "b"}, {.id = "c"}}, "a;b", {}, {{"a", false}, {"b", false}, {"c", true}}},
        AvailabilityCase{"blacklist with an empty part", {{.id = "a"}, {.id = "b"}}, "a;", {}, {{"a", false}, {"b", true}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name. The cast is
        // needed because isalnum is undefined for negative char values. Two case names must not
        // become equal after the replacement, since the names have to be unique.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using AvailabilityTest = ShopFixture;

// A refused offer still raises the event, once, with false and no items. Neither the ledger nor
// the used flag is touched, so the refusal leaves no trace for a later launch.
TEST_F(AvailabilityTest, BlacklistedOfferReportsFalseWithNothingRecorded) {
    StartStore({{"Main", {{.id = "a"}, {.id = "b"}}}}, {{"BlacklistedIAPProducts", "a;b"}});
    std::vector<bool> results;
    std::vector<size_t> itemCounts;
    ShopController::PurchaseAttemptEvent.Add(*storeObject, [&](const ShopOfferConfig&, const std::vector<ShopItemConfig>& items, bool ok) {
        results.push_back(ok);
        itemCounts.push_back(items.size());
    });
    EXPECT_FALSE(ShopController::TryGettingOffer("b"));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(itemCounts, std::vector<size_t>{0});
    EXPECT_EQ(ShopController::data().Count(), 0u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("b_IsUsed"));
}

// The deadline is stamped at the first check and never moves; the offer is gone once local seconds exceed it.
TEST_F(AvailabilityTest, TimeLimitedOfferLastsUntilOneSecondPastItsDeadline) {
    StartStore({{"Main", {{.id = "timed", .duration = 3600}}}});
    // Read just before the first check, which is what stamps the deadline. At first + 3600 the
    // time equals the deadline and the offer still stands; at first + 3601 it exceeds it and the
    // offer is gone.
    const int64_t first = LocalSecondsNow();
    EXPECT_TRUE(ShopController::IsOfferAvailable(Offer("timed")));
    EXPECT_EQ(engine::PlayerPrefs::GetString("timed_LimitedTime"), std::to_string(first + 3600));
    clock->Advance(engine::TimeSpan::FromSeconds(3600));
    EXPECT_TRUE(ShopController::IsOfferAvailable(Offer("timed")));
    clock->Advance(engine::TimeSpan::FromSeconds(1));
    EXPECT_FALSE(ShopController::IsOfferAvailable(Offer("timed")));
    // A restart must read the stored deadline back. Stamping a new one would bring the expired
    // offer back for another hour.
    RestartStore({{"Main", {{.id = "timed", .duration = 3600}}}});
    EXPECT_FALSE(ShopController::IsOfferAvailable(Offer("timed")));
    EXPECT_EQ(engine::PlayerPrefs::GetString("timed_LimitedTime"), std::to_string(first + 3600));
}

// A remote catalogue's own limited offer resolves through the offer map, so it is owned once obtained;
// for an id both catalogues hold, the scene's offer stays in the map.
TEST_F(AvailabilityTest, RemoteOnlyLimitedOfferIsOwnedOnceObtained) {
    // The two versions of "shared" differ in their item, so the item found under that id tells
    // which catalogue won.
    const std::string remoteCatalogue =
        CatalogueJson({{"Main", {{.id = "shared", .items = {{"item-vip-rush", false}}}, {.id = "remote-only", .limited = true}}}});
    StartStore({{"Main", {{.id = "shared"}}}}, {{"ShopConfigValues", remoteCatalogue}});
    ASSERT_NE(ShopController::GetOffer("remote-only"), nullptr);
    EXPECT_EQ(Offer("shared").AllItems.at(0).ItemID, "item-cash");
    EXPECT_TRUE(ShopController::TryGettingOffer("remote-only"));
    EXPECT_FALSE(ShopController::IsOfferAvailable(Offer("remote-only")));
    // The refused second attempt adds no entry, which is why the ledger still counts one.
    EXPECT_FALSE(ShopController::TryGettingOffer("remote-only"));
    EXPECT_EQ(ShopController::data().Count(), 1u);
}

TEST_F(AvailabilityTest, DuplicateIdsKeepTheFirstAndCountBothAsOwned) {
    StartStore({{"Main", {{.id = "dup", .limited = true, .items = {{"item-cash", false}}},
                          {.id = "dup", .limited = true, .items = {{"item-vip-rush", false}}}}}});
    EXPECT_EQ(Offer("dup").AllItems.at(0).ItemID, "item-cash");
    EXPECT_TRUE(ShopController::TryGettingOffer("dup"));
    // Looking up by id reaches only the first of the pair, so the second is taken from the
    // configuration by position. It was never obtained itself, but ownership goes by id, so the
    // one ledger entry makes it unavailable too.
    const auto& second = ShopController::instance()->shopConfig->AllPages[0].AllSections[0].AllOffers[1];
    EXPECT_FALSE(ShopController::IsOfferAvailable(second));
}

// A free offer is taken once per rotation: the used flag is enforced, not only drawn.
TEST_F(AvailabilityTest, UsedFreeOfferIsRefusedUntilTheRotationClearsIt) {
    StartStore({{"Daily", {{.id = "gift", .free = true}}, 1, 3600}});
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
    // Availability does not look at the used flag; only the attempt to obtain does. A true answer
    // here is therefore no promise that TryGettingOffer will succeed for a free offer.
    EXPECT_TRUE(ShopController::IsOfferAvailable(Offer("gift")));
    EXPECT_FALSE(ShopController::TryGettingOffer("gift"));
    EXPECT_EQ(ShopController::data().Count(), 1u);
    // The section is reached through the open shop, so the shop has to be opened and stepped
    // before its offers can be reset.
    ShopController::OpenShop(false);
    Step();
    ASSERT_NE(Section(0), nullptr);
    Section(0)->ResetCachedOffers(true);
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
    // The reset clears the used flag but not the ledger, which now holds both takings.
    EXPECT_EQ(ShopController::data().Count(), 2u);
}

// An unknown id raises no event at all, unlike a blacklisted one, which reports false. Listeners
// therefore hear only about offers that the catalogue holds.
TEST_F(AvailabilityTest, UnknownIdDoesNothing) {
    StartStore({{"Main", {{.id = "a"}}}});
    int raised = 0;
    ShopController::PurchaseAttemptEvent.Add(*storeObject, [&](auto&, auto&, bool) { ++raised; });
    EXPECT_FALSE(ShopController::TryGettingOffer("nowhere"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(ShopController::GetOffer("nowhere"), nullptr);
}

}  // namespace
}  // namespace shop_test
