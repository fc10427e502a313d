#pragma once
// Handle to a running tween. It is weak: once the tween has been killed (by hand, by completing with
// auto-kill, or with its target) every call on it does nothing and the queries answer "inactive".
//
//   DOLocalMoveY(t, 4.f, 0.5f).SetEase(Ease::OutCubic).OnComplete([this] { Land(); });
//   Tween fade = Tweens::To(getter, setter, 1.f, 0.3f).SetUpdate(true);
//   co_await WaitForTween(fade);    // in a routine: resumes in the frame the fade ends or is killed
//
// Defaults: ease OutQuad (TweenSystem::defaults), auto-kill on, scaled game time, one loop, no delay.
// Options are meant to be set in the frame the tween is made, before it first moves.
#include <functional>
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/TweenState.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // ---- options (fluent) ----
    Tween& SetEase(Ease ease);
    // Overshoot of the Back eases, amplitude of the Elastic ones, number of flashes of the Flash ones.
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    Tween& SetEase(Ease ease, float amplitude, float period);
    // Progress = curve(normalized time), the curve keyed over 0..1.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // loops: -1 forever, 0 counts as 1. Yoyo plays every other loop backwards; Incremental adds the
    // change again on each loop.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: unscaled time (runs while the game is frozen by timeScale 0).
    Tween& SetUpdate(bool isIndependentUpdate);
    // The end value counts from the start value.
    Tween& SetRelative(bool isRelative = true);
    Tween& SetId(TweenId id);
    // What Tweens::Kill(target) matches; the tween dies silently (no callbacks) when it is destroyed.
    Tween& SetTarget(Object* target);
    // A second life: the tween also dies silently with this object (the component whose callbacks it runs).
    Tween& SetLink(Object* owner);
    Tween& SetAutoKill(bool autoKill = true);
    // Plays from the given end to the current value: the target jumps to the start at once.
    Tween& From(bool isRelative = false);
    // Plays from this value to the end (a float also fits a Vec3 tween, as a uniform value).
    Tween& From(float value);
    Tween& From(Vec2 value);
    Tween& From(Vec3 value);
    Tween& From(Color value);
    Tween& From(Quat value);
    Tween& From(double value) { return From(static_cast<float>(value)); }
    Tween& From(int value) { return From(static_cast<float>(value)); }

    // ---- callbacks (one each; setting again replaces) ----
    Tween& OnStart(std::function<void()> fn);         // first move after the delay
    Tween& OnUpdate(std::function<void()> fn);        // every step, after the value is set
    Tween& OnStepComplete(std::function<void()> fn);  // end of each loop
    Tween& OnComplete(std::function<void()> fn);      // end of the last loop (and Complete, Kill(true))
    Tween& OnKill(std::function<void()> fn);          // killed by hand or by auto-kill, not with its target

    // ---- control (ignored on tweens inside a sequence) ----
    void Pause();
    void Play();
    void TogglePause();
    // From the start value again, playing.
    void Restart(bool includeDelay = true);
    // To the start value, paused.
    void Rewind(bool includeDelay = true);
    // complete: jump to the end first and run OnComplete (not for endless loops).
    void Kill(bool complete = false);
    // Jump to the end and run OnComplete; auto-kill then kills it. Endless loops ignore it.
    void Complete();
    // Jump to `seconds` into the loops (delay skipped); pauses unless andPlay.
    void Goto(float seconds, bool andPlay = false);

    // ---- queries ----
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time played, without the delay; includeLoops false gives the position in the current loop.
    float Elapsed(bool includeLoops = true) const;
    // With loops: infinity for endless tweens.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    // Ends when the tween completes or is killed.
    detail::WaitAwaiter WaitForCompletion() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return state() == o.state() && state() != nullptr; }

    // Internals (sequences, the system): the live state or null.
    std::shared_ptr<TweenState> state() const;

protected:
    std::shared_ptr<TweenState> control() const;  // live and not owned by a sequence
    std::weak_ptr<TweenState> state_;
};

// co_await WaitForTween(t): resumes once `t` has completed or been killed (at once when it already has).
detail::WaitAwaiter WaitForTween(const Tween& tween);

}  // namespace engine
