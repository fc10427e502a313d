// The reward prompt: each showing gives its caller one right answer, whatever the player does and
// whatever replaces or destroys the prompt meanwhile.
#include <gtest/gtest.h>

#include "core/wallet/IRewardedOffer.h"
#include "store/ads/AdsStoreFixture.h"

using namespace engine;
using namespace ads_store_test;

namespace {
// Members are public, and `ads` is brought in again, so that the functions in the table of player
// choices can reach them from outside the class.
class RewardedPopupTest : public AdsStoreTest {
public:
    void SetUp() override {
        Start(OpenPacing());
        prompt = MakePrompt();
    }
    // Opens the prompt for an amount of 250 with no collectible. `lock` stops the player from
    // moving while it is open; `origin` is the place he may not walk away from.
    void Open(bool freeClaim, Answers& a, bool lock = false, std::optional<Vec3> origin = std::nullopt) {
        prompt.popup->showClass(250, "money_bag_rewarded", nullptr, freeClaim, a.Callback(), lock, origin);
    }
    PromptParts prompt;
    using AdsStoreTest::ads;
};

// The two indexes differ on purpose of the check: a prompt that took the general image index 5 in
// place of the bag index 2 would pick a picture that does not exist in the test.
struct Bag : IPromptCollectible {
    std::string CollectibleTitle() const override { return "Money bag"; }
    int CollectibleImageIndex() const override { return 5; }
    std::optional<int> MoneyBagIndex() const override { return 2; }
};
}  // namespace

TEST_F(RewardedPopupTest, PlayerChoicesGiveTheirCodes) {
    struct Case {
        const char* name;
        bool freeClaim;
        std::function<void(RewardedPopupTest&)> act;
        int code;
    };
    const Case cases[] = {
        {"free claim", true, [](RewardedPopupTest& t) { t.prompt.claim->Press(); }, 1},
        {"watched the video", false, [](RewardedPopupTest& t) {
             t.prompt.popup->OnRewardedButtonClick();
             t.ads->EndRewarded(true);
         }, 1},
        {"video failed", false, [](RewardedPopupTest& t) {
             t.prompt.popup->OnRewardedButtonClick();
             t.ads->EndRewarded(false);
         }, -1},
        {"no thanks", false, [](RewardedPopupTest& t) { t.prompt.popup->OnNoThanksButtonClick(); }, -1},
        {"background", true, [](RewardedPopupTest& t) { t.prompt.popup->OnBGCloseButtonClick(); }, -1},
    };
    // The prompt built in code leaves the claim button without a listener, so the press in the
    // first case would do nothing without this.
    prompt.claim->onClick.Add([this] { prompt.popup->OnRewardedButtonClick(); });
    for (const Case& c : cases) {
        Answers a;
        Open(c.freeClaim, a);
        Run(0.5f);  // slid in; the claim button found an ad
        c.act(*this);
        // The choice is made, but the caller hears of it only when the panel has slid out, which
        // the 0.6 s below covers.
        EXPECT_TRUE(a.heard.empty()) << c.name << ": answered before the slide out";
        Run(0.6f);
        EXPECT_EQ(a.heard, std::vector<int>{c.code}) << c.name;
        EXPECT_FALSE(prompt.popup->gameObject().activeSelf()) << c.name;
        EXPECT_EQ(prompt.panel->anchoredPosition(), Vec2(0, 40)) << c.name << ": panel back at rest";
    }
}

TEST_F(RewardedPopupTest, ShowingSetsUpItsPartsByKind) {
    Answers a;
    // A free claim needs no ad, so the icon is hidden and the poll that ties the button to ad
    // availability is switched off, leaving the button usable.
    Open(true, a);
    EXPECT_FALSE(prompt.icon->activeSelf());
    EXPECT_TRUE(prompt.claim->interactable);
    EXPECT_FALSE(prompt.claimPoll->enabled());
    EXPECT_EQ(prompt.popup->rewardText->text, "领取 250");
    Run(1.6f);
    EXPECT_FALSE(prompt.noThanks->gameObject().activeSelf()) << "a free claim has no no-thanks reveal";
    // Closed fully before the next showing, so that one starts from a hidden prompt and does not
    // replace an open one.
    prompt.popup->OnNoThanksButtonClick();
    Run(0.6f);

    // Now the claim depends on an ad. With none ready the poll turns the button off, and it turns
    // it on again once one is there, 1.6 s after opening; by then the no-thanks text has been
    // revealed as well.
    ads->rewardedReady = false;
    Open(false, a);
    EXPECT_TRUE(prompt.icon->activeSelf());
    EXPECT_FALSE(prompt.close->activeSelf());
    EXPECT_EQ(prompt.popup->rewardText->text, "250");
    Run(0.5f);
    EXPECT_FALSE(prompt.claim->interactable) << "no ad ready yet";
    ads->rewardedReady = true;
    Run(1.1f);
    EXPECT_TRUE(prompt.claim->interactable);
    EXPECT_TRUE(prompt.noThanks->gameObject().activeSelf());
    EXPECT_TRUE(HasLine("[REWARDED] Free claim: False"));
}

TEST_F(RewardedPopupTest, BackgroundIsIgnoredOnALockedFreeClaim) {
    PromptParts locked = MakePrompt(true);
    Answers a;
    // The false here is the movement lock, which is separate from the prompt's own lock on free
    // claims that MakePrompt(true) sets.
    locked.popup->showClass(10, "HireMe", nullptr, true, a.Callback(), false, std::nullopt);
    locked.popup->OnBGCloseButtonClick();
    // Longer than a slide out takes, so an accepted press would have answered and closed the
    // prompt by now.
    Run(0.6f);
    EXPECT_TRUE(a.heard.empty());
    EXPECT_TRUE(locked.popup->isOpen());
}

TEST_F(RewardedPopupTest, NewShowingReplacesAnOpenOneWhichHearsZero) {
    Answers first, second;
    Open(false, first);
    Run(0.2f);
    Open(true, second);
    // The replaced caller is told inside showClass, before any time runs. The claim made
    // afterwards belongs to the second showing alone.
    EXPECT_EQ(first.heard, std::vector<int>{0});
    Run(0.5f);
    prompt.popup->OnRewardedButtonClick();
    Run(0.6f);
    EXPECT_EQ(first.heard, std::vector<int>{0});
    EXPECT_EQ(second.heard, std::vector<int>{1});
}

TEST_F(RewardedPopupTest, ClosingShowingReplacedKeepsItsAnswerAndItsSlideNeverHidesTheNewOne) {
    Answers first, second;
    Open(false, first);
    Run(0.5f);
    prompt.popup->OnNoThanksButtonClick();
    Run(0.2f);  // half-way out
    Open(false, second);
    // The first showing had already been refused, so the replacement hands over that -1 at once,
    // and not the 0 of a showing that was still undecided.
    EXPECT_EQ(first.heard, std::vector<int>{-1});
    Run(1.f);  // well past the old slide's end
    EXPECT_TRUE(prompt.popup->gameObject().activeSelf());
    EXPECT_TRUE(second.heard.empty());
    EXPECT_EQ(prompt.panel->anchoredPosition(), Vec2(0, 40));
    // The second showing still works as usual, and its close must not answer the first caller
    // again.
    prompt.popup->OnNoThanksButtonClick();
    Run(0.6f);
    EXPECT_EQ(first.heard, std::vector<int>{-1});
    EXPECT_EQ(second.heard, std::vector<int>{-1});
}

TEST_F(RewardedPopupTest, ButtonsAreInertWhileClosingAndWhileTheAdRuns) {
    Answers a;
    Open(false, a);
    Run(0.5f);
    prompt.popup->OnRewardedButtonClick();
    // The second press finds the prompt waiting for its ad, so only one placement is recorded; the
    // two ways of closing are ignored for the same reason.
    prompt.popup->OnRewardedButtonClick();
    prompt.popup->OnNoThanksButtonClick();
    prompt.popup->OnBGCloseButtonClick();
    EXPECT_EQ(ads->rewardedPlacements, std::vector<std::string>{"money_bag_rewarded"});
    EXPECT_TRUE(prompt.popup->waitingForAd());
    ads->EndRewarded(true);
    prompt.popup->OnNoThanksButtonClick();  // closing now
    Run(0.6f);
    EXPECT_EQ(a.heard, std::vector<int>{1});
}

TEST_F(RewardedPopupTest, WalkingAwayDismissesAnUnlockedPromptOnly) {
    GameManager* gm = MakeManager();
    Run(0.1f);
    Answers unlocked, locked;
    // The distance is measured on the ground. (1, 0, 1) is about 1.41 from the origin and stays in
    // reach although the origin is 5 higher; with the height it would be about 5.2. At (2, 0, 0)
    // the player is 2 away, which dismisses the prompt with 0.
    gm->Player()->transform().setPosition({1, 0, 1});
    Open(false, unlocked, false, Vec3(0, 5, 0));
    Run(0.2f);
    EXPECT_TRUE(unlocked.heard.empty()) << "1.4 units away on the ground";
    gm->Player()->transform().setPosition({2, 0, 0});
    Run(0.6f);
    EXPECT_EQ(unlocked.heard, std::vector<int>{0});

    // Drops what the first showing recorded, so the single entry expected below comes from the
    // locked one.
    player->movement.clear();
    Open(false, locked, true, Vec3(0, 0, 0));
    // The player still stands 2 units away, the distance that ended the unlocked showing, so
    // staying open shows that the lock leaves the watch out.
    Run(1.f);
    EXPECT_TRUE(locked.heard.empty()) << "a locked prompt has no proximity watch";
    ASSERT_EQ(player->movement.size(), 1u);
    EXPECT_EQ(player->movement[0], std::make_pair(false, static_cast<const void*>(prompt.popup)));
    prompt.popup->OnNoThanksButtonClick();
    Run(0.6f);
    EXPECT_EQ(locked.heard, std::vector<int>{-1});
    // The player is freed with the same key he was stopped with, the popup's own address.
    EXPECT_EQ(player->movement.back(), std::make_pair(true, static_cast<const void*>(prompt.popup)));
}

TEST_F(RewardedPopupTest, PromptDestroyedWhileItsAdRunsAnswersOnceAndFreesThePlayer) {
    MakeManager();
    Run(0.1f);
    Answers a;
    Open(false, a, true);
    Run(0.5f);
    prompt.popup->OnRewardedButtonClick();
    Destroy(&prompt.popup->gameObject());
    world.Step(0.02f);
    // Destruction answers 0 and lets the player move again, since nobody is left to do either
    // later.
    EXPECT_EQ(a.heard, std::vector<int>{0});
    EXPECT_EQ(player->movement.back().first, true);
    // The ads service still holds the callback of the destroyed prompt. Its late result must
    // neither reach the caller nor touch the prompt.
    ads->EndRewarded(true);
    Run(0.6f);
    EXPECT_EQ(a.heard, std::vector<int>{0});
}

TEST_F(RewardedPopupTest, AnswerThatOpensTheNextPromptKeepsInterstitialsOff) {
    GameManager* gm = MakeManager();
    Run(0.1f);
    Answers second;
    // The answer opens the second prompt from inside the first one's close, so the closing code
    // must not undo what the new showing has just set up.
    prompt.popup->showClass(5, "welcome_back_rewarded", nullptr, true,
                            [&](int) { prompt.popup->showClass(7, "HireMe", nullptr, true, second.Callback(), false, {}); },
                            false, {});
    gm->ToggleInterstitials(0, true);
    prompt.popup->OnRewardedButtonClick();
    Run(0.6f);
    EXPECT_TRUE(prompt.popup->isOpen());
    // Long enough for a delayed switch left over from the first close to act. The second prompt is
    // still open, so interstitials have to stay off.
    Run(11.f);
    EXPECT_FALSE(MyAdManager::allowInterstitials());
}

TEST_F(RewardedPopupTest, MoneyBagShowsItsPictureAndTitle) {
    auto renderer = prompt.popup->gameObject().AddComponent<UIImageRenderer>();
    // Three pictures, so the bag's index 2 is the last valid one.
    for (int i = 0; i < 3; ++i) {
        GameObject* pic = world.CreateObject("Pic");
        renderer->_gameObjects.emplace_back(pic);
    }
    prompt.popup->imageRenderer.reset(renderer);
    prompt.popup->title.reset(prompt.noThanks);  // any text will do
    Bag bag;
    Answers a;
    prompt.popup->showClass(900, "money_bag_rewarded", &bag, false, a.Callback(), false, {});
    EXPECT_FALSE(renderer->_gameObjects[0]->activeSelf());
    EXPECT_TRUE(renderer->_gameObjects[2]->activeSelf());
    EXPECT_TRUE(HasLine("Rendering: 2"));
    EXPECT_EQ(prompt.popup->rewardText->text, "900");
}

TEST_F(RewardedPopupTest, WelcomeBackOfferIsGrantedThroughTheRewardedVideo) {
    // The prompt is looked up by its interface, the way a caller that does not know the popup type
    // would find it.
    IRewardedOffer* offer = prompt.popup->gameObject().GetComponent<IRewardedOffer>();
    ASSERT_NE(offer, nullptr);
    std::vector<bool> granted;
    // This caller hears a plain yes or no and not a code; the watched video comes through as a
    // single true after the slide out.
    offer->ShowOffer(500, "welcome_back_rewarded", false, true, [&](bool g) { granted.push_back(g); });
    Run(0.5f);
    prompt.popup->OnRewardedButtonClick();
    EXPECT_EQ(ads->rewardedPlacements, std::vector<std::string>{"welcome_back_rewarded"});
    ads->EndRewarded(true);
    Run(0.6f);
    EXPECT_EQ(granted, std::vector<bool>{true});
}
