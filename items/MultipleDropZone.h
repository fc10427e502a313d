#pragma once
// A drop zone with several seats, a VIP seat and trash to clean after a customer leaves.
#include <vector>

#include "items/DropZone.h"
#include "platform/runtime/GameObject.h"

// What a seat needs of the area a player or worker stands in to clean it (the upgrade area).
class ICleaningArea {
public:
    virtual ~ICleaningArea() = default;
    virtual float ForceOpenAfter() const = 0;  // standing time that opens (cleans) it
};

class MultipleDropZone : public DropZone {
public:
    engine::Event<MultipleDropZone*> CleaningComplete;

    engine::Transform* NpcSlot() const override { return _latestPickedSlot.get(); }
    engine::Transform* PickNpcSlot() override;
    bool HasJobs() const override;
    void ActivateIndicator() override;
    void OnDestroy() override;

    float CleaningDuration() const;
    void ToggleTrash(bool on, int index);
    bool Dirty() const { return _dirty; }
    engine::Transform* VipSeat() const { return _vipSeat.get(); }

    // Wired to the cleaning area's progress, interruption and completion.
    void OnCleaningProgress(float progress);
    void OnCleaningInterrupted();
    void OnCleaningCompleted();

    std::vector<engine::Ref<engine::Transform>> _slots;
    std::vector<engine::Ref<engine::GameObject>> _trashObjects;
    engine::Ref<engine::Transform> _vipSeat;
    engine::Ref<engine::GameObject> _cleanParticle;
    std::string _cleaningIcon;
    engine::Ref<engine::GameObject> _cleaningArea;
    bool pendingCleaning = false;
    bool _dirty = false;
    engine::Ref<engine::Transform> _latestPickedSlot;
};
