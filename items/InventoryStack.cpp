#include "items/InventoryStack.h"

#include <algorithm>

#include "items/Prop.h"
#include "items/StackingConfig.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool inventoryStackRegistered = RegisterComponent<InventoryStack, InventoryVisualizer>("InventoryStack", [](auto& t) {
    t.field("_stackParent", &InventoryStack::_stackParent);
    t.field("_maxIndicator", &InventoryStack::_maxIndicator);
    t.field("_useMaxIndicator", &InventoryStack::_useMaxIndicator);
});

constexpr float kMaxMarkerGap = 0.5f;
constexpr float kMaxShowDuration = 0.4f;
constexpr float kMaxHideDuration = 0.25f;
}  // namespace

void InventoryStack::ensureCursor() {
    if (_stackCursor) return;
    GameObject* c = world().CreateObject("Cursor", &anchor());
    c->transform().setLocalPosition(Vec3{});
    c->transform().setLocalRotation(Quat{});
    _stackCursor.reset(&c->transform());
}

void InventoryStack::Start() {
    ensureCursor();
    if (_useMaxIndicator && _maxIndicator) _maxIndicator->transform().SetParent(&anchor(), true);
    UpdateCursor();
}

void InventoryStack::MoveStackParent(Transform* newParent) {
    if (_stackParent) _stackParent->SetParent(newParent, true);
}

float InventoryStack::PileHeight() const {
    float h = 0.f;
    for (auto& e : _items)
        if (Prop* p = e.obj.get()) h += p->Height();
    return h;
}

void InventoryStack::UpdateCursor() {
    if (!_stackCursor) return;
    _stackCursor->setLocalPosition(Vec3{0, PileHeight(), 0});
}

Transform* InventoryStack::ReserveNextItemDestination() {
    ensureCursor();
    return _stackCursor.get();
}

void InventoryStack::OnItemAddAnimFinishedInternal(const ItemEntry& entry) {
    if (Prop* p = entry.obj.get()) p->transform().SetParent(&anchor(), true);
    UpdateCursor();
}

void InventoryStack::LateUpdate() {
    const StackingConfig& c = GetStackingConfig();
    size_t n = _items.size();
    // Without a top speed there is nothing to lean against.
    float lean = c.MaxSpeed > 0.f ? c.MaxLean * Speed / c.MaxSpeed : 0.f;
    float h = 0.f;
    bool allPlaced = true;
    for (size_t i = 0; i < n; ++i) {
        const ItemEntry& e = _items[i];
        Prop* p = e.obj.get();
        if (!e.placed) { allPlaced = false; continue; }
        if (!p) continue;
        float back = c.StackLeanCurve.Evaluate(static_cast<float>(i) / static_cast<float>(n)) * lean;
        p->transform().setLocalPosition(Vec3{0, h, -back});
        h += p->Height();
    }
    _allItemsPlaced = allPlaced;

    Vec3 pos = transform().position();
    float dt = Time::deltaTime();
    // A frozen frame measures no speed: keep the last samples rather than divide by zero.
    if (dt > 0.f) {
        float sample = std::min(Vec3::Distance(pos, prevPos) / dt, std::max(c.MaxSpeed, 0.f));
        _lastSpd[static_cast<size_t>(_spdCursor)] = sample;
        _spdCursor = (_spdCursor + 1) % 5;
        float sum = 0.f;
        for (float s : _lastSpd) sum += s;
        Speed = sum / 5.f;
        prevPos = pos;
    }
}

void InventoryStack::stopMarkerAnimation(Transform& marker) {
    Tweens::Kill(&marker);
}

bool InventoryStack::MaxShown() const { return _maxIndicator && _maxIndicator->activeSelf(); }

void InventoryStack::ToggleMax(bool on, const void* key) {
    if (!_useMaxIndicator || !_maxIndicator) return;
    Transform& marker = _maxIndicator->transform();
    if (on) {
        stopMarkerAnimation(marker);
        _triggers.insert(key);
        marker.setLocalPosition(Vec3{0, kMaxMarkerGap + PileHeight(), 0});
        marker.setLocalScale(Vec3{});
        _maxIndicator->SetActive(true);
        DOScale(marker, 1.f, kMaxShowDuration).SetEase(Ease::OutBack).SetLink(this);
        return;
    }
    _triggers.erase(key);
    // Another holder keeps it open; a marker already hidden has nothing to animate.
    if (!_triggers.empty() || !_maxIndicator->activeSelf()) return;
    stopMarkerAnimation(marker);
    Ref<GameObject> m = _maxIndicator;
    DOScale(marker, 0.f, kMaxHideDuration).SetEase(Ease::OutCubic).SetLink(this).OnComplete([m] {
        if (m) m->SetActive(false);
    });
}
