/*
 * Keeps a list of keyframes in time order and turns a time into a value. Evaluate settles the
 * special cases, folds an outside time back into the keyed range when the wrap mode asks for it,
 * then hands over to EvaluateInRange, which finds the surrounding pair by binary search and blends
 * it with HermiteSegment. Those searches rely on the sort order, so SetKeys sorts its input and
 * AddKey inserts at the right place.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Vec.h"

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Tangents are slopes per unit of time, so they are scaled by dt to fit the 0..1 parameter. With
// flat tangents, keys (0, 0) and (2, 10) at time 0.5 give t = 0.25 and 0.15625 * 10 = 1.5625.
float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    if (!(dt > 0.f)) return k0.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped segment
    float t = (time - k0.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * m0 + (t3 - t2) * m1 + (-2 * t3 + 3 * t2) * k1.value;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    // Keys sharing a time keep their given order, and a lookup at exactly that time starts from
    // the last of them.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Equal slopes at both ends reduce the cubic to a straight line: (0, 0) to (2, 10) uses 5 on
    // each side.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

float AnimationCurve::EvaluateInRange(float time) const {
    // First key after `time`; the segment is the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    return HermiteSegment(*(next - 1), *next, time);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN compares false with everything, so it is answered here before the search.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time, span = end - start;
    bool before = time < start, after = time > end;
    if ((before || after) && span > 0.f) {
        WrapMode mode = before ? preWrapMode : postWrapMode;
        // An infinite time has no position within a cycle, so it takes the end value whatever the
        // mode.
        if (std::isinf(time)) return before ? keys_.front().value : keys_.back().value;
        // With keys from 1 to 3, time 3.5 becomes 1.5 under Loop and 2.5 under PingPong.
        if (mode == WrapMode::Loop) time = start + Mathf::Repeat(time - start, span);
        else if (mode == WrapMode::PingPong) time = start + Mathf::PingPong(time - start, span);
    }
    return EvaluateInRange(time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    auto placed = keys_.insert(at, key);  // begin() only after the insert: it may reallocate
    return static_cast<int>(placed - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    auto i = static_cast<size_t>(index);
    // Strict time order around the new key keeps the divisor above zero. The neighbours' own
    // tangents stay unchanged.
    if (i > 0 && i + 1 < keys_.size()) {
        const Keyframe &prev = keys_[i - 1], &next = keys_[i + 1];
        float slope = (next.value - prev.value) / (next.time - prev.time);
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    Keyframe old = keys_[static_cast<size_t>(index)];
    // Removed first so that the key can keep its own time; AddKey would otherwise refuse it as
    // taken.
    RemoveKey(index);
    int placed = AddKey(key);
    if (placed < 0) AddKey(old);  // time taken: leave the curve as it was
    return placed;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace engine
