/*
 * Each call locks the weak pointer just for its own length, through one of two gates: options,
 * callbacks and queries pass through state(), which accepts any tween that isn't killed, while
 * playback control passes through control(), which also refuses tweens owned by a sequence.
 * Setters mostly write plain fields that TweenState reads at its next step, and hand back the
 * handle for chaining. From is different, as it acts on the state at once, so options it depends
 * on must come before it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

namespace engine {

// A killed state may still be held by some owner, so a successful lock isn't enough. The returned
// pointer keeps the state alive while the caller works on it, even if a callback drops the last
// other owner.
std::shared_ptr<TweenState> Tween::state() const {
    auto s = state_.lock();
    return s && !s->killed ? s : nullptr;
}

std::shared_ptr<TweenState> Tween::control() const {
    auto s = state();
    return s && !s->nested ? s : nullptr;
}

// ---- options ----

Tween& Tween::SetEase(Ease ease) {
    if (auto s = state()) {
        s->ease = ease;
        // TweenState::Evaluate prefers a curve over the ease, so a curve set earlier would
        // otherwise hide the new ease.
        s->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    if (auto s = state()) {
        s->ease = ease;
        s->overshoot = overshootOrAmplitude;
        s->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (auto s = state()) {
        s->ease = ease;
        s->overshoot = amplitude;
        s->period = period;
        s->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto s = state()) {
        s->ease = Ease::INTERNAL_Custom;
        // The tween keeps its own copy, so the caller's curve may go out of scope.
        s->curve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = state()) s->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = state()) {
        // Any negative count becomes -1 and zero becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    if (auto s = state()) s->independentUpdate = isIndependentUpdate;
    return *this;
}

Tween& Tween::SetRelative(bool isRelative) {
    if (auto s = state()) s->relative = isRelative;
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (auto s = state()) s->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto s = state()) {
        s->target = target;
        // The token is taken while the target is alive, since the raw pointer can't tell later
        // whether the object still exists. Null clears both, and a tween without a token counts as
        // having a live target.
        s->targetToken = target ? target->lifeToken() : nullptr;
    }
    return *this;
}

Tween& Tween::SetLink(Object* owner) {
    if (auto s = state()) s->linkToken = owner ? owner->lifeToken() : nullptr;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto s = state()) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::From(bool isRelative) {
    // An earlier SetRelative makes this relative too, so SetRelative().From() equals From(true).
    // Called the other way round, the flag comes too late for the start value.
    if (auto s = state()) s->ApplyFrom(isRelative || s->relative);
    return *this;
}

namespace {
// The value travels as std::any, since the handle doesn't know the tween's value type; the
// concrete state checks it.
Tween& FromValue(Tween& t, const std::any& value) {
    if (auto s = t.state()) s->ApplyFromValue(value);
    return t;
}
}  // namespace

Tween& Tween::From(float value) { return FromValue(*this, value); }
Tween& Tween::From(Vec2 value) { return FromValue(*this, value); }
Tween& Tween::From(Vec3 value) { return FromValue(*this, value); }
Tween& Tween::From(Color value) { return FromValue(*this, value); }
Tween& Tween::From(Quat value) { return FromValue(*this, value); }

// ---- callbacks ----

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto s = state()) s->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto s = state()) s->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto s = state()) s->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto s = state()) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto s = state()) s->onKill = std::move(fn);
    return *this;
}

// ---- control ----

void Tween::Pause() {
    if (auto s = control()) s->playing = false;
}

void Tween::Play() {
    if (auto s = control()) s->playing = true;
}

void Tween::TogglePause() {
    if (auto s = control()) s->playing = !s->playing;
}

void Tween::Restart(bool includeDelay) {
    if (auto s = control()) {
        s->Rewind(includeDelay);
        // Must follow the rewind, which leaves the tween paused.
        s->playing = true;
    }
}

void Tween::Rewind(bool includeDelay) {
    if (auto s = control()) s->Rewind(includeDelay);
}

void Tween::Kill(bool complete) {
    if (auto s = control()) s->Kill(complete);
}

void Tween::Complete() {
    if (auto s = control()) s->Complete();
}

void Tween::Goto(float seconds, bool andPlay) {
    if (auto s = control()) {
        // Marks the delay as spent, or the next Update would still wait for it before moving on.
        s->elapsedDelay = s->delay;
        s->GotoTotal(seconds, true);
        // Reaching the end can auto-kill the tween, and a callback can kill it too; a killed state
        // must stay stopped.
        if (!s->killed) s->playing = andPlay;
    }
}

// ---- queries ----

bool Tween::IsActive() const { return state() != nullptr; }

bool Tween::IsPlaying() const {
    auto s = state();
    // A finished tween without auto-kill can still have its playing flag set, so completion is
    // checked as well.
    return s && s->playing && !s->complete;
}

bool Tween::IsComplete() const {
    auto s = state();
    return s && s->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    auto s = state();
    if (!s) return 0;
    // After three finished loops of 1 s, total is 3 and position is 1, not 0.
    return static_cast<float>(includeLoops ? s->total : s->position);
}

float Tween::Duration(bool includeLoops) const {
    auto s = state();
    if (!s) return 0;
    return includeLoops ? static_cast<float>(s->fullDuration()) : s->duration;
}

int Tween::CompletedLoops() const {
    auto s = state();
    return s ? s->completedLoops : 0;
}

detail::WaitAwaiter Tween::WaitForCompletion() const {
    // Captures the weak pointer rather than this, so the handle may be a temporary and waiting
    // doesn't keep the tween alive. A paused tween keeps the routine waiting.
    return WaitUntil([w = state_] {
        auto s = w.lock();
        return !s || s->killed || s->complete;
    });
}

detail::WaitAwaiter WaitForTween(const Tween& tween) { return tween.WaitForCompletion(); }

}  // namespace engine
