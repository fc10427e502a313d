#pragma once
// A shelf's amount-over-capacity label, summed over the inventories bound to it; it zooms in while the
// player is near.
#include <string>
#include <vector>

#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Image;
class Text;
}
class InventoryBase;

class CapacityIndicator : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    void SetInventory(InventoryBase* inventory, const ResourceConfigPtr& type);
    void ToggleZoom(bool on);
    void UpdateText();
    // What the label reads: "{amount}/{capacity}".
    const std::string& Label() const { return _label; }
    const std::string& IconSprite() const { return _iconSprite; }

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Transform> _indicatorParent;
    float _zoomInScale = 2.f;
    std::vector<engine::Ref<InventoryBase>> _ownerInventories;
    ResourceConfigPtr _resource;

private:
    void follow(InventoryBase& inventory);
    void showIcon();
    std::vector<engine::Connection> _following;
    std::string _label;
    std::string _iconSprite;
};
