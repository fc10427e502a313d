/*
 * Builds promotion popups out of bare scene objects and, on request, a Promotions object that
 * lists them. MakePopup wires a popup while its object is off; StartPromotions calls it once per
 * entry, fills the list and only then switches the Promotions object on. The popups vector keeps
 * the same popups in the same order, which lets ShownIndex name the one on screen by its place in
 * the list.
 */
#pragma once
// A Promotions object with popups built in code: each popup is an inactive object with a panel
// resting at (0, 100), a close button and a no-thanks text under it.
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "store/StoreTestSupport.h"
#include "store/promotions/Promotions.h"

namespace promotions_test {

class PromotionsFixture : public store_test::StoreFixture {
protected:
    template <class Popup = PromotionPopup>
    Popup* MakePopup(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* g = world.CreateObject(name, parent);
        g->SetActive(false);
        engine::GameObject* panel = world.CreateObject("Panel", &g->transform());
        auto* rect = panel->AddComponent<engine::RectTransform>();
        rect->setAnchoredPosition(Rest);
        engine::GameObject* close = world.CreateObject("Close", &panel->transform());
        auto* button = close->AddComponent<engine::Button>();
        engine::GameObject* label = world.CreateObject("NoThanks", &close->transform());
        auto* text = label->AddComponent<engine::Text>();
        auto* popup = g->AddComponent<Popup>();
        popup->insideRect.reset(rect);
        popup->closeButton.reset(button);
        popup->noThanksText.reset(text);
        return popup;
    }

    void StartPromotions(int count, bool promotionsOn, std::map<std::string, std::string> more = {}) {
        // Written last, so promotionsOn wins over an IAPPromotions entry in more.
        more["IAPPromotions"] = promotionsOn ? "true" : "false";
        Start(std::move(more));
        engine::GameObject* g = world.CreateObject("Promotions");
        g->SetActive(false);
        promotions = g->AddComponent<Promotions>();
        for (int i = 0; i < count; ++i) {
            popups.push_back(MakePopup("Popup" + std::to_string(i), &g->transform()));
            promotions->_promotions.emplace_back(popups.back());
        }
        g->SetActive(true);
        Step();
    }

    // The index of the popup on screen, -1 when none is.
    int ShownIndex() const {
        // Goes by the object's own switch, so a popup still sliding out counts as shown until it
        // is switched off.
        for (size_t i = 0; i < popups.size(); ++i)
            if (popups[i]->gameObject().activeSelf()) return static_cast<int>(i);
        return -1;
    }

    static constexpr engine::Vec2 Rest{0, 100};
    Promotions* promotions = nullptr;
    // Plain pointers that do not notice a destroyed popup: ask ShownIndex only while each popup
    // listed is alive.
    std::vector<PromotionPopup*> popups;
};

}  // namespace promotions_test
