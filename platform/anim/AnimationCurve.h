#pragma once
// Keyframed float curve: cubic Hermite between keys, wrap modes outside them.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope holds the value (a step).
    float inTangent = 0, outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// Numbered as authored data stores them; Once and Clamp are the same thing.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // No keys gives 0, one key its value. Before the first key preWrapMode applies, after the last postWrapMode:
    // Loop repeats the keyed range, PingPong mirrors it, anything else holds the end key's value.
    float Evaluate(float time) const;

    // Inserts in time order and returns the index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    // The tangents follow the neighbours (slope from the previous to the next key; flat at the ends).
    int AddKey(float time, float value);
    // Replaces the key at index, kept in time order; returns its new index (-1 if index is bad or the time is taken).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

private:
    float EvaluateInRange(float time) const;
    std::vector<Keyframe> keys_;
};

}  // namespace engine
