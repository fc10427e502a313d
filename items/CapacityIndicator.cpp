/*
 * Keeps a label in step with the stock of one item across several inventories. Each bound
 * inventory gets a listener on its change event, and each change adds up all of them afresh rather
 * than adjusting a stored total. Inventories come either from the authored list, followed in
 * Start, or later through SetInventory; both ways lead to the same icon, text and listener steps.
 */
#include "items/CapacityIndicator.h"

#include <algorithm>

#include "items/InventoryBase.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
const bool capacityIndicatorRegistered = RegisterComponent<CapacityIndicator, Component>("CapacityIndicator", [](auto& t) {
    t.field("_icon", &CapacityIndicator::_icon);
    t.field("_text", &CapacityIndicator::_text);
    t.field("_indicatorParent", &CapacityIndicator::_indicatorParent);
    t.field("_zoomInScale", &CapacityIndicator::_zoomInScale);
    t.field("_ownerInventories", &CapacityIndicator::_ownerInventories);
    t.field("_resource", &CapacityIndicator::_resource);
});

constexpr float kZoomDuration = 0.3f;
}  // namespace

void CapacityIndicator::Start() {
    // Inventories authored with the label are followed from the start, and show their item's icon:
    // SetInventory later finds them bound and leaves the icon alone.
    for (auto& inv : _ownerInventories)
        if (inv) follow(*inv);
    if (!_ownerInventories.empty()) {
        showIcon();
        UpdateText();
    }
}

void CapacityIndicator::showIcon() {
    _iconSprite = _resource ? _resource->icon : std::string();
    if (_icon) _icon->sprite = _iconSprite;
}

void CapacityIndicator::follow(InventoryBase& inventory) {
    // The listener captures this object, so its connection is kept for OnDestroy to cut.
    _following.push_back(Listen(inventory.ResourceChanged, [this](InventoryBase*, ResourceConfigPtr, int32_t, int32_t) { UpdateText(); }));
}

void CapacityIndicator::SetInventory(InventoryBase* inventory, const ResourceConfigPtr& type) {
    // The item is taken over even when the inventory is null or already bound.
    _resource = type;
    if (!inventory) return;
    // An inventory bound twice would have its stock and capacity counted twice.
    if (std::any_of(_ownerInventories.begin(), _ownerInventories.end(), [inventory](const Ref<InventoryBase>& r) { return r.get() == inventory; }))
        return;
    _ownerInventories.emplace_back(inventory);
    showIcon();
    UpdateText();
    follow(*inventory);
}

void CapacityIndicator::UpdateText() {
    // Two inventories holding 3 of 10 and 5 of 10 read "8/20". The sums are wider than the 32-bit
    // amounts, so adding several large ones does not overflow.
    long long amount = 0, capacity = 0;
    for (auto& inv : _ownerInventories) {
        // An inventory that has been destroyed stays in the list as an empty reference and counts
        // for nothing.
        if (!inv) continue;
        amount += inv->GetAmount(_resource);
        capacity += inv->GetCapacity(_resource);
    }
    _label = Format::Compose("{0}/{1}", amount, capacity);
    if (_text) _text->text = _label;
}

void CapacityIndicator::ToggleZoom(bool on) {
    Transform* t = _indicatorParent ? _indicatorParent.get() : &transform();
    float to = on ? _zoomInScale : 1.f;
    // A zoom still running the other way would fight over the same scale, so it is stopped before
    // the new one begins.
    Tweens::Kill(t);
    DOScale(*t, to, kZoomDuration).SetEase(Ease::OutBack).SetLink(this);
}

void CapacityIndicator::OnDestroy() {
    for (auto& c : _following) c.Disconnect();
    _following.clear();
}
