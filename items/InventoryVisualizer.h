#pragma once
// The visible side of an inventory: one prop per unit, kept in order of arrival (index 0 is the bottom
// of a stack). Props fly in along an eased arc shaped by the stacking configuration.
#include <vector>

#include "items/ItemEntry.h"
#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"

class Prop;
class StackingConfig;

class InventoryVisualizer : public engine::Component {
public:
    engine::Event<Prop*, int> ItemAdded;    // (prop, item count) after a prop joined the list
    engine::Event<Prop*, int> ItemRemoved;  // (prop, item count) after a prop left the list
    engine::Event<Prop*> ItemAddAnimFinished;
    engine::Event<Prop*> ItemRemoveAnimFinished;

    // Adds a prop. Animated, it flies from the origin (or from where it is) to the next destination.
    // False, with nothing changed, when the visualizer has no destination left for it.
    virtual bool AddItem(Prop* prop, engine::Transform* origin, bool animate, bool fixRotation);
    // Takes the newest prop of the type off the list; none when the list holds none.
    virtual Prop* RemoveItem(const ResourceConfigPtr& type, engine::Transform* destination, bool animate, bool fixRotation);
    virtual void ClearItems(bool animate, bool hideOnly);
    virtual void ToggleMax(bool on, const void* key);
    virtual void OnItemAddAnimFinishedInternal(const ItemEntry& entry);
    virtual void OnItemRemoveAnimFinishedInternal(const ItemEntry& entry, engine::Transform* destination);
    virtual engine::Transform* ReserveNextItemDestination();

    // Takes this very prop off the list without animation (a prop going back to the pool).
    bool RemoveProp(Prop* prop);
    void ToggleHideItems(bool on);
    // The top prop falls apart; none when empty.
    Prop* DropItem();
    // From position min(index + count - 1, last) downward, up to `count` props fall apart.
    std::vector<Prop*> DropItem(int index, int count);

    void SetPlayerInventory() { _playerInventory = true; }
    bool IsPlayerInventory() const { return _playerInventory; }
    Prop* LastAddedItem() const;
    int ItemCount() const { return static_cast<int>(_items.size()); }
    const std::vector<ItemEntry>& Items() const { return _items; }
    StackingConfig& GetStackingConfig() const;
    // The flight time of a prop arriving here.
    float FlightDuration() const;

    void OnDisable() override;
    void OnDestroy() override;

    bool _playerInventory = false;
    std::vector<ItemEntry> _items;
    engine::Ref<Prop> _lastAdded;

protected:
    // Runs after an entry left the list, before ItemRemoved (arranged visualizers free its slot).
    virtual void OnEntryRemoved(const ItemEntry&) {}
    // Runs after every removal through RemoveItem, RemoveProp and ClearItems (stacks move their cursor).
    virtual void AfterRemoval() {}
    int indexOf(const Prop* prop) const;
    // Takes the entry at `index` off: stops its flight, detaches it and clears its owner; raises nothing.
    ItemEntry takeEntry(size_t index);
    void finishArrival(Prop* prop);

private:
    void placeInFlight(Prop& prop, engine::Vec3 start, engine::Vec3 end, engine::Quat startRotation, engine::Quat endRotation,
                       float t, bool fixRotation);
    engine::Routine flyIn(engine::Ref<Prop> prop, engine::Ref<engine::Transform> origin, engine::Ref<engine::Transform> destination, bool fixRotation);
    engine::Routine flyOut(engine::Ref<Prop> prop, ItemEntry entry, engine::Ref<engine::Transform> destination, bool fixRotation);
    void settleFlights();
};
