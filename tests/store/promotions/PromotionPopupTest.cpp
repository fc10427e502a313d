// A promotion popup's slide in and out, its close controls, and switching it off or destroying it mid-slide.
#include <gtest/gtest.h>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/PersistentCall.h"
#include "store/promotions/PromotionsFixture.h"

using namespace engine;

namespace {

class PromotionPopupTest : public promotions_test::PromotionsFixture {
protected:
    void SetUp() override { Start(); }
    float PanelY(PromotionPopup* p) const { return p->insideRect->anchoredPosition().y; }
    bool CloseShown(PromotionPopup* p) const { return p->closeButton->gameObject().activeInHierarchy(); }
};

// The slide runs on real time: the game is frozen (time scale 0) while a popup is up.
TEST_F(PromotionPopupTest, ShowSlidesUpAndBringsTheCloseControlsInAfterASecond) {
    PromotionPopup* p = MakePopup("Popup");
    Time::setTimeScale(0);
    p->show();
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y - 500);
    EXPECT_FALSE(CloseShown(p));
    EXPECT_FALSE(p->noThanksText->gameObject().activeSelf());

    Run(0.45f);
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y);
    Run(0.5f);
    EXPECT_FALSE(CloseShown(p));
    Run(0.1f);
    ASSERT_TRUE(CloseShown(p));
    EXPECT_TRUE(p->noThanksText->gameObject().activeSelf());
    EXPECT_LT(p->noThanksText->color.a, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(p->noThanksText->color.a, 1);
}

TEST_F(PromotionPopupTest, HideSlidesOutThenRestsAndSwitchesOff) {
    PromotionPopup* p = MakePopup("Popup");
    p->show();
    Run(1.6f);
    p->hide();
    Run(0.25f);
    EXPECT_LT(PanelY(p), Rest.y - 500);
    EXPECT_TRUE(p->gameObject().activeSelf());
    Run(0.3f);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y);
}

// Switched off half-way down, the panel goes back to rest: the next show starts from the right place.
TEST_F(PromotionPopupTest, SwitchedOffMidSlideKeepsItsRestingPlace) {
    PromotionPopup* p = MakePopup("Popup");
    p->show();
    Run(1.6f);
    p->hide();
    Run(0.2f);
    p->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y);
    p->show();
    EXPECT_FLOAT_EQ(p->_initialAnchoredPosition.y, Rest.y);
    Run(0.5f);
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y);
    EXPECT_TRUE(p->gameObject().activeSelf());
}

TEST_F(PromotionPopupTest, ShowDuringHideComesBackIn) {
    PromotionPopup* p = MakePopup("Popup");
    p->show();
    Run(1.6f);
    p->hide();
    Run(0.2f);
    p->show();
    Run(1.6f);
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(PanelY(p), Rest.y);
    EXPECT_TRUE(CloseShown(p));
}

TEST_F(PromotionPopupTest, DestroyedMidSlideLeavesNothingRunning) {
    PromotionPopup* p = MakePopup("Popup");
    p->show();
    Run(0.2f);
    Destroy(&p->gameObject());
    Run(2);  // the slide, the delayed reveal and the fade die with it
    PromotionPopup* q = MakePopup("Other");
    q->show();
    q->hide();
    Destroy(&q->gameObject());
    Run(1);
    SUCCEED();
}

// The close buttons of the templates are bound by name; both names reach a hide.
TEST_F(PromotionPopupTest, AuthoredCloseBindingsHide) {
    struct Binding { bool bundle; const char* method; };
    for (Binding b : {Binding{false, "PromotionPopup.hide"}, Binding{true, "BundlePromotionPopup.OnCloseButtonClicked"}}) {
        SCOPED_TRACE(b.method);
        PromotionPopup* p = b.bundle ? MakePopup<BundlePromotionPopup>("Bundle") : MakePopup("Plain");
        p->closeButton->onClickCalls = {PersistentCall{Ref<GameObject>(&p->gameObject()), b.method, ""}};
        p->show();
        Run(1.6f);
        p->closeButton->Press();
        Run(0.6f);
        EXPECT_FALSE(p->gameObject().activeSelf());
    }
}

}  // namespace
