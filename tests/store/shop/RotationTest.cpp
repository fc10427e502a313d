// The section rotation: what a rotating section shows, for how long, and its size.
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "store/ShopTimeText.h"
#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

using RotationTest = ShopFixture;

// Free offers come first, so a test can slice by position: Offers({"f1", "f2"}, {"o1"}) puts o1 at
// index 2. The other fields keep the OfferSpec defaults.
std::vector<OfferSpec> Offers(std::initializer_list<const char*> freeIds, std::initializer_list<const char*> otherIds) {
    std::vector<OfferSpec> out;
    for (const char* id : freeIds) out.push_back({.id = id, .free = true});
    for (const char* id : otherIds) out.push_back({.id = id});
    return out;
}

TEST_F(RotationTest, PicksOneFreeOfferThenOthers) {
    StartStore({{"Daily", Offers({"f1", "f2"}, {"o1", "o2", "o3", "o4", "o5"}), 3, 3600}});
    ShopController::OpenShop(false);
    ShopSectionUI* section = Section(0);
    ASSERT_NE(section, nullptr);
    std::vector<const ShopOfferConfig*> all;
    for (auto& o : section->SectionConfig.AllOffers) all.push_back(&o);
    std::set<std::string> firstPicks;
    // If both free offers are equally likely to lead, forty draws all pick the same one with a
    // chance of 2 in 2^40, so the check on firstPicks does not fail by bad luck.
    for (int round = 0; round < 40; ++round) {
        const auto picked = section->GetNRandomOffer(all, 3);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_TRUE(picked[0]->IsFree);
        EXPECT_FALSE(picked[1]->IsFree);
        EXPECT_FALSE(picked[2]->IsFree);
        // The picks point into the section's own AllOffers, so different addresses mean different
        // offers.
        EXPECT_NE(picked[1], picked[2]);
        firstPicks.insert(picked[0]->OfferID);
    }
    EXPECT_EQ(firstPicks.size(), 2u) << "either free offer can lead";
    const auto one = section->GetNRandomOffer(all, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0]->IsFree);
    // Drops the two free offers at the front; with none to lead, the others fill all three places.
    const std::vector<const ShopOfferConfig*> others(all.begin() + 2, all.end());
    EXPECT_EQ(section->GetNRandomOffer(others, 3).size(), 3u);
    // The shown rotation is cached by storage id, in the order shown.
    const auto shown = ShownIds(0);
    ASSERT_EQ(shown.size(), 3u);
    // A comma follows each id, the last one too: picks f1, o2, o4 are stored as "f1,o2,o4,".
    EXPECT_EQ(engine::PlayerPrefs::GetString("Daily_CachedOffers"), shown[0] + "," + shown[1] + "," + shown[2] + ",");
}

TEST_F(RotationTest, CachedPicksAreShownAndUnknownIdsPassedOver) {
    // Written before the store starts, as an earlier run would have left it. "gone" is not in the
    // catalogue and takes no place, and o3 stays ahead of o1 although the catalogue lists them the
    // other way round.
    engine::PlayerPrefs::SetString("Daily_CachedOffers", "o3,gone,o1,");
    StartStore({{"Daily", Offers({"f1"}, {"o1", "o2", "o3"}), 2, 3600}});
    ShopController::OpenShop(false);
    EXPECT_EQ(ShownIds(0), (std::vector<std::string>{"o3", "o1"}));
}

// A cache that names none of the section's offers would hide it for good: the section picks anew.
TEST_F(RotationTest, CacheOfUnknownIdsPicksAnew) {
    engine::PlayerPrefs::SetString("Daily_CachedOffers", "old1,old2,");
    StartStore({{"Daily", Offers({}, {"o1", "o2"}), 2, 3600}});
    ShopController::OpenShop(false);
    EXPECT_EQ(ShownIds(0).size(), 2u);
}

// -1 is no deadline: no countdown and no new rotation, the picks and the used flags stay.
TEST_F(RotationTest, NoDeadlineNeverRotates) {
    StartStore({{"Daily", Offers({"gift"}, {"o1", "o2"}), 2, -1}});
    ShopController::OpenShop(false);
    const std::string cached = engine::PlayerPrefs::GetString("Daily_CachedOffers");
    const int before = ShopSectionUI::RotationCount();
    // A rotation would clear the used flag this sets, so finding it still 1 after ten seconds
    // shows that none ran.
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
    Run(10);
    EXPECT_EQ(ShopSectionUI::RotationCount(), before);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Daily_CachedOffers"), cached);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gift_IsUsed"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Daily_EndOfRotation"));
    EXPECT_FALSE(Section(0)->RemainingTimeCoroutine.running());
}

TEST_F(RotationTest, CountdownAtOneSecondRotatesOnItsNextTick) {
    StartStore({{"Daily", Offers({"gift"}, {"o1", "o2"}), 2, 3600}});
    // Brings the deadline to one second from now. It has to be stored before the store opens,
    // because the section takes its remaining time from it when it is built.
    engine::PlayerPrefs::SetString("Daily_EndOfRotation", std::to_string(LocalSecondsNow() + 1));
    ShopController::OpenShop(false);
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
    // Obtaining the gift asks for a rebuild, which this step carries out; the section read below
    // belongs to the new window.
    Step();
    const int before = ShopSectionUI::RotationCount();
    EXPECT_EQ(Section(0)->currentRemainingTime, 1);
    // Runs just past the one-second tick. The deadline expected below is worked out from the clock
    // after the run, so it matches only while that is still the second in which the rotation took
    // place.
    Run(1.05f);
    EXPECT_EQ(ShopSectionUI::RotationCount(), before + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gift_IsUsed"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Daily_EndOfRotation"), std::to_string(LocalSecondsNow() + 3600));
    EXPECT_EQ(ShownIds(0).size(), 2u);
    EXPECT_EQ(ShopUI::LiveCount(), 1);
}

TEST_F(RotationTest, RestartPastTheDeadlinePicksAnew) {
    const std::vector<SectionSpec> catalogue = {{"Daily", Offers({"gift"}, {"o1", "o2", "o3"}), 2, 3600}};
    StartStore(catalogue);
    ShopController::OpenShop(false);
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
    ShopController::CloseShop(false);
    // 4000 s is past the 3600 s rotation. The deadline and the used flag stay in the preferences,
    // so the restarted store finds them out of date when it opens.
    clock->Advance(engine::TimeSpan::FromSeconds(4000));
    RestartStore(catalogue);
    const int before = ShopSectionUI::RotationCount();
    ShopController::OpenShop(false);
    EXPECT_EQ(ShopSectionUI::RotationCount(), before + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gift_IsUsed"), 0);
    EXPECT_TRUE(ShopController::TryGettingOffer("gift"));
}

// A cached limited offer that was obtained keeps its room in the section but gets no tile.
TEST_F(RotationTest, ObtainedCachedOfferKeepsItsRoom) {
    engine::PlayerPrefs::SetString("Daily_CachedOffers", "lim,o1,");
    StartStore({{"Daily", {{.id = "lim", .limited = true}, {.id = "o1"}, {.id = "o2"}}, 2, 3600}});
    // Obtained before the window is built, so the section meets a cached pick that it can no
    // longer offer.
    EXPECT_TRUE(ShopController::TryGettingOffer("lim"));
    ShopController::OpenShop(false);
    EXPECT_EQ(ShownIds(0), std::vector<std::string>{"o1"});
    auto* box = Section(0)->GetComponent<engine::RectTransform>();
    // The factor 2 counts both cached picks, lim included, so the width is 700 although one tile
    // is shown. o2 is not drawn in to fill the room.
    EXPECT_FLOAT_EQ(box->rect().width, 2 * 320 + 40 + 20);
    EXPECT_FLOAT_EQ(box->rect().height, 400 + 120);
}

TEST_F(RotationTest, SectionWithNothingToShowIsHidden) {
    StartStore({{"Gone", {{.id = "x", .limited = true}}}, {"Kept", {{.id = "y"}}}});
    EXPECT_TRUE(ShopController::TryGettingOffer("x"));
    ShopController::OpenShop(false);
    // The hidden section leaves no gap in the list: Kept, second in the catalogue, is found at
    // index 0.
    ASSERT_NE(Section(0), nullptr);
    EXPECT_EQ(Section(0)->SectionConfig.SectionName, "Kept");
    EXPECT_EQ(Section(1), nullptr);
}

TEST_F(RotationTest, ExpiredTileRebuildsWithoutTheOffer) {
    StartStore({{"Specials", {{.id = "starter", .duration = 2, .prefab = "TimedOfferTile"}, {.id = "plain"}}}});
    ShopController::OpenShop(false);
    EXPECT_EQ(ShownIds(0).size(), 2u);
    // Four seconds outlast the starter offer's two and leave time for the rebuild that follows.
    Run(4);
    EXPECT_EQ(ShownIds(0), std::vector<std::string>{"plain"});
    EXPECT_EQ(ShopUI::LiveCount(), 1);
}

TEST_F(RotationTest, ItemsBeyondTheSlotsAreNotShown) {
    StartStore({{"Main", {{.id = "big", .items = {{"item-cash", false}, {"item-vip-rush", false}, {"item-fill-shelves", false}}}}}});
    ShopController::OpenShop(false);
    ShopOfferUI* tile = Section(0)->allOffers.at(0).get();
    // The tile has two name texts, so the first two of the three items are shown, in catalogue
    // order. OfferSpec writes an item's id as its name too, which is why the text equals the id.
    ASSERT_EQ(tile->ItemNameTexts.size(), 2u);
    EXPECT_EQ(tile->ItemNameTexts[1]->text, "item-vip-rush");
}

// A tile shows its offer's duration in whole seconds; one beyond the 64-bit range (a remote catalogue's 1e20)
// shows the longest time text rather than whatever an unguarded conversion makes of it.
TEST_F(RotationTest, ATileShowsItsDurationSaturated) {
    // 90.7 loses its fraction and shows as 90 s. The 64-bit range ends near 9.2e18, so 1e20 and
    // -1e20 are held at its two ends; their expected texts come from TimeText itself, so these
    // cases check the limits and not the format.
    const std::pair<float, std::string> cases[] = {
        {90.7f, "00:01:30"},
        {1e20f, TimeText(std::numeric_limits<int64_t>::max())},
        {-1e20f, TimeText(std::numeric_limits<int64_t>::min())},
    };
    for (const auto& [duration, text] : cases) {
        // Inactive: only the set-up writes the text, no countdown over it.
        engine::GameObject* go = world.CreateObject("Tile");
        go->SetActive(false);
        auto* tile = go->AddComponent<ShopOfferUI>();
        tile->OfferDurationText.reset(world.CreateObject("Duration", &go->transform())->AddComponent<engine::Text>());
        ShopOfferConfig offer;
        offer.OfferID = "long";
        offer.OfferDuration = duration;
        tile->Setup(offer);
        EXPECT_EQ(tile->OfferDurationText->text, text) << duration;
        engine::Destroy(go);
    }
}

// A full day moves in front of a dot, so 86400 s reads 1.00:00:00, and a negative time carries one
// sign before the whole text.
TEST(ShopTimeText, FormatsWholeSeconds) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {86400, "1.00:00:00"}, {-5, "-00:00:05"}};
    for (auto& [seconds, text] : cases) EXPECT_EQ(TimeText(seconds), text) << seconds;
}

}  // namespace
}  // namespace shop_test
