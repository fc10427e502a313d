/*
 * Builds a store page from its record, section by section, and then gives the container a length
 * that fits what was kept. Setup drives it through BuildSection, and measuring comes last because
 * it reads the boxes of sections already built.
 */
#include "store/ShopPageUI.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/LayoutGroup.h"
#include "store/BuildFromTemplate.h"
#include "store/ShopController.h"
#include "store/ShopSectionUI.h"

namespace shop {

void ShopPageUI::Setup(const ShopPageConfig& page) {
    for (const ShopPageSectionConfig& record : page.AllSections) {
        ShopSectionUI* section = BuildSection(record);
        // Available is read straight after the build, so the section's own Setup must have run by
        // then; a section with no offers to show has set it to false.
        if (section && section->Available) allSections.emplace_back(section);
    }
    engine::RectTransform* container = SectionContainer.get();
    if (!container) return;
    auto* group = container->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    const float spacing = group ? group->spacing : 0.f;
    const engine::RectOffset padding = group ? group->padding : engine::RectOffset{};
    const int kept = static_cast<int>(allSections.size());
    const bool horizontal = page.Layout == PageLayout::Horizontal;
    // Gaps lie only between sections: three sections 300 high with spacing 10 and vertical padding
    // of 20 in total start at 20 + 20 + 200 = 240 and reach 1140 after the loop.
    float size = spacing * static_cast<float>(std::max(kept - 1, 0)) +
                 static_cast<float>(horizontal ? padding.horizontal() : padding.vertical()) + 200.f;
    for (auto& ref : allSections) {
        ShopSectionUI* s = ref.get();
        auto* box = s ? s->GetComponent<engine::RectTransform>() : nullptr;
        if (box) size += horizontal ? box->rect().width : box->rect().height;
    }
    container->SetSizeWithCurrentAnchors(horizontal ? engine::RectTransform::Axis::Horizontal : engine::RectTransform::Axis::Vertical,
                                         size);
}

// Without a SectionContainer the sections go under the page itself, and Setup then skips the
// sizing.
ShopSectionUI* ShopPageUI::BuildSection(const ShopPageSectionConfig& record) {
    return BuildFromTemplate<ShopSectionUI>(ShopController::SectionPrefab(record.PrefabName),
                                            SectionContainer ? SectionContainer->transform() : transform(), record);
}

namespace {
const bool shopPageUIRegistered = engine::RegisterComponent<ShopPageUI, engine::Component>(
    "ShopPageUI", [](auto& t) { t.field("SectionContainer", &ShopPageUI::SectionContainer); });
}  // namespace

}  // namespace shop
