#pragma once
// Book-keeping of one tween, internal to the tween system. Game code holds a Tween handle instead.
//
// Time runs in two parts: the delay (once, before the first loop), then the loops. `total` is the time
// spent in the loops; the loop in progress and the position in it follow from it. A tween reads its
// start value lazily, when it first moves after its delay, so tweens queued one after the other pick up
// where the previous one left the target.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Object.h"
#include "platform/tween/Easing.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

// What kills or completes tweens by id: a number, a text or the address of something (an object used
// only as a lock, a component).
struct TweenId {
    std::variant<std::monostate, int, std::string, const void*> value;

    TweenId() = default;
    TweenId(std::nullptr_t) {}
    TweenId(int v) : value(v) {}
    TweenId(std::string v) : value(std::move(v)) {}
    TweenId(const char* v) : value(std::string(v ? v : "")) {}
    TweenId(const void* p) : value(p) {}
    bool empty() const { return value.index() == 0; }
    bool operator==(const TweenId&) const = default;
};

class TweenState {
public:
    TweenState() = default;
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // ---- options ----
    float duration = 0;  // one loop, seconds
    float delay = 0;
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    bool independentUpdate = false;  // runs on unscaled time
    bool relative = false;
    bool autoKill = true;
    Ease ease = Ease::Unset;  // Unset takes the system's default when the tween is added
    float overshoot = Easing::kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set
    TweenId id;
    Object* target = nullptr;                // what Kill(target) matches
    std::shared_ptr<LifeToken> targetToken;  // the tween dies silently with its target...
    std::shared_ptr<LifeToken> linkToken;    // ...and with its link
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state ----
    bool killed = false;
    bool complete = false;
    bool playing = true;
    bool nested = false;  // owned by a sequence, which moves it
    bool startedUp = false;
    bool startFired = false;
    double elapsedDelay = 0;
    double total = 0;      // time spent in the loops
    double position = 0;   // position in the current loop
    int completedLoops = 0;

    bool infinite() const { return loops < 0 && duration > 0; }
    // Length of all loops; infinity for endless tweens.
    double fullDuration() const;
    bool targetAlive() const;

    // Advances by dt on the tween's own clock (the system picks scaled or unscaled time).
    void Update(float dt);
    // Moves to `t` seconds into the loops (0 .. fullDuration). With callbacks, runs the ones of the
    // ground covered (OnStart, OnUpdate, OnStepComplete, OnComplete); completing auto-kills a top tween.
    void GotoTotal(double t, bool callbacks);
    // Jumps to the end (not for endless tweens) and runs OnComplete.
    void Complete();
    // Optionally completes, then kills: OnKill runs once.
    void Kill(bool completeFirst);
    // A dead target: gone without any callback, since those would reach a destroyed object.
    void KillSilently();
    // Back to the start value, paused.
    void Rewind(bool includeDelay);

    // From(): the current value becomes the end and the given end (relative or not) the start, set at once.
    virtual void ApplyFrom(bool isRelative) { (void)isRelative; }
    // From(value): an explicit start, set at once. False when the value's type does not fit the tween.
    virtual bool ApplyFromValue(const std::any& value) { (void)value; return false; }

protected:
    // Reads the start value. Called once, when the tween first moves.
    virtual void Startup() {}
    // Sets the target for eased progress `eased` (raw progress `raw`, both 0..1 in the loop's
    // playing direction) in loop `loopIndex`.
    virtual void Apply(float eased, float raw, int loopIndex) = 0;
    // After a rewind (sequences forget which callbacks they passed).
    virtual void OnRewound() {}
    // When killed (sequences kill their children).
    virtual void OnKilled() {}

    float Evaluate(float raw) const;
    void ApplyAt(int loopIndex, double pos);
    void EnsureStartup();

    // Whether the move being applied runs callbacks (sequences pass it on to their children).
    bool firing_ = false;
    // Bumped by rewinds, jumps and kills: a callback that restarts or kills its own tween stops the run
    // that called it.
    unsigned generation_ = 0;
};

}  // namespace engine
