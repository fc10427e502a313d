// Promotions: which popup shows after a closed interstitial, and when nothing does.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/PlayerPrefs.h"
#include "store/StoreTestSupport.h"
#include "store/promotions/Promotions.h"
#include "store/promotions/PromotionsFixture.h"

using namespace engine;

namespace {

class PromotionsTest : public promotions_test::PromotionsFixture {};

// Closes an interstitial `closeAt` seconds of real time after launch.
struct TurnCase {
    const char* name;
    // Nothing here leaves the key unstored, as on a first launch.
    std::optional<int> lastShown;
    std::optional<double> hoursSinceLast;  // nothing: no stored date
    const char* storedDate;                // used when set instead of hoursSinceLast
    bool noAds;
    bool promotionsOn;
    float closeAt;
    int expected;  // -1: nothing shows
};

class PromotionTurns : public PromotionsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PromotionTurns, ShowsTheNextPopupOnlyWhenEligible) {
    const TurnCase& c = GetParam();
    // The preferences are written before StartPromotions, the way an earlier launch would have
    // left them.
    if (c.lastShown) PlayerPrefs::SetInt(Promotions::LastShownKey, *c.lastShown);
    if (c.hoursSinceLast) PlayerPrefs::SetString(Promotions::LastDateKey, DateTime::Now().AddHours(-*c.hoursSinceLast).ToBinaryText());
    if (c.storedDate) PlayerPrefs::SetString(Promotions::LastDateKey, c.storedDate);
    StartPromotions(3, c.promotionsOn);
    ads->noAds = c.noAds;
    // Starting up has already used some real time, so only the remainder is run. The close then
    // falls at closeAt counted from launch, not from this line.
    Run(c.closeAt - static_cast<float>(world.time().realtimeSinceStartup), 0.5f);
    ads->interstitialClosed.Invoke(false);  // the result does not matter
    Run(0.1f);

    EXPECT_EQ(ShownIndex(), c.expected);
    if (c.expected >= 0) {
        EXPECT_EQ(PlayerPrefs::GetInt(Promotions::LastShownKey, -1), c.expected);
        DateTime stored;
        ASSERT_TRUE(DateTime::TryParseBinaryText(PlayerPrefs::GetString(Promotions::LastDateKey), stored));
        EXPECT_LT(std::abs((DateTime::Now() - stored).TotalSeconds()), 1.0);
    } else {
        // Here -7 stands for "no value stored" on both sides, so the check fails if the index
        // moved and also if a key was written where there was none.
        EXPECT_EQ(PlayerPrefs::GetInt(Promotions::LastShownKey, -7), c.lastShown.value_or(-7));
    }
}

// With three popups the turn after index 2 is (2 + 1) mod 3 = 0. Closing at 299 s and at 301 s
// brackets the wait after launch. Sixteen hours since the last popup is enough; 15.9 is 360 s
// short of that, more than the 301 s of the run, so it stays too soon even if the clock moves
// along.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionTurns,
    ::testing::Values(TurnCase{"AfterTheLastComesTheFirst", 2, 20.0, nullptr, false, true, 301, 0},
                      TurnCase{"FirstEverIsPopup0", std::nullopt, std::nullopt, nullptr, false, true, 301, 0},
                      TurnCase{"NextInTurn", 0, 16.0, nullptr, false, true, 301, 1},
                      TurnCase{"TooSoonAfterLaunch", 0, 20.0, nullptr, false, true, 299, -1},
                      TurnCase{"TooSoonAfterTheLastOne", 0, 15.9, nullptr, false, true, 301, -1},
                      TurnCase{"UnreadableDateIsLongAgo", 1, std::nullopt, "not a date", false, true, 301, 2},
                      TurnCase{"NoAdsMode", 0, 20.0, nullptr, true, true, 301, -1},
                      TurnCase{"PromotionsSwitchedOff", 0, 20.0, nullptr, false, false, 301, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct IndexCase {
    const char* name;
    int lastShown;
    int count;
    int expected;
};
class PromotionIndex : public PromotionsTest, public ::testing::WithParamInterface<IndexCase> {};

// The stored index is only a number: whatever it holds, the turn lands on a popup of the list.
TEST_P(PromotionIndex, StaysInRange) {
    const IndexCase& c = GetParam();
    PlayerPrefs::SetInt(Promotions::LastShownKey, c.lastShown);
    StartPromotions(c.count, true);
    EXPECT_EQ(promotions->NextIndex(), c.expected);
}

// The turn is the stored index plus one, wrapped into 0 to count - 1. For -5 that is -4, whose
// remainder by 3 is -1 in C++ and has to be lifted to 2. INT_MAX plus one does not fit an int;
// taken in a wider type it is 2147483648, which leaves 2. With no popups there is nothing to
// divide by, and the answer is -1.
INSTANTIATE_TEST_SUITE_P(Cases, PromotionIndex,
                         ::testing::Values(IndexCase{"Wraps", 2, 3, 0}, IndexCase{"Negative", -5, 3, 2},
                                           IndexCase{"Largest", INT_MAX, 3, 2}, IndexCase{"OnePopup", 4, 1, 0},
                                           IndexCase{"NoPopups", 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionsTest, WithoutPopupsWarnsAndStoresNothing) {
    // With TimerForPromotion at 0 a close after one second is already late enough, where the turn
    // cases need five minutes.
    StartPromotions(0, true, {{"TimerForPromotion", "0"}});
    Run(1);
    ads->interstitialClosed.Invoke(true);
    EXPECT_TRUE(Warned("No promotion popup to show"));
    // Neither key is written, so a close that shows nothing uses up neither the turn nor the
    // waiting time.
    EXPECT_FALSE(PlayerPrefs::HasKey(Promotions::LastShownKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(Promotions::LastDateKey));
}

TEST_F(PromotionsTest, SecondCloseWithinTheIntervalShowsNothingMore) {
    StartPromotions(3, true, {{"TimerForPromotion", "0"}});
    Run(1);
    ads->interstitialClosed.Invoke(true);
    ASSERT_EQ(ShownIndex(), 0);
    popups[0]->hide();
    // Gives the popup time to slide out and switch off. Without it, the -1 expected below could
    // not tell a new popup from the old one still leaving.
    Run(1);
    ads->interstitialClosed.Invoke(true);
    Run(0.1f);
    EXPECT_EQ(ShownIndex(), -1);
    // The launch wait is 0 here, so only the interval since the last popup held the second close
    // back. Once 16 hours have passed, the turn moves on to popup 1.
    clock->Advance(TimeSpan::FromHours(16));
    ads->interstitialClosed.Invoke(true);
    Run(0.1f);
    EXPECT_EQ(ShownIndex(), 1);
}

// A floor switch or restart may take the promotions away; a later close must not reach them.
TEST_F(PromotionsTest, DestroyedPromotionsIgnoreLaterCloses) {
    StartPromotions(3, true, {{"TimerForPromotion", "0"}});
    Run(1);
    Destroy(&promotions->gameObject());
    Run(0.1f);
    EXPECT_EQ(Promotions::Instance(), nullptr);
    // The event outlives the Promotions object. The key staying absent shows that no popup's turn
    // was recorded by this close.
    ads->interstitialClosed.Invoke(true);
    EXPECT_FALSE(PlayerPrefs::HasKey(Promotions::LastShownKey));
}

// The list keeps its two entries after the destroy, and the first turn falls on the dead one. The
// close does not move on to popup 1: it warns, and the turn is not recorded.
TEST_F(PromotionsTest, DestroyedPopupInTheListIsSkippedWithAWarning) {
    StartPromotions(2, true, {{"TimerForPromotion", "0"}});
    Run(1);
    Destroy(&popups[0]->gameObject());
    Run(0.1f);
    ads->interstitialClosed.Invoke(true);
    EXPECT_TRUE(Warned("Promotion popup 0 is missing"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Promotions::LastShownKey));
}

}  // namespace
