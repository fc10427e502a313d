/*
 * Static entry points that forward to the current world's TweenSystem, plus helpers that build
 * common tweens. Calls that make a tween go through TweenSystem::Current, which creates the system
 * when needed; kill and query calls go through Find and answer 0 or false when there is none.
 */
#include "platform/tween/Tweens.h"

#include "platform/runtime/Log.h"

namespace engine {

// Tweens::To relies on the null result: it returns an empty handle after the error is logged here.
TweenSystem* Tweens::RequireSystem() {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) Log::Error("[Tween] No world to run a tween in");
    return sys;
}

// Kill and query calls without a world, or before any tween was made, have nothing to act on.
int Tweens::Kill(const Object* target, bool complete) {
    auto* s = TweenSystem::Find();
    return s ? s->Kill(target, complete) : 0;
}
int Tweens::KillById(const TweenId& id, bool complete) {
    auto* s = TweenSystem::Find();
    return s ? s->KillById(id, complete) : 0;
}
int Tweens::KillAll(bool complete) {
    auto* s = TweenSystem::Find();
    return s ? s->KillAll(complete) : 0;
}
int Tweens::Complete(const Object* target) {
    auto* s = TweenSystem::Find();
    return s ? s->Complete(target) : 0;
}
int Tweens::CompleteById(const TweenId& id) {
    auto* s = TweenSystem::Find();
    return s ? s->CompleteById(id) : 0;
}
int Tweens::Pause(const Object* target) {
    auto* s = TweenSystem::Find();
    return s ? s->Pause(target) : 0;
}
int Tweens::Play(const Object* target) {
    auto* s = TweenSystem::Find();
    return s ? s->Play(target) : 0;
}
bool Tweens::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    auto* s = TweenSystem::Find();
    return s && s->IsTweening(target, alsoCheckIfPlaying);
}
bool Tweens::IsTweeningId(const TweenId& id, bool alsoCheckIfPlaying) {
    auto* s = TweenSystem::Find();
    return s && s->IsTweeningId(id, alsoCheckIfPlaying);
}
int Tweens::ActiveCount() {
    auto* s = TweenSystem::Find();
    return s ? s->ActiveCount() : 0;
}

// The return type is qualified because inside Tweens the name Sequence means this method, not the
// class.
engine::Sequence Tweens::Sequence() { return engine::Sequence::Create(); }

Tween DOFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Tweens::To(std::move(getter), std::move(setter), to, duration);
}

namespace DOVirtual {

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // Getter and setter share this one float through the pointer, so copies of either closure
    // still reach the same value. The getter yields `from` until the first set: Float(2, 10, ...)
    // starts at 2 and blends toward 10.
    auto value = std::make_shared<float>(from);
    return Tweens::To([value] { return *value; },
                      [value, fn = std::move(onUpdate)](float v) {
                          *value = v;
                          // An empty onUpdate is allowed; calling an empty std::function would
                          // throw.
                          if (fn) fn(v);
                      },
                      to, duration);
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) {
        Log::Error("[Tween] No world to run a delayed call in");
        return {};
    }
    Tween t = sys->Add(std::make_shared<EmptyTween>(delay));
    // These settings must follow Add, which writes the system's defaults into the tween and would
    // overwrite the choice of clock. The ease has no visible effect, as EmptyTween applies
    // nothing.
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(fn));
    return t;
}

}  // namespace DOVirtual

}  // namespace engine
