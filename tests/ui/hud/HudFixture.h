/*
 * Gives HUD tests a NotificationsHUD wired up by hand rather than loaded from a scene. A test
 * calls Build first, with remote values if it needs them; Build starts the services, creates the
 * object tree under an inactive root, fills the HUD's references, then activates the root and runs
 * one step. From then on the test drives hud directly and checks the outcome through those same
 * references. The raw pointers stay null until Build has run.
 */
#pragma once
// A notification bar built in code over the services' doubles: every item, button, badge and text the
// HUD reaches, on one canvas.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreTestSupport.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/hud/NotificationsHUD.h"

namespace hud_test {

using namespace engine;

class HudTest : public core_test::ServicesFixture {
protected:
    // Seconds a slide takes in the tests: Run(0.2f) stops halfway, Run(1) is well past the end.
    static constexpr float kSlide = 0.4f;

    void Build(std::map<std::string, std::string> remoteValues = {}) {
        StartServices(std::move(remoteValues));
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        canvas->AddComponent<Canvas>();
        root = world.CreateObject("Notifications");
        root->transform().SetParent(&canvas->transform(), false);
        RectTransform::Ensure(*root).StretchToParent();
        // Stays inactive until every reference below is assigned; activation is the last act
        // before the first step.
        root->SetActive(false);
        hud = root->AddComponent<NotificationsHUD>();
        hud->_infoDeskRT.reset(Item("InfoDesk", {-100, -800}));
        // Finds the info desk by position, so InfoDesk must stay the first item created: an
        // earlier one would get the button instead.
        hud->_infoDeskButton.reset(root->transform().GetChild(0)->gameObject().AddComponent<Button>());
        hud->_customerRushNotification.reset(Item("Rush", {130, -330}));
        hud->_customerRushButton.reset(Child(*hud->_customerRushNotification, "Button")->AddComponent<Button>());
        // The background sits on the button's own object and the icon on a separate child, so
        // colour and sprite are checked on different images.
        hud->_rushButtonBG.reset(hud->_customerRushButton->gameObject().AddComponent<Image>());
        hud->_rushButtonImg.reset(Child(*hud->_customerRushNotification, "Icon")->AddComponent<Image>());
        hud->_customerRushBadge.reset(Child(*hud->_customerRushNotification, "Badge"));
        hud->_customerRushTicketText.reset(Child(*hud->_customerRushBadge->GetComponent<RectTransform>(), "Count")->AddComponent<Text>());
        hud->_customerRushAdIcon.reset(Child(*hud->_customerRushNotification, "AdIcon"));
        hud->_customerRushTimer.reset(Child(*hud->_customerRushNotification, "Timer")->AddComponent<Text>());
        hud->_vipDayNotification.reset(Item("Vip", {130, -530}));
        hud->_vipDayButton.reset(Child(*hud->_vipDayNotification, "Button")->AddComponent<Button>());
        hud->_vipDayBadge.reset(Child(*hud->_vipDayNotification, "Badge"));
        hud->_vipDayTicketText.reset(Child(*hud->_vipDayBadge->GetComponent<RectTransform>(), "Count")->AddComponent<Text>());
        hud->_vipDayAdIcon.reset(Child(*hud->_vipDayNotification, "AdIcon"));
        hud->_doubleIncomeNotification.reset(Item("DoubleIncome", {130, -730}));
        hud->_shopButtonRT.reset(Item("Shop", {-100, -440}));
        hud->_escalatorButtonRT.reset(Item("Floors", {-100, -620}));
        hud->_noAdsButton.reset(Item("NoAds", {100, -920}));
        dark = world.CreateObject("Dark");
        dark->transform().SetParent(&root->transform(), false);
        dark->SetActive(false);
        hud->_darkBG.reset(dark);
        popup = Item("PopupPlace", {0, 200});
        // Item hands back a hidden object; this one only marks a place, so it is switched on here.
        popup->gameObject().SetActive(true);
        hud->_popupPlace.reset(popup);
        hud->_activeButtonSprite = "active";
        hud->_defaultButtonSprite = "default";
        hud->_activeColor = Color::green();
        hud->_defaultColor = Color::white();
        root->SetActive(true);
        Step();
    }

    // An inactive item under the bar, with its resting place.
    RectTransform* Item(const std::string& name, Vec2 rest) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetParent(&root->transform(), false);
        auto& rt = RectTransform::Ensure(*g);
        rt.setAnchoredPosition(rest);
        g->SetActive(false);
        return &rt;
    }
    // Unlike Item, leaves the child's own active flag alone; it is the parent item that starts
    // hidden.
    GameObject* Child(RectTransform& parent, const std::string& name) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetParent(&parent.transform(), false);
        RectTransform::Ensure(*g);
        return g;
    }
    // Reads the item's own flag, so an item still sliding out counts as shown. The reference must
    // be set, since it is dereferenced unchecked.
    static bool Shown(const Ref<RectTransform>& item) { return item->gameObject().activeSelf(); }

    // Plain pointers into one tree: once a test destroys root, none of these four may be used
    // again.
    GameObject* root = nullptr;
    GameObject* dark = nullptr;
    RectTransform* popup = nullptr;
    NotificationsHUD* hud = nullptr;
};

}  // namespace hud_test
