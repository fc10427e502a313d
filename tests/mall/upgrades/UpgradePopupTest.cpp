// The popup's slides and the player's hold: reopening mid-slide lands on the resting place, closing hides
// and releases, a locked popup stays, and a popup destroyed while open lets the player go.
#include "core/gamemanager/WindowAds.h"
#include "tests/mall/upgrades/UpgradeFixture.h"

using namespace engine;
using namespace upgrades_test;

namespace {

class PopupTest : public UpgradeTest {
protected:
    void SetUp() override {
        StartWithPlayer();
        popup = MakePopup();
        owner = MakeOwner({MakeUpgrade("Speed", UpgradeType::Speed, {0, 100}, {0, 1}),
                           MakeUpgrade("Stacking", UpgradeType::Stacking, {0, 100}, {0, 1}),
                           MakeUpgrade("StackingSpeed", UpgradeType::StackingSpeed, {0, 100}, {0, 1})});
        // Taken before the first showClass, which moves the panel; later checks compare against
        // this place.
        rest = popup->insideRect->anchoredPosition();
    }
    Vec2 Panel() const { return popup->insideRect->anchoredPosition(); }
    // Looks for this popup among the blockers, so a hold by something else does not count.
    bool PlayerHeld() const { return playerMovement->Blockers().count(popup) > 0; }

    UpgradePopup* popup = nullptr;
    TestOwner* owner = nullptr;
    Vec2 rest{};
};

TEST_F(PopupTest, ReopeningMidSlideLandsOnTheRestingPlace) {
    popup->showClass(*owner);
    Run(0.1f);
    EXPECT_NE(Panel(), rest);  // on its way down
    // Opened three times, 0.1 s apart, with the panel still moving. If an opening took the panel's
    // current place as its resting place, the final position would drift from `rest`.
    popup->showClass(*owner);
    Run(0.1f);
    popup->showClass(*owner);
    Run(0.6f);
    EXPECT_EQ(Panel(), rest);
    EXPECT_EQ(popup->RestPosition(), rest);

    // Closing and reopening while the panel slides out.
    popup->hideClass();
    // Still inside the slide out, so the reopening has to take over from a closing that has not
    // finished.
    Run(0.15f);
    popup->showClass(*owner);
    Run(0.6f);
    EXPECT_EQ(Panel(), rest);
    EXPECT_TRUE(popup->Open());
}

TEST_F(PopupTest, ClosingHidesReleasesAndRaisesOnce) {
    int finished = 0;
    popup->CloseAnimationFinished().Add([&] { ++finished; });
    popup->showClass(*owner);
    Run(0.5f);
    EXPECT_TRUE(PlayerHeld());
    popup->closeButton->Press();
    Run(0.1f);
    // Pressing the button only starts the closing. The popup counts as open until the slide ends,
    // somewhere between 0.1 and 0.5 s after the press.
    EXPECT_TRUE(popup->Open());  // still sliding out
    Run(0.4f);
    EXPECT_FALSE(popup->Open());
    EXPECT_FALSE(PlayerHeld());
    EXPECT_EQ(Panel(), rest);
    EXPECT_EQ(finished, 1);
    std::vector<std::pair<bool, float>> switches;
    // Set only after the first closing is over, so the list holds just the switch made by the
    // second hideClass, with the delay of 4 read from the remote value.
    WindowAds::observer = [&](bool on, float delay) { switches.emplace_back(on, delay); };
    remote->values["InterstitialToggleDelay"] = "4";
    popup->hideClass();  // closed already: no second slide, but the interstitials are re-armed
    // The observer is shared beyond this test and captures a local by reference, so it is cleared
    // before that local goes.
    WindowAds::observer = nullptr;
    Run(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(popup->Open());
    EXPECT_EQ(switches, (std::vector<std::pair<bool, float>>{{true, 4.f}}));
}

TEST_F(PopupTest, LockedPopupStaysOpenAndHidesItsCloseButton) {
    popup->showClass(*owner);
    popup->LockPopup(true);
    EXPECT_FALSE(popup->closeButton->gameObject().activeSelf());
    popup->hideClass();
    // Longer than the 0.5 s in which an unlocked popup closes, so a slide out started despite the
    // lock would have finished.
    Run(0.6f);
    EXPECT_TRUE(popup->Open());
    EXPECT_EQ(Panel(), rest);
    popup->LockPopup(false);
    popup->hideClass();
    Run(0.6f);
    EXPECT_FALSE(popup->Open());
}

TEST_F(PopupTest, SlidesRunWhileTheGameIsFrozen) {
    remote->values["FreezeOnUI"] = "true";
    popup->showClass(*owner);
    EXPECT_TRUE(gm->frozen());
    // The game is frozen during this run, so the panel arrives only if the slide does not depend
    // on game time.
    Run(0.6f);
    EXPECT_EQ(Panel(), rest);
    popup->hideClass();
    // Checked with no frame run since hideClass: the freeze ends when closing starts, not when the
    // slide ends.
    EXPECT_FALSE(gm->frozen());
}

TEST_F(PopupTest, DestroyedWhileOpenLetsThePlayerGo) {
    popup->showClass(*owner);
    Run(0.1f);
    ASSERT_TRUE(PlayerHeld());
    // Destroyed without hideClass, 0.1 s into the slide. The run that follows outlasts the rest of
    // that slide, so the release has to come from the destruction itself.
    Destroy(&popup->gameObject());
    Run(0.6f);
    EXPECT_FALSE(PlayerHeld());
}

TEST_F(PopupTest, SlotsFoundByType) {
    EXPECT_EQ(popup->GetSlotByType(UpgradeType::Stacking)->Type(), UpgradeType::Stacking);
    // A type without a row in the template gives null, so callers have to check the result.
    EXPECT_EQ(popup->GetUpgradeSlotByType(UpgradeType::HireEmployee), nullptr);
}

}  // namespace
