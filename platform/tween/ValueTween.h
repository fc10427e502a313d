#pragma once
// A tween of one value reached through a getter and a setter: the core under every typed shortcut.
#include <cmath>
#include <functional>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/tween/TweenState.h"

namespace engine {

// How a value type blends. `loops` is the number of finished loops of an Incremental tween (0 otherwise):
// each one adds the whole change again.
template <class T>
struct TweenValueTraits {
    static T Offset(const T& start, const T& by) { return start + by; }
    static T Interpolate(const T& start, const T& end, float eased, int loops) {
        return start + (end - start) * (static_cast<float>(loops) + eased);
    }
};

template <>
struct TweenValueTraits<int> {
    static int Offset(int start, int by) { return start + by; }
    static int Interpolate(int start, int end, float eased, int loops) {
        return start + static_cast<int>(std::lround(static_cast<double>(end - start) * (loops + eased)));
    }
};

// Rotations take the short way; a relative end turns further from the start. No increments.
template <>
struct TweenValueTraits<Quat> {
    static Quat Offset(const Quat& start, const Quat& by) { return start * by; }
    static Quat Interpolate(const Quat& start, const Quat& end, float eased, int) {
        return Quat::SlerpUnclamped(start, end, eased);
    }
};

template <class T>
class ValueTween final : public TweenState {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration = seconds;
    }

    void ApplyFrom(bool isRelative) override {
        if (startedUp || !targetAlive()) return;
        T current = getter_();
        start_ = isRelative ? TweenValueTraits<T>::Offset(current, end_) : end_;
        end_ = current;
        fromSet_ = true;
        setter_(start_);
    }

    bool ApplyFromValue(const std::any& value) override {
        if (startedUp || !targetAlive()) return false;
        if (const T* v = std::any_cast<T>(&value)) {
            start_ = *v;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            const float* f = std::any_cast<float>(&value);  // a uniform scale
            if (!f) return false;
            start_ = Vec3(*f, *f, *f);
        } else {
            return false;
        }
        fromSet_ = true;
        fromValue_ = true;
        setter_(start_);
        return true;
    }

protected:
    void Startup() override {
        if (!fromSet_) start_ = getter_();
        if (relative && (!fromSet_ || fromValue_)) end_ = TweenValueTraits<T>::Offset(start_, end_);
    }
    void Apply(float eased, float, int loopIndex) override {
        int inc = loopType == LoopType::Incremental ? loopIndex : 0;
        setter_(TweenValueTraits<T>::Interpolate(start_, end_, eased, inc));
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool fromSet_ = false;    // the start was given by From
    bool fromValue_ = false;  // ...as an explicit value (a relative end still counts from it)
};

// A tween that sets nothing: delayed calls, waits inside sequences.
class EmptyTween final : public TweenState {
public:
    explicit EmptyTween(float seconds) { duration = seconds; }

protected:
    void Apply(float, float, int) override {}
};

}  // namespace engine
