#pragma once
// The store window: one page object per catalogue page under PageContainer; only the first is shown.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

namespace shop {

class ShopConfig;
struct ShopPageConfig;
class ShopPageUI;

class ShopUI : public engine::Component {
public:
    engine::Ref<engine::Transform> PageContainer;
    std::vector<engine::Ref<ShopPageUI>> allPages;

    virtual void Setup(const ShopConfig& catalogue);
    virtual ShopPageUI* BuildPage(const ShopPageConfig& page);
    // The close button's call.
    void onCloseClick();

    // Live windows (built and not yet destroyed), for the headless summary.
    static int LiveCount() { return _live; }
    void Awake() override { ++_live; }
    void OnDestroy() override { --_live; }

private:
    static int _live;
};

}  // namespace shop
