/*
 * Update spends the delay and passes what is left of the step to GotoTotal, which turns a time
 * into a loop and a position, applies the value and runs callbacks in order. Complete and direct
 * jumps take the same path, while Rewind applies the start value itself, without this class's
 * callbacks. Callbacks may restart or kill their own tween, so fields are written before they run
 * and generation_ is checked after them.
 */
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Frame steps are floats summed in doubles: 3 x 0.1f falls a hair short of 0.3f.
constexpr double kEps = 1e-5;
// A huge step over a short looping tween replays only the last loop ends (callbacks included).
constexpr int kMaxCrossings = 64;
}  // namespace

double TweenState::fullDuration() const {
    // Endless loops of zero duration don't count as infinite: their length is 0 and they finish on
    // the first move.
    if (infinite()) return std::numeric_limits<double>::infinity();
    if (duration <= 0) return 0;
    return static_cast<double>(duration) * std::max(1, loops);
}

bool TweenState::targetAlive() const {
    return (!targetToken || targetToken->object) && (!linkToken || linkToken->object);
}

float TweenState::Evaluate(float raw) const {
    if (curve) return curve->Evaluate(raw);
    return Easing::Evaluate(ease, raw, overshoot, period);
}

void TweenState::EnsureStartup() {
    if (startedUp) return;
    // Set before Startup, so a nested call can't read the start value twice.
    startedUp = true;
    Startup();
}

void TweenState::ApplyAt(int loopIndex, double pos) {
    // Checked here as well as in Update, because a callback may destroy the target in the middle
    // of a run.
    if (!targetAlive()) return;
    float raw = duration > 0 ? static_cast<float>(std::clamp(pos / duration, 0.0, 1.0)) : 1.f;
    // Odd loops mirror the progress before easing, so they retrace the same curve: a quarter into
    // loop 1 gives 0.75.
    if (loopType == LoopType::Yoyo && (loopIndex & 1)) raw = 1.f - raw;
    Apply(Evaluate(raw), raw, loopIndex);
}

void TweenState::Update(float dt) {
    if (killed || nested || !playing || complete) return;
    if (!targetAlive()) {
        KillSilently();
        return;
    }
    double step = std::max(0.f, dt);
    if (elapsedDelay < delay) {
        elapsedDelay += step;
        if (elapsedDelay < delay - kEps) return;
        // The surplus goes into the loops: with a delay of 0.3 and 0.25 elapsed, a step of 0.1
        // moves the tween by 0.05.
        step = std::max(0.0, elapsedDelay - delay);
        elapsedDelay = delay;
    }
    GotoTotal(total + step, true);
}

void TweenState::GotoTotal(double t, bool callbacks) {
    if (killed) return;
    const unsigned gen = ++generation_;
    auto interrupted = [&] { return killed || generation_ != gen; };
    EnsureStartup();
    if (callbacks && !startFired) {
        // Rewind leaves this flag set, so OnStart runs at most once in the tween's life, restarts
        // included.
        startFired = true;
        if (onStart) {
            onStart();
            if (interrupted()) return;
        }
    }

    const int loopCount = infinite() ? -1 : std::max(1, loops);
    const double full = fullDuration();
    t = std::max(0.0, t);
    const bool ends = !infinite() && t >= full - kEps;
    int newLoops;
    double pos;
    if (ends) {
        t = full;
        newLoops = loopCount;
        pos = std::max(0.f, duration);
    } else {
        // With loops of 0.5 s, t = 1.2 gives 2 finished loops and position 0.2.
        newLoops = duration > 0 ? static_cast<int>(std::floor(t / duration)) : 0;
        pos = std::max(0.0, t - static_cast<double>(newLoops) * duration);
    }

    // Loop ends passed on the way (the final one is the completion, below).
    const int lastCrossing = ends ? newLoops - 1 : newLoops;
    // Puts the target on each passed loop's end value before its callback. Going from 0.4 to 1.2
    // with 0.5 s loops visits k = 0 and 1; a backward jump visits none.
    for (int k = std::max(completedLoops, lastCrossing - kMaxCrossings); k < lastCrossing; ++k) {
        completedLoops = k + 1;
        firing_ = callbacks;
        ApplyAt(k, duration);
        if (interrupted()) return;
        if (callbacks && onStepComplete) {
            onStepComplete();
            if (interrupted()) return;
        }
    }

    // Jumping to the end of an already finished tween must not run OnComplete or auto-kill again.
    const bool wasComplete = complete;
    total = t;
    position = pos;
    completedLoops = newLoops;
    complete = ends;
    firing_ = callbacks;
    ApplyAt(ends ? loopCount - 1 : newLoops, pos);
    if (interrupted()) return;
    if (!callbacks) return;
    if (onUpdate) {
        onUpdate();
        if (interrupted()) return;
    }
    if (ends && !wasComplete) {
        if (onStepComplete) {
            onStepComplete();
            if (interrupted()) return;
        }
        if (onComplete) {
            onComplete();
            if (interrupted()) return;
        }
        if (autoKill && !nested) Kill(false);
    }
}

void TweenState::Complete() {
    if (killed || nested || infinite()) return;
    elapsedDelay = delay;
    GotoTotal(fullDuration(), true);
}

void TweenState::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && !infinite() && !complete && targetAlive()) {
        Complete();
        // With auto-kill, Complete has already killed the tween and run OnKill; going on would run
        // it twice.
        if (killed) return;
    }
    killed = true;
    playing = false;
    ++generation_;
    OnKilled();
    if (onKill) onKill();
}

void TweenState::KillSilently() {
    if (killed) return;
    killed = true;
    playing = false;
    ++generation_;
    OnKilled();
}

void TweenState::Rewind(bool includeDelay) {
    if (killed) return;
    // Stops a GotoTotal whose callback called this from overwriting the rewound state.
    ++generation_;
    // The start value must be known before it can be applied, so rewinding an unstarted tween
    // reads it now.
    EnsureStartup();
    total = 0;
    position = 0;
    completedLoops = 0;
    complete = false;
    if (includeDelay) elapsedDelay = 0;
    firing_ = false;
    ApplyAt(0, 0);
    OnRewound();
    playing = false;
}

}  // namespace engine
