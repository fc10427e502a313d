/*
 * Keeps one list of shared tween states, steps it once per frame and serves the calls that act on
 * many tweens at once. Add appends to the list, OnPreUpdate advances what was there when the pass
 * began, and the sweep at its end is where entries leave. A killed tween can therefore stay listed
 * for a while, so the group calls and queries filter through live(). Calls that change tweens work
 * on a snapshot from matching(), while plain queries read the list directly.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/runtime/World.h"

namespace engine {

TweenSystem::TweenSystem(World& world) : WorldSystem(world) {}

// The world is going: tweens go with it without callbacks (they would reach torn-down objects).
TweenSystem::~TweenSystem() {
    for (auto& t : tweens_) t->KillSilently();
}

TweenSystem* TweenSystem::Current() {
    World* w = World::Current();
    return w ? &w->system<TweenSystem>() : nullptr;
}

TweenSystem* TweenSystem::Find() {
    World* w = World::Current();
    return w ? w->findSystem<TweenSystem>() : nullptr;
}

// Only an unset ease is filled in; autoKill and independentUpdate are overwritten whatever the
// tween held. A caller that wants other values has to set them through the returned handle, after
// this call.
Tween TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    if (!tween) return {};
    if (tween->ease == Ease::Unset) tween->ease = defaults.ease;
    tween->autoKill = defaults.autoKill;
    tween->independentUpdate = defaults.independentUpdate;
    tweens_.push_back(tween);
    return Tween(tween);
}

void TweenSystem::OnPreUpdate() {
    const TimeState& time = world().time();
    const float scaled = time.deltaTime, unscaled = time.unscaledDeltaTime;
    // Index loop over the tweens present at the start: callbacks may append (and reallocate).
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i];  // kept alive through its own callbacks
        // A callback earlier in this pass may have killed this tween or moved it into a sequence,
        // so both flags are tested at its turn, not up front.
        if (t->killed || t->nested) continue;
        t->Update(t->independentUpdate ? unscaled : scaled);
    }
    // Erasing waits until the loop is over, because removing entries earlier would shift the
    // indices still to be visited. Nested tweens leave the list too.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->killed || t->nested; });
}

template <class Pred>
std::vector<std::shared_ptr<TweenState>> TweenSystem::matching(Pred pred) const {
    // A snapshot: the callbacks run by killing may change the list.
    std::vector<std::shared_ptr<TweenState>> out;
    for (const auto& t : tweens_)
        if (live(*t) && pred(*t)) out.push_back(t);
    return out;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    // Without this check a null target would match tweens that have no target at all.
    if (!target) return 0;
    auto found = matching([target](const TweenState& t) { return t.target == target; });
    for (auto& t : found) t->Kill(complete);
    // The count is the size of the snapshot, so a tween that an earlier one's callback killed
    // meanwhile is still counted.
    return static_cast<int>(found.size());
}

int TweenSystem::KillById(const TweenId& id, bool complete) {
    if (id.empty()) return 0;
    auto found = matching([&id](const TweenState& t) { return t.id == id; });
    for (auto& t : found) t->Kill(complete);
    return static_cast<int>(found.size());
}

int TweenSystem::KillAll(bool complete) {
    auto found = matching([](const TweenState&) { return true; });
    for (auto& t : found) t->Kill(complete);
    return static_cast<int>(found.size());
}

int TweenSystem::Complete(const Object* target) {
    if (!target) return 0;
    auto found = matching([target](const TweenState& t) { return t.target == target; });
    for (auto& t : found) t->Complete();
    return static_cast<int>(found.size());
}

int TweenSystem::CompleteById(const TweenId& id) {
    if (id.empty()) return 0;
    auto found = matching([&id](const TweenState& t) { return t.id == id; });
    for (auto& t : found) t->Complete();
    return static_cast<int>(found.size());
}

int TweenSystem::Pause(const Object* target) {
    if (!target) return 0;
    auto found = matching([target](const TweenState& t) { return t.target == target; });
    // Only the flag changes: a paused tween stays in the list, and ActiveCount still counts it.
    for (auto& t : found) t->playing = false;
    return static_cast<int>(found.size());
}

int TweenSystem::Play(const Object* target) {
    if (!target) return 0;
    auto found = matching([target](const TweenState& t) { return t.target == target; });
    for (auto& t : found) t->playing = true;
    return static_cast<int>(found.size());
}

bool TweenSystem::IsTweening(const Object* target, bool alsoCheckIfPlaying) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& t) {
        // By default a paused or completed tween counts as long as it is live; alsoCheckIfPlaying
        // leaves both out.
        return live(*t) && t->target == target && (!alsoCheckIfPlaying || (t->playing && !t->complete));
    });
}

bool TweenSystem::IsTweeningId(const TweenId& id, bool alsoCheckIfPlaying) const {
    if (id.empty()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& t) {
        return live(*t) && t->id == id && (!alsoCheckIfPlaying || (t->playing && !t->complete));
    });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [this](const std::shared_ptr<TweenState>& t) { return live(*t); }));
}

float TweenSystem::Random01() {
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    // A zero state would stay zero through all three shifts, which is why SetSeed replaces 0 with
    // 1.
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The shift keeps the top 24 bits, which a float holds exactly. The largest result is 16777215
    // / 16777216, so 1 is never returned.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

}  // namespace engine
