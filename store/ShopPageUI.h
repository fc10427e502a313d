#pragma once
// One store page: its sections under SectionContainer, which is sized along the page's axis to hold
// the sections that have something to show.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/RectTransform.h"

namespace shop {

struct ShopPageConfig;
struct ShopPageSectionConfig;
class ShopSectionUI;

class ShopPageUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> SectionContainer;
    std::vector<engine::Ref<ShopSectionUI>> allSections;  // the kept (available) sections

    virtual void Setup(const ShopPageConfig& page);
    virtual ShopSectionUI* BuildSection(const ShopPageSectionConfig& section);
};

}  // namespace shop
