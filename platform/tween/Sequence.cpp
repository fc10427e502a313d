/*
 * Plays tweens and callbacks along a timeline as one tween. The Sequence methods look up the
 * SequenceState behind the handle and do nothing if there is none; otherwise they add to its lists
 * and extend its duration. Startup sorts the timeline, and from then on Apply turns eased progress
 * into a position and walks the entries forwards or backwards from the last one, driving the
 * nested tweens with GotoTotal. Building has to be finished before the start, because additions
 * are refused afterwards.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

namespace {

// entries_ is the timeline, while items_ and callbacks_ hold what it points to by index. Those two
// only grow at the end, so sorting entries_ leaves the indices valid.
class SequenceState final : public TweenState {
public:
    SequenceState() { ease = Ease::Linear; }

    // Checks that `tween` may join: live, free, not started, not this sequence.
    std::shared_ptr<TweenState> accept(const Tween& tween) {
        if (startedUp) {
            Log::Warning("[Tween] A sequence that has started takes no more tweens");
            return nullptr;
        }
        auto t = tween.state();
        if (!t || t.get() == this) return nullptr;
        if (t->nested || t->startedUp) {
            Log::Warning("[Tween] Only a new tween can join a sequence (this one has started or is nested)");
            return nullptr;
        }
        // The loop count is cut before insert measures the tween, since the timeline needs a
        // finite length.
        if (t->infinite()) {
            Log::Warning("[Tween] An endless tween inside a sequence plays one loop");
            t->loops = 1;
        }
        return t;
    }

    // A tween with delay 0.5 and length 1 inserted at 2 starts at 2.5 and extends the duration to
    // at least 3.5. lastInsert_ stays at 2, without the delay, so a joined tween lines up with the
    // requested position.
    void insert(double at, std::shared_ptr<TweenState> t) {
        t->nested = true;
        double start = std::max(0.0, at) + t->delay;  // the delay becomes its place on the timeline
        t->delay = 0;
        t->elapsedDelay = 0;
        double length = t->fullDuration();
        // The index is the size before the push, so it names the slot filled next.
        entries_.push_back({start, order_++, static_cast<int>(items_.size())});
        items_.push_back({std::move(t), start, length, false});
        lastInsert_ = std::max(0.0, at);
        duration = static_cast<float>(std::max<double>(duration, start + length));
    }

    void insertCallback(double at, std::function<void()> fn) {
        if (startedUp) {
            Log::Warning("[Tween] A sequence that has started takes no more callbacks");
            return;
        }
        at = std::max(0.0, at);
        // Callbacks are stored as negative indices: the first is -1, the second -2, and -1 - (-2)
        // leads back to slot 1. lastInsert_ is left alone, so Join still refers to the last tween.
        entries_.push_back({at, order_++, -1 - static_cast<int>(callbacks_.size())});
        callbacks_.push_back(std::move(fn));
        duration = static_cast<float>(std::max<double>(duration, at));
    }

    // Start times live in both entries_ and items_, and the two copies must move together.
    void shift(double by) {
        for (auto& e : entries_) e.at += by;
        for (auto& i : items_) i.start += by;
        lastInsert_ += by;
        duration = static_cast<float>(duration + by);
    }

    double end() const { return duration; }
    double lastInsert() const { return lastInsert_; }

protected:
    void Startup() override {
        // Equal times keep the order of insertion, so a callback appended between two tweens runs
        // before the second one begins.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
    }

    void Apply(float eased, float, int loopIndex) override {
        // A callback may kill or restart the sequence during the walk; a changed generation
        // reveals the restart.
        const unsigned gen = generation_;
        // The clamp holds an overshooting ease at the ends of the timeline.
        double target = std::clamp(static_cast<double>(eased), 0.0, 1.0) * duration;
        if (loopIndex != lastLoop_) {
            // A restarted loop puts every tween back to its start; its callbacks may run again.
            if (lastLoop_ >= 0 && loopType != LoopType::Yoyo) {
                moveBackTo(0);
                // A callback needs time_ below its own time, so with 0 here one placed at 0 would
                // not run again.
                time_ = -1;
            }
            lastLoop_ = loopIndex;
        }
        if (target >= time_) {
            // Returns without storing target, which would overwrite the position a restart has
            // reset.
            if (!moveForwardTo(target, firing_, gen)) return;
        } else {
            moveBackTo(target);
        }
        time_ = target;
    }

    void OnRewound() override {
        time_ = -1;
        lastLoop_ = -1;
    }

    void OnKilled() override {
        for (auto& i : items_) i.tween->KillSilently();
    }

private:
    struct Item {
        std::shared_ptr<TweenState> tween;
        double start, length;
        bool touched;
    };
    struct Entry {
        double at;
        int order;
        int index;  // >= 0: item; < 0: callback -1 - index
    };

    // Runs the timeline from time_ to `target`: tweens and callbacks in time order. False when a
    // callback killed or restarted the sequence.
    bool moveForwardTo(double target, bool fire, unsigned gen) {
        for (const Entry& e : entries_) {
            if (e.at > target) break;
            if (e.index < 0) {
                // time_ keeps its old value until the whole walk is done, so each callback between
                // the old position and the target runs once.
                if (fire && time_ < e.at) {
                    auto& fn = callbacks_[static_cast<size_t>(-1 - e.index)];
                    if (fn) fn();
                    if (killed || generation_ != gen) return false;
                }
                continue;
            }
            Item& it = items_[static_cast<size_t>(e.index)];
            TweenState& t = *it.tween;
            if (t.killed) continue;
            if (!t.targetAlive()) {
                t.KillSilently();
                continue;
            }
            // Capped at the length, so a long frame that jumps past a tween still lands it on its
            // end.
            double local = std::min(target - it.start, it.length);
            if (it.touched && t.complete && local >= it.length) continue;  // already at its end
            it.touched = true;
            t.GotoTotal(local, fire);
            if (killed || generation_ != gen) return false;
        }
        return true;
    }

    // Backwards (yoyo, restart): tweens from the last, no callbacks.
    void moveBackTo(double target) {
        // Going from the last entry to the first lets the earlier of two tweens on the same
        // property write last, so its value stands.
        for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
            if (e->index < 0) continue;
            Item& it = items_[static_cast<size_t>(e->index)];
            TweenState& t = *it.tween;
            // An untouched tween was never reached going forward, so there is nothing to take
            // back.
            if (!it.touched || t.killed) continue;
            if (!t.targetAlive()) {
                t.KillSilently();
                continue;
            }
            if (it.length <= 0) {
                // An instant set stays; it only forgets that it ran, so it runs again going forward.
                if (target < it.start) t.complete = false;
                continue;
            }
            double local = std::clamp(target - it.start, 0.0, it.length);
            if (local < t.total || t.complete) t.GotoTotal(local, false);
        }
    }

    std::vector<Item> items_;
    std::vector<std::function<void()>> callbacks_;
    std::vector<Entry> entries_;
    int order_ = 0;
    double lastInsert_ = 0;
    double time_ = -1;  // timeline position last applied; -1 before the first
    int lastLoop_ = -1;
};

// Null for an empty handle or another kind of tween. The shared_ptr ends with this call, so the
// raw pointer is good only while another owner holds the state; don't store it.
SequenceState* seq(const Tween& t) {
    auto s = t.state();
    return s ? dynamic_cast<SequenceState*>(s.get()) : nullptr;
}

}  // namespace

Sequence Sequence::Create() {
    TweenSystem* sys = TweenSystem::Current();
    // Without a world the caller gets an empty handle, on which the chained calls do nothing.
    if (!sys) {
        Log::Error("[Tween] No world to run a sequence in");
        return {};
    }
    return Sequence(sys->Add(std::make_shared<SequenceState>()).state());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = seq(*this))
        if (auto t = s->accept(tween)) s->insert(s->end(), std::move(t));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = seq(*this))
        if (auto t = s->accept(tween)) s->insert(s->lastInsert(), std::move(t));
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (auto* s = seq(*this))
        if (auto t = s->accept(tween)) s->insert(atPosition, std::move(t));
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto* s = seq(*this))
        if (auto t = s->accept(tween)) {
            // The shift comes first, as insert clears the delay and takes the pointer. With delay
            // 0.5 and length 1 the rest moves by 1.5 and the new tween starts at 0.5. A refused
            // tween shifts nothing.
            s->shift(t->delay + t->fullDuration());
            s->insert(0, std::move(t));
        }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is no entry, just a longer duration that the next Append starts from.
    if (auto* s = seq(*this); s && !s->startedUp) s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq(*this); s && !s->startedUp) s->shift(std::max(0.f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = seq(*this)) s->insertCallback(s->end(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
    if (auto* s = seq(*this)) s->insertCallback(atPosition, std::move(fn));
    return *this;
}

}  // namespace engine
