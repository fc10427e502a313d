#pragma once
// The world's tweens: steps them once a frame and answers the kill and query calls.
//
// Tweens step in OnPreUpdate, before Update and the routines, as a tween library driven from the
// update loop does: a routine waiting for a tween resumes in the frame the tween ends, and a tween
// made in Update or a routine first moves in the next frame. Callbacks may make and kill tweens
// (their own included) while the list is being stepped: new tweens first move in the next frame,
// killed ones are dropped once the pass is over.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // The current world's system (made on first use); null without a current world.
    static TweenSystem* Current();
    // The same without making it: kill and query calls use this, so they never add a system to a world
    // (which must not happen while the world runs its systems' hooks).
    static TweenSystem* Find();

    // What a new tween starts with.
    struct Defaults {
        Ease ease = Ease::OutQuad;
        bool autoKill = true;
        bool independentUpdate = false;
    } defaults;

    // Takes a new tween in (the defaults fill what it leaves unset) and hands out its handle.
    Tween Add(std::shared_ptr<TweenState> tween);

    void OnPreUpdate() override;

    // Kill and complete paths over the top-level tweens (tweens inside sequences go with their sequence).
    // Each answers how many tweens it reached.
    int Kill(const Object* target, bool complete = false);
    int KillById(const TweenId& id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const Object* target);
    int CompleteById(const TweenId& id);
    int Pause(const Object* target);
    int Play(const Object* target);
    bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false) const;
    bool IsTweeningId(const TweenId& id, bool alsoCheckIfPlaying = false) const;
    // Live top-level tweens.
    int ActiveCount() const;

    // The shakes' random source, seedable so headless runs repeat.
    void SetSeed(std::uint64_t seed) { rng_ = seed ? seed : 1; }
    float Random01();

private:
    template <class Pred>
    std::vector<std::shared_ptr<TweenState>> matching(Pred pred) const;
    bool live(const TweenState& t) const { return !t.killed && !t.nested && t.targetAlive(); }

    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
