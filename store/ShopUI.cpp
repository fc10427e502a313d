/*
 * Builds the store window's pages from the catalogue, shows the first and fits the scroll content
 * to it. Setup builds through BuildPage, and the fitting relies on the page having already sized
 * its SectionContainer.
 */
#include "store/ShopUI.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/RectTransform.h"
#include "store/BuildFromTemplate.h"
#include "store/ShopController.h"
#include "store/ShopPageUI.h"

namespace shop {

int ShopUI::_live = 0;

void ShopUI::Setup(const ShopConfig& catalogue) {
    for (const ShopPageConfig& page : catalogue.AllPages)
        if (ShopPageUI* built = BuildPage(page)) allPages.emplace_back(built);
    // Hiding the whole list first leaves exactly one page active, whatever state the templates
    // came in.
    for (auto& page : allPages)
        if (page) page->gameObject().SetActive(false);
    ShopPageUI* first = allPages.empty() ? nullptr : allPages.front().get();
    // A catalogue that yields no page leaves the window empty and the scroll content at its own
    // size.
    if (!first) return;
    first->gameObject().SetActive(true);
    // The scroll view's content is the page container: it takes the shown page's size so the whole
    // page can be scrolled to.
    auto* container = PageContainer ? PageContainer->GetComponent<engine::RectTransform>() : nullptr;
    auto* pageBox = first->SectionContainer.get();
    if (container && pageBox) {
        container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, pageBox->rect().height);
        // The height is taken over as it is, but the width only grows: a container 800 wide stays
        // at 800 for a page of 600 and becomes 1000 for a page of 1000.
        container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                             std::max(container->rect().width, pageBox->rect().width));
    }
}

ShopPageUI* ShopUI::BuildPage(const ShopPageConfig& page) {
    return BuildFromTemplate<ShopPageUI>(ShopController::PagePrefab(page.PrefabName),
                                         PageContainer ? *PageContainer.get() : transform(), page);
}

void ShopUI::onCloseClick() { ShopController::CloseShop(true); }

namespace {
const bool shopUIRegistered = [] {
    engine::RegisterComponent<ShopUI, engine::Component>("ShopUI", [](auto& t) { t.field("PageContainer", &ShopUI::PageContainer); });
    engine::UiActions::Register<ShopUI>("ShopUI", "onCloseClick", &ShopUI::onCloseClick);
    return true;
}();
}  // namespace

}  // namespace shop
