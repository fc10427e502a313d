#pragma once
// A carrier's pile: it grows up from an anchor and leans back while the carrier runs. A MAX marker,
// held open by any number of keys (the relocators), shows above a full pile.
#include <array>
#include <set>

#include "items/InventoryVisualizer.h"
#include "platform/math/Vec.h"
#include "platform/runtime/GameObject.h"

class InventoryStack : public InventoryVisualizer {
public:
    void Start() override;
    void LateUpdate() override;

    engine::Transform* StackParent() const { return _stackParent.get(); }
    engine::Transform* StackCursor() const { return _stackCursor.get(); }
    bool AllItemsPlaced() const { return _allItemsPlaced; }
    // Re-parents the anchor, keeping its world pose (the player hangs its pile on its hands).
    void MoveStackParent(engine::Transform* newParent);
    // The cursor sits on top of every prop of the list, flying or placed.
    void UpdateCursor();
    // Sum of the heights of every prop in the list.
    float PileHeight() const;
    bool MaxShown() const;

    void ToggleMax(bool on, const void* key) override;
    void OnItemAddAnimFinishedInternal(const ItemEntry& entry) override;
    engine::Transform* ReserveNextItemDestination() override;

    engine::Ref<engine::Transform> _stackParent;
    engine::Ref<engine::GameObject> _maxIndicator;
    bool _useMaxIndicator = false;
    engine::Ref<engine::Transform> _stackCursor;
    engine::Vec3 prevPos{};
    std::array<float, 5> _lastSpd{};
    int _spdCursor = 0;
    bool _allItemsPlaced = true;
    float Speed = 0.f;
    std::set<const void*> _triggers;

protected:
    void AfterRemoval() override { UpdateCursor(); }

private:
    engine::Transform& anchor() { return _stackParent ? *_stackParent : transform(); }
    void ensureCursor();
    void stopMarkerAnimation(engine::Transform& marker);
};
