/*
 * Switches the animator off at start and on again after a random wait of up to _maxDelay seconds.
 */
#include "ui/behaviours/DelayedAnimatorStarter.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool delayedAnimatorStarterRegistered = RegisterComponent<DelayedAnimatorStarter, Component>("DelayedAnimatorStarter", [](auto& t) {
    t.field("_animator", &DelayedAnimatorStarter::_animator);
    t.field("_maxDelay", &DelayedAnimatorStarter::_maxDelay);
});
}  // namespace

void DelayedAnimatorStarter::Start() {
    Animator* animator = _animator.get();
    if (!animator) return;
    animator->setEnabled(false);
    // The animator may be destroyed during the wait, so the callback holds a Ref and checks it
    // instead of keeping the raw pointer.
    Ref<Animator> target(animator);
    Invoke(Random::Range(0.f, _maxDelay), [target] {
        if (Animator* a = target.get()) a->setEnabled(true);
    });
}
