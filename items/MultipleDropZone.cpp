#include "items/MultipleDropZone.h"

#include <stdexcept>

#include "items/ProgressIndicator.h"
#include "items/ResourceDeposit.h"
#include "items/InventoryBase.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/PersistentCall.h"

using namespace engine;

namespace {
const bool multipleDropZoneRegistered = RegisterComponent<MultipleDropZone, DropZone>("MultipleDropZone", [](auto& t) {
    t.field("_slots", &MultipleDropZone::_slots);
    t.field("_trashObjects", &MultipleDropZone::_trashObjects);
    t.field("_vipSeat", &MultipleDropZone::_vipSeat);
    t.field("_cleanParticle", &MultipleDropZone::_cleanParticle);
    t.field("_cleaningIcon", &MultipleDropZone::_cleaningIcon);
    t.field("_cleaningArea", &MultipleDropZone::_cleaningArea);
});
// A seat's cleaning area calls this when the player has stood in it long enough.
const bool cleaningBound = [] {
    UiActions::Register<MultipleDropZone>("MultipleDropZone", "OnCleaningCompleted", &MultipleDropZone::OnCleaningCompleted);
    return true;
}();
}  // namespace

Transform* MultipleDropZone::PickNpcSlot() {
    if (_slots.empty()) return nullptr;
    _latestPickedSlot = _slots[static_cast<size_t>(Random::Range(0, static_cast<int>(_slots.size())))];
    return _latestPickedSlot.get();
}

bool MultipleDropZone::HasJobs() const { return DropZone::HasJobs() || (_dirty && !pendingCleaning); }

float MultipleDropZone::CleaningDuration() const {
    if (!_cleaningArea) return 0.f;
    auto area = _cleaningArea->GetComponent<ICleaningArea>();
    return area ? area->ForceOpenAfter() : 0.f;
}

void MultipleDropZone::ActivateIndicator() {
    DropZone::ActivateIndicator();
    Transform* seat = _latestPickedSlot.get();
    if (!seat) return;
    ResourceDeposit* d = Deposit();
    if (d && d->Inventory()) d->Inventory()->transform().setPosition(seat->position());
    if (d && d->GetProgressIndicator()) {
        Transform& w = d->GetProgressIndicator()->transform();
        Vec3 local = w.localPosition();
        w.setLocalPosition(Vec3{local.x, local.y, seat->localPosition().z});
    }
    for (auto& trash : _trashObjects)
        if (trash) trash->transform().setPosition(seat->position());
    try {
        if (!_cleaningArea) throw std::runtime_error("the seat has no cleaning area");
        _cleaningArea->transform().setPosition(seat->position());
    } catch (const std::exception& e) {
        Log::Error(Format::Compose("{0}. {1}", std::string(e.what()), static_cast<long long>(instanceId())));
    }
}

void MultipleDropZone::ToggleTrash(bool on, int index) {
    _dirty = on;
    ResourceDeposit* d = Deposit();
    if (d) d->setEnabled(!on);
    ProgressIndicator* w = d ? d->GetProgressIndicator() : nullptr;
    if (w) {
        w->ToggleIndicator(on);
        w->ToggleRequirement(!on);
        w->SetFillAmount(0.f);
    }
    if (on) {
        if (w) {
            w->ToggleStatus(true);
            w->SetIcon(_cleaningIcon);
        }
        if (index >= 0 && static_cast<size_t>(index) < _trashObjects.size() && _trashObjects[static_cast<size_t>(index)])
            _trashObjects[static_cast<size_t>(index)]->SetActive(true);
        if (_cleaningArea) _cleaningArea->SetActive(true);
        return;
    }
    for (auto& trash : _trashObjects)
        if (trash) trash->SetActive(false);
    pendingCleaning = false;
    if (_cleanParticle)
        if (auto ps = _cleanParticle->GetComponent<ParticleSystem>()) ps->Play();
    if (_cleaningArea) _cleaningArea->SetActive(false);
}

void MultipleDropZone::OnCleaningProgress(float progress) {
    if (ResourceDeposit* d = Deposit())
        if (ProgressIndicator* w = d->GetProgressIndicator()) w->SetFillAmount(progress);
}

void MultipleDropZone::OnCleaningInterrupted() {
    if (ResourceDeposit* d = Deposit())
        if (ProgressIndicator* w = d->GetProgressIndicator()) w->SetFillAmount(0.f);
}

void MultipleDropZone::OnCleaningCompleted() {
    ToggleTrash(false, 0);
    CleaningComplete.Invoke(this);
}

void MultipleDropZone::OnDestroy() { CleaningComplete.Clear(); }
