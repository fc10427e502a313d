/*
 * Checks the notification bar's texts, the showing and hiding of its items, their click actions
 * and the focus pop. The HudTexts cases call the formatting functions alone; the HudTest cases
 * call Build, toggle items on hud, and compare positions, active flags, click counts or log lines,
 * mostly after advancing time. Sliding items start beside a resting place and must end exactly on
 * it, whether they finish shown or hidden. Ticket counts are read from PlayerPrefs, and a
 * HudAction may name an owner whose destruction silences it.
 */
#include <gtest/gtest.h>

#include "core/gamemanager/CurrentGame.h"
#include "ui/hud/HudFixture.h"
#include "ui/hud/HudTexts.h"

using namespace engine;
using hud_test::HudTest;

namespace {

// Shared by two tests: the formatting test reads only count and text, the HUD test also the two
// marks. These are opposites in every row: a count above zero shows the badge, zero or less the ad
// mark.
struct BadgeCase {
    int count;
    const char* text;
    bool badge, adMark;
};

TEST(HudTexts, TicketBadgeCapsAt99Plus) {
    const BadgeCase cases[] = {{0, "0", false, true}, {1, "1", true, false}, {99, "99", true, false},
                               {100, "99+", true, false}, {5000, "99+", true, false}};
    for (const auto& c : cases) EXPECT_EQ(hud::TicketBadgeText(c.count), c.text) << c.count;
}

TEST(HudTexts, CountdownsReadTheirParts) {
    struct Case {
        TimeSpan left;
        const char* minutesSeconds;
        const char* hoursMinutesSeconds;
    };
    // The short form shows the minutes part, not total minutes: 1 h 2 min 5 s reads 2:05, not
    // 62:05. Seconds are padded to two digits in both forms, the leading unit is not.
    const Case cases[] = {
        {TimeSpan(1, 2, 5), "2:05", "1:02:05"},
        {TimeSpan(0, 4, 5), "4:05", "0:04:05"},
        {TimeSpan(1, 2, 3), "2:03", "1:02:03"},
        // Whole hours, days included: 30 h is not 6 h.
        {TimeSpan(30, 0, 0), "0:00", "30:00:00"},
        {TimeSpan(0, 0, 0), "0:00", "0:00:00"},
        // A countdown that has run out stands at zero rather than showing a minus.
        {TimeSpan(0, 0, -7), "0:00", "0:00:00"},
        {TimeSpan(-2, -3, 0), "0:00", "0:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hud::MinutesSecondsText(c.left), c.minutesSeconds) << c.hoursMinutesSeconds;
        EXPECT_EQ(hud::HoursMinutesSecondsText(c.left), c.hoursMinutesSeconds);
    }
}

TEST_F(HudTest, TicketBadgesShowCountOrAdMark) {
    Build();
    // The order matters: 0 follows 100, so the badge has to be switched off again after being on.
    // A negative count keeps its sign in the text but is treated like no tickets.
    const BadgeCase cases[] = {{99, "99", true, false}, {100, "99+", true, false}, {0, "0", false, true}, {-3, "-3", false, true}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("rushTicket", c.count);
        PlayerPrefs::SetInt("vipDayTicket", c.count);
        // Writing the prefs does not touch the bar by itself; the badges are read again here.
        hud->UpdateTicketBadges();
        EXPECT_EQ(hud->_customerRushTicketText->text, c.text);
        EXPECT_EQ(hud->_customerRushBadge->activeSelf(), c.badge) << c.count;
        EXPECT_EQ(hud->_customerRushAdIcon->activeSelf(), c.adMark) << c.count;
        EXPECT_EQ(hud->_vipDayTicketText->text, c.text);
        EXPECT_EQ(hud->_vipDayBadge->activeSelf(), c.badge);
        EXPECT_EQ(hud->_vipDayAdIcon->activeSelf(), c.adMark);
    }
}

TEST_F(HudTest, ShowingAShownBannerChangesNothing) {
    Build();
    int clicks = 0;
    hud->ToggleCustomerRush(true, kSlide, false, HudAction([&] { ++clicks; }));
    Run(1);
    const Vec2 rest = hud->_customerRushNotification->anchoredPosition();
    // Changed while the banner is up, so the text staying at "0" shows that the second call
    // stopped before its badge refresh.
    PlayerPrefs::SetInt("rushTicket", 7);
    // Adds 100 so that the total tells the cases apart: 1 means ignored, 100 replaced, 101 added.
    hud->ToggleCustomerRush(true, kSlide, false, HudAction([&] { clicks += 100; }));
    Step();
    EXPECT_EQ(hud->_customerRushNotification->anchoredPosition(), rest) << "no second slide-in";
    EXPECT_EQ(hud->_customerRushTicketText->text, "0") << "no badge refresh";
    hud->_customerRushButton->Press();
    EXPECT_EQ(clicks, 1) << "the first action only, once";
}

TEST_F(HudTest, ShowingDuringSlideOutDoesNothingThenItHidesAtItsRestingPlace) {
    Build();
    hud->ToggleCustomerRush(true, kSlide, false, {});
    Run(1);
    const Vec2 rest = hud->_customerRushNotification->anchoredPosition();
    EXPECT_EQ(rest, (Vec2{130, -330}));
    hud->ToggleCustomerRush(false, kSlide, false, {});
    Run(0.2f);
    // Halfway through the 0.4 s slide-out. The item is still active, so this call is dropped and
    // the slide runs on to its end.
    hud->ToggleCustomerRush(true, kSlide, false, {});
    EXPECT_TRUE(Shown(hud->_customerRushNotification)) << "still counts as shown";
    Run(0.4f);
    EXPECT_FALSE(Shown(hud->_customerRushNotification));
    EXPECT_EQ(hud->_customerRushNotification->anchoredPosition(), rest);
}

TEST_F(HudTest, SlidesGoOffTheirOwnSide) {
    Build();
    hud->ToggleShopButton(true, kSlide);
    hud->ToggleDoubleIncome(true, kSlide);
    // Read before any time passes: the toggle itself moves the item 500 to its side, -100 + 500 =
    // 400 here and 130 - 500 = -370 for the banner.
    EXPECT_EQ(hud->_shopButtonRT->anchoredPosition(), (Vec2{400, -440})) << "right-edge items come from the right";
    EXPECT_EQ(hud->_doubleIncomeNotification->anchoredPosition(), (Vec2{-370, -730})) << "banners from the left";
    Run(1);
    EXPECT_EQ(hud->_shopButtonRT->anchoredPosition(), (Vec2{-100, -440}));
    // The list has an order of its own: the shop was shown first but comes second.
    EXPECT_EQ(hud->ShownItems(), "doubleIncome,shop");
}

// Quick toggles never strand an item mid-slide: its resting place is the one before the first slide.
TEST_F(HudTest, ReplayedSlideInKeepsTheRestingPlace) {
    Build();
    // Each repeat lands 0.1 s into a 0.4 s slide. Taking the position at that moment as the
    // resting place would move it further off each time.
    for (int i = 0; i < 3; ++i) {
        hud->ToggleShopButton(true, kSlide);
        Run(0.1f);
    }
    hud->ToggleShopButton(false, kSlide);
    Run(0.1f);
    // Unlike the rush banner, the shop button is brought back by a show during its slide-out.
    hud->ToggleShopButton(true, kSlide);
    Run(1);
    EXPECT_EQ(hud->_shopButtonRT->anchoredPosition(), (Vec2{-100, -440}));
    EXPECT_TRUE(Shown(hud->_shopButtonRT));
}

// The info desk shows its buttons again after every floor round trip: each showing used to add one more
// listener, so one click ran the desk's action once per visit, also for desks that had been unloaded.
TEST_F(HudTest, InfoDeskClickRunsOnlyTheLatestLiveAction) {
    Build();
    GameObject* oldDesk = world.CreateObject("OldDesk");
    GameObject* newDesk = world.CreateObject("NewDesk");
    int oldClicks = 0, newClicks = 0;
    hud->ToggleInfoDeskButton(true, kSlide, HudAction([&] { ++oldClicks; }, oldDesk));
    hud->ToggleInfoDeskButton(true, kSlide, HudAction([&] { ++oldClicks; }, oldDesk));
    hud->_infoDeskButton->Press();
    EXPECT_EQ(oldClicks, 1) << "a showing while shown replaces the action";
    // The old desk still exists here, so its silence comes from the replacement and not from its
    // owner's end.
    hud->ToggleInfoDeskButton(true, kSlide, HudAction([&] { ++newClicks; }, newDesk));
    hud->_infoDeskButton->Press();
    EXPECT_EQ(oldClicks, 1);
    EXPECT_EQ(newClicks, 1);
    Destroy(newDesk);
    // Lets the destruction take effect before the next press.
    Step();
    hud->_infoDeskButton->Press();
    EXPECT_EQ(newClicks, 1) << "the action died with its desk";
    hud->ToggleInfoDeskButton(false, kSlide, {});
    // Hiding takes the listener itself away, rather than leaving one that does nothing.
    EXPECT_EQ(hud->_infoDeskButton->onClick.Count(), 0u);
}

TEST_F(HudTest, ABannerActionDiesWithItsOwner) {
    Build();
    GameObject* desk = world.CreateObject("Desk");
    int clicks = 0;
    // The empty action is the desk button's; the other two belong to the rush and VIP banners and
    // share one counter, so one press of each gives 2.
    hud->ToggleAllInfoDeskRelated(true, kSlide, {}, HudAction([&] { ++clicks; }, desk), HudAction([&] { ++clicks; }, desk));
    EXPECT_TRUE(log.contains("Info desk toggle: True"));
    EXPECT_TRUE(log.containsSubstring("INFO RT: ("));
    hud->_customerRushButton->Press();
    hud->_vipDayButton->Press();
    EXPECT_EQ(clicks, 2);
    Destroy(desk);
    Step();
    hud->_customerRushButton->Press();
    hud->_vipDayButton->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(HudTest, HidingRemovesTheClick) {
    Build();
    int clicks = 0;
    hud->ToggleVIPDay(true, kSlide, false, HudAction([&] { ++clicks; }));
    hud->ToggleVIPDay(false, kSlide, false, {});
    // No time has passed since the hide, so the click must be gone when the slide-out starts, not
    // when it ends.
    hud->_vipDayButton->Press();
    EXPECT_EQ(clicks, 0);
}

// A click that tears the HUD down (a floor switch from a button) leaves nothing dangling.
TEST_F(HudTest, ClickThatDestroysTheHud) {
    Build();
    hud->ToggleCustomerRush(true, kSlide, false, HudAction([&] { Destroy(root); }));
    // Leaves the 0.4 s slide unfinished, so the HUD goes while both a slide and its own button's
    // click are running.
    Run(0.1f);
    hud->_customerRushButton->Press();
    Run(1);
    // Getting here without a crash is the whole check.
    SUCCEED();
}

TEST_F(HudTest, FocusPopsAtThePopupPlaceAndReturns) {
    Build();
    hud->ToggleCustomerRush(true, kSlide, true, {});
    EXPECT_TRUE(dark->activeSelf());
    EXPECT_EQ(hud->_customerRushNotification->transform().localScale(), (Vec3{0, 0, 0}));
    // Compared in world space, because the banner and the popup place have different parents'
    // offsets to rest at; the banner is moved there in the toggle call itself.
    EXPECT_NEAR(hud->_customerRushNotification->transform().position().y, popup->transform().position().y, 0.01f);
    Run(0.65f);
    EXPECT_NEAR(hud->_customerRushNotification->transform().localScale().x, 1.2f, 0.02f);
    // About 2.05 s after the toggle the pop, the return and the closing punch are all over, and
    // the scale is back from 1.2 to 1.
    Run(0.6f + 0.4f + 0.4f);
    EXPECT_FALSE(dark->activeSelf()) << "the backdrop goes when the punch ends";
    EXPECT_FALSE(hud->IsFocusing());
    EXPECT_EQ(hud->_customerRushNotification->anchoredPosition(), (Vec2{130, -330}));
    EXPECT_NEAR(hud->_customerRushNotification->transform().localScale().x, 1, 1e-4f);
}

TEST_F(HudTest, HidingMidFocusSlidesOutFromTheRestingPlace) {
    Build();
    hud->ToggleVIPDay(true, kSlide, true, {});
    Run(0.3f);
    // Comes before the pop has reached full size. The backdrop must go at once, while place and
    // scale only have to be restored by the end of the slide-out.
    hud->ToggleVIPDay(false, kSlide, false, {});
    EXPECT_FALSE(dark->activeSelf());
    Run(1);
    EXPECT_FALSE(Shown(hud->_vipDayNotification));
    EXPECT_EQ(hud->_vipDayNotification->anchoredPosition(), (Vec2{130, -530}));
    EXPECT_EQ(hud->_vipDayNotification->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(HudTest, DoubleIncomeLogsItsWay) {
    Build();
    hud->ToggleDoubleIncome(true, kSlide);
    hud->ToggleDoubleIncome(true, kSlide);
    // Both calls log the toggle, but the second stops at the already shown item, so "active"
    // appears once.
    EXPECT_EQ(CountLines("Double income toggled: True"), 2);
    EXPECT_EQ(CountLines("Double income active"), 1);
    hud->ToggleDoubleIncome(false, kSlide);
    Run(0.2f);
    EXPECT_FALSE(HasLine("Double income closed")) << "only at the end of the slide";
    Run(0.3f);
    EXPECT_TRUE(HasLine("Double income toggled: False"));
    EXPECT_TRUE(HasLine("Double income closed"));
    EXPECT_FALSE(Shown(hud->_doubleIncomeNotification));
}

TEST_F(HudTest, EscalatorShowsOnceAndAlwaysHides) {
    Build();
    hud->ToggleEscalatorButton(true, kSlide);
    Run(1);
    hud->ToggleEscalatorButton(true, kSlide);
    // Read straight after the second call: a replay would already have moved the button to its
    // off-side start.
    EXPECT_EQ(hud->_escalatorButtonRT->anchoredPosition(), (Vec2{-100, -620})) << "no replay while shown";
    hud->ToggleEscalatorButton(false, kSlide);
    Run(1);
    EXPECT_FALSE(Shown(hud->_escalatorButtonRT));
}

// With "NoAdsOnUI" off neither the start (no reset) nor an interstitial's close (reset) shows it.
class NoAdsTest : public HudTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(NoAdsTest, ButtonFollowsTheRemoteSwitch) {
    Build({{"NoAdsOnUI", GetParam().first}});
    hud->ToggleNoAdsButton(true, kSlide, false);
    Run(1);
    // The last argument asks for a reset; with the switch off, even that must leave the button
    // hidden.
    hud->ToggleNoAdsButton(true, 0.6f, true);
    Run(1);
    EXPECT_EQ(Shown(hud->_noAdsButton), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Remote, NoAdsTest,
                         ::testing::Values(std::pair<const char*, bool>{"true", true}, std::pair<const char*, bool>{"false", false}));

TEST_F(HudTest, BoostLookFollowsActivation) {
    Build();
    hud->ToggleActivationCustomerRush(true);
    EXPECT_EQ(hud->_rushButtonImg->sprite, "active");
    EXPECT_EQ(hud->_rushButtonBG->color, Color::green());
    // A running boost cannot be clicked again until it is deactivated.
    EXPECT_FALSE(hud->_customerRushButton->interactable);
    hud->ToggleActivationCustomerRush(false);
    EXPECT_EQ(hud->_rushButtonImg->sprite, "default");
    EXPECT_EQ(hud->_rushButtonBG->color, Color::white());
    EXPECT_TRUE(hud->_customerRushButton->interactable);
}

TEST_F(HudTest, InfoDeskWithoutAButtonIsIgnored) {
    Build();
    hud->_infoDeskRT.reset();
    // With no item to show, the call returns before its log line and never runs the action, which
    // would fail the test.
    hud->ToggleInfoDeskButton(true, kSlide, HudAction([] { FAIL(); }));
    EXPECT_FALSE(log.containsSubstring("INFO RT"));
}

}  // namespace
