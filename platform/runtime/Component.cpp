/*
 * Forwards a component's shortcuts to its object and its timed work to the world, naming itself as
 * the owner. The accessors dereference gameObject_ unchecked, so routines and delayed calls need a
 * component already on an object in a world; setEnabled and isActiveAndEnabled also work on a
 * detached one.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() {
    for (auto& c : connections_) c.Disconnect();
}

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return *gameObject_->world(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::setEnabled(bool on) {
    // Setting the same value again stops here, so the world hears of real changes only.
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject_ && gameObject_->world()) gameObject_->world()->componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle& handle) { world().StopRoutine(handle); handle.reset(); }
void Component::StopRoutine(const RoutineHandle& handle) { world().StopRoutine(handle); }
void Component::StopAllRoutines() { world().StopAllRoutines(*this); }
void Component::Invoke(float delay, std::function<void()> fn) { world().Invoke(*this, delay, -1.f, std::move(fn)); }
void Component::InvokeRepeating(float delay, float rate, std::function<void()> fn) {
    // A negative rate means a single call (see Invoke), so zero and negative rates become 0 and
    // still repeat.
    world().Invoke(*this, delay, rate > 0 ? rate : 0.f, std::move(fn));
}
void Component::CancelInvoke() { world().CancelInvoke(*this); }
bool Component::IsInvoking() const { return world().IsInvoking(*this); }

}  // namespace engine
