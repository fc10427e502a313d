#include "items/InventoryVisualizer.h"

#include <algorithm>

#include "items/ItemFlow.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/StackingConfig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool inventoryVisualizerRegistered = RegisterComponent<InventoryVisualizer, Component>("InventoryVisualizer", [](auto& t) {
    t.field("_playerInventory", &InventoryVisualizer::_playerInventory);
});

constexpr float kClearDuration = 0.25f;
}  // namespace

StackingConfig& InventoryVisualizer::GetStackingConfig() const { return ItemFlow::Stacking(); }

float InventoryVisualizer::FlightDuration() const {
    const StackingConfig& c = GetStackingConfig();
    float d = c.AnimDuration;
    if (_playerInventory && c.PlayerPickupSpeedOverride > 0.f) d = std::min(d, c.PlayerPickupSpeedOverride);
    return d;
}

Prop* InventoryVisualizer::LastAddedItem() const { return _lastAdded.get(); }

int InventoryVisualizer::indexOf(const Prop* prop) const {
    for (size_t i = _items.size(); i-- > 0;)
        if (_items[i].obj.get() == prop) return static_cast<int>(i);
    return -1;
}

bool InventoryVisualizer::AddItem(Prop* prop, Transform* origin, bool animate, bool fixRotation) {
    if (!prop) return false;
    Transform* destination = ReserveNextItemDestination();
    if (!destination) return false;  // every slot is taken: refuse rather than fly to nothing
    prop->StopFlight();
    _items.push_back(ItemEntry{prop->Config, Ref<Prop>(prop), false, Ref<Transform>(destination)});
    _lastAdded.reset(prop);
    prop->OwnerInventory.reset(this);
    if (animate && isActiveAndEnabled()) {
        RoutineHandle h = StartRoutine(flyIn(Ref<Prop>(prop), Ref<Transform>(origin), Ref<Transform>(destination), fixRotation));
        if (h.running()) prop->SetFlight(this, h);
    } else {
        prop->transform().SetPositionAndRotation(destination->position(), destination->rotation());
        finishArrival(prop);
    }
    ItemAdded.Invoke(prop, ItemCount());
    return true;
}

void InventoryVisualizer::finishArrival(Prop* prop) {
    int i = indexOf(prop);
    if (i < 0) return;
    _items[i].placed = true;
    ItemEntry entry = _items[i];
    ItemAddAnimFinished.Invoke(prop);
    OnItemAddAnimFinishedInternal(entry);
}

// One frame of a flight: along the move curve, lifted by the elevation curve.
void InventoryVisualizer::placeInFlight(Prop& prop, Vec3 start, Vec3 end, Quat startRotation, Quat endRotation, float t,
                                        bool fixRotation) {
    const StackingConfig& c = GetStackingConfig();
    float m = c.MoveCurve.Evaluate(t);
    Vec3 p = Vec3::Lerp(start, end, m);
    p.y += c.ElevationChange.Evaluate(t) * c.MaxElevation;
    prop.transform().setPosition(p);
    if (fixRotation) prop.transform().setRotation(Quat::Slerp(startRotation, endRotation, m));
}

Routine InventoryVisualizer::flyIn(Ref<Prop> prop, Ref<Transform> origin, Ref<Transform> destination, bool fixRotation) {
    Vec3 start = origin ? origin->position() : prop->transform().position();
    Quat startRotation = prop->transform().rotation();
    float duration = FlightDuration();
    Vec3 end = destination ? destination->position() : start;
    Quat endRotation = destination ? destination->rotation() : startRotation;
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!prop) co_return;
        if (destination) {
            end = destination->position();
            endRotation = destination->rotation();
        }
        placeInFlight(*prop, start, end, startRotation, endRotation, elapsed / duration, fixRotation);
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (!prop) co_return;
    if (destination) {
        end = destination->position();
        endRotation = destination->rotation();
    }
    prop->transform().setPosition(end);
    if (fixRotation) prop->transform().setRotation(endRotation);
    finishArrival(prop.get());
}

Routine InventoryVisualizer::flyOut(Ref<Prop> prop, ItemEntry entry, Ref<Transform> destination, bool fixRotation) {
    Vec3 start = prop->transform().position();
    Quat startRotation = prop->transform().rotation();
    float duration = GetStackingConfig().AnimDuration;
    Vec3 end = destination->position();
    Quat endRotation = destination->rotation();
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!prop) co_return;
        if (destination) {
            end = destination->position();
            endRotation = destination->rotation();
        }
        placeInFlight(*prop, start, end, startRotation, endRotation, elapsed / duration, fixRotation);
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (!prop) co_return;
    prop->transform().setPosition(end);
    if (fixRotation) prop->transform().setRotation(endRotation);
    ItemRemoveAnimFinished.Invoke(prop.get());
    OnItemRemoveAnimFinishedInternal(entry, destination.get());
}

ItemEntry InventoryVisualizer::takeEntry(size_t index) {
    ItemEntry e = std::move(_items[index]);
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    if (Prop* p = e.obj.get()) {
        p->StopFlight();  // a prop taken off while still flying must not land here afterwards
        p->transform().SetParent(nullptr, true);
        if (p->OwnerInventory.get() == this) p->OwnerInventory.reset();
    }
    return e;
}

Prop* InventoryVisualizer::RemoveItem(const ResourceConfigPtr& type, Transform* destination, bool animate, bool fixRotation) {
    int index = -1;
    for (size_t i = _items.size(); i-- > 0;)
        if (_items[i].config.get() == type.get()) { index = static_cast<int>(i); break; }
    if (index < 0) return nullptr;
    ItemEntry e = takeEntry(static_cast<size_t>(index));
    OnEntryRemoved(e);
    Prop* prop = e.obj.get();
    if (prop && animate && destination && isActiveAndEnabled()) {
        RoutineHandle h = StartRoutine(flyOut(e.obj, e, Ref<Transform>(destination), fixRotation));
        prop->SetFlight(this, h);
    }
    ItemRemoved.Invoke(prop, ItemCount());
    AfterRemoval();
    return prop;
}

bool InventoryVisualizer::RemoveProp(Prop* prop) {
    int index = indexOf(prop);
    if (index < 0) return false;
    ItemEntry e = takeEntry(static_cast<size_t>(index));
    OnEntryRemoved(e);
    ItemRemoved.Invoke(prop, ItemCount());
    AfterRemoval();
    return true;
}

void InventoryVisualizer::ClearItems(bool animate, bool hideOnly) {
    while (!_items.empty()) {
        ItemEntry e = std::move(_items.back());
        _items.pop_back();
        OnEntryRemoved(e);
        Prop* prop = e.obj.get();
        if (prop && prop->OwnerInventory.get() == this) {
            prop->StopFlight();
            prop->OwnerInventory.reset();
            if (animate && prop->gameObject().activeInHierarchy()) {
                Ref<Prop> ref(prop);
                DOLocalMoveY(prop->transform(), 0.f, kClearDuration).SetEase(Ease::InBack).SetLink(prop);
                DOScale(prop->transform(), 0.f, kClearDuration).SetEase(Ease::InBack).SetLink(prop).OnComplete([ref] {
                    if (ref) ref->Release();
                });
            } else if (hideOnly) {
                prop->gameObject().SetActive(false);
            } else {
                prop->Release();
            }
        }
        ItemRemoved.Invoke(prop, ItemCount());
    }
    AfterRemoval();
}

void InventoryVisualizer::ToggleMax(bool, const void*) {}
void InventoryVisualizer::OnItemAddAnimFinishedInternal(const ItemEntry&) {}
void InventoryVisualizer::OnItemRemoveAnimFinishedInternal(const ItemEntry&, Transform*) {}
Transform* InventoryVisualizer::ReserveNextItemDestination() { return &transform(); }

void InventoryVisualizer::ToggleHideItems(bool on) {
    for (auto& e : _items)
        if (Prop* p = e.obj.get()) p->gameObject().SetActive(!on);
}

Prop* InventoryVisualizer::DropItem() {
    if (_items.empty()) return nullptr;
    ItemEntry e = takeEntry(_items.size() - 1);
    OnEntryRemoved(e);
    Prop* prop = e.obj.get();
    if (prop) prop->Drop();
    ItemRemoved.Invoke(prop, ItemCount());
    return prop;
}

std::vector<Prop*> InventoryVisualizer::DropItem(int index, int count) {
    std::vector<Prop*> out;
    if (count <= 0 || _items.empty()) return out;
    int last = ItemCount() - 1;
    int start = std::min(index + count - 1, last);
    for (int i = start; i > start - count; --i) {
        if (i < 0) break;
        if (i >= ItemCount()) continue;
        ItemEntry e = takeEntry(static_cast<size_t>(i));
        OnEntryRemoved(e);
        Prop* prop = e.obj.get();
        if (prop) prop->Drop();
        ItemRemoved.Invoke(prop, ItemCount());
        out.push_back(prop);
    }
    return out;
}

void InventoryVisualizer::settleFlights() {
    // Routines stop with the component: land whatever is still on its way so no prop hangs in the air.
    std::vector<std::pair<Ref<Prop>, Ref<Transform>>> flying;
    for (auto& e : _items)
        if (!e.placed && e.obj) flying.emplace_back(e.obj, e.slot);
    for (auto& [p, slot] : flying) {
        if (!p || indexOf(p.get()) < 0) continue;
        p->StopFlight();
        if (slot) p->transform().SetPositionAndRotation(slot->position(), slot->rotation());
        finishArrival(p.get());
    }
}

void InventoryVisualizer::OnDisable() {
    if (World* w = World::Current(); w && !w->quitting()) settleFlights();
}

void InventoryVisualizer::OnDestroy() {
    World* w = World::Current();
    if (!w || w->quitting()) return;
    // Props not parented here outlive this object: give them back instead of leaving them in use forever.
    for (auto& e : _items) {
        Prop* p = e.obj.get();
        if (!p || p->gameObject().destroyRequested() || p->transform().IsChildOf(transform())) continue;
        p->StopFlight();
        p->OwnerInventory.reset();
        p->Release();
    }
    _items.clear();
}
