#include "items/CapacityIndicator.h"

#include <algorithm>

#include "items/InventoryBase.h"
#include "items/PendingPlatform.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#ifdef ITEMS_WITH_TWEEN
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#endif
#ifdef ITEMS_WITH_UI
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#endif

using namespace engine;

namespace {
const bool registered = RegisterComponent<CapacityIndicator, Component>("CapacityIndicator", [](auto& t) {
#ifdef ITEMS_WITH_UI
    t.field("_icon", &CapacityIndicator::_icon);
    t.field("_text", &CapacityIndicator::_text);
#endif
    t.field("_indicatorParent", &CapacityIndicator::_indicatorParent);
    t.field("_zoomInScale", &CapacityIndicator::_zoomInScale);
    t.field("_ownerInventories", &CapacityIndicator::_ownerInventories);
    t.field("_resource", &CapacityIndicator::_resource);
});

constexpr float kZoomDuration = 0.3f;
}  // namespace

void CapacityIndicator::Start() {
    // Inventories authored with the label are followed from the start.
    for (auto& inv : _ownerInventories)
        if (inv) follow(*inv);
    if (!_ownerInventories.empty()) UpdateText();
}

void CapacityIndicator::follow(InventoryBase& inventory) {
    _following.push_back(Listen(inventory.ResourceChanged, [this](InventoryBase*, ResourceConfigPtr, int32_t, int32_t) { UpdateText(); }));
}

void CapacityIndicator::SetInventory(InventoryBase* inventory, const ResourceConfigPtr& type) {
    _resource = type;
    if (!inventory) return;
    if (std::any_of(_ownerInventories.begin(), _ownerInventories.end(), [inventory](const Ref<InventoryBase>& r) { return r.get() == inventory; }))
        return;
    _ownerInventories.emplace_back(inventory);
    _iconSprite = type ? type->icon : std::string();
#ifdef ITEMS_WITH_UI
    if (_icon) _icon->sprite = _iconSprite;
#endif
    UpdateText();
    follow(*inventory);
}

void CapacityIndicator::UpdateText() {
    long long amount = 0, capacity = 0;
    for (auto& inv : _ownerInventories) {
        if (!inv) continue;
        amount += inv->GetAmount(_resource);
        capacity += inv->GetCapacity(_resource);
    }
    _label = Format::Compose("{0}/{1}", amount, capacity);
#ifdef ITEMS_WITH_UI
    if (_text) _text->text = _label;
#endif
}

void CapacityIndicator::ToggleZoom(bool on) {
    Transform* t = _indicatorParent ? _indicatorParent.get() : &transform();
    float to = on ? _zoomInScale : 1.f;
#ifdef ITEMS_WITH_TWEEN
    Tweens::Kill(t);
    DOScale(*t, to, kZoomDuration).SetEase(Ease::OutBack).SetLink(this);
#else
    t->setLocalScale(Vec3{to, to, to});
#endif
}

void CapacityIndicator::OnDestroy() {
    for (auto& c : _following) c.Disconnect();
    _following.clear();
}
