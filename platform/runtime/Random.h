#pragma once
// Random numbers that are the same for a seed on every machine and compiler: a xoshiro128** generator
// of our own and range mapping done with integer arithmetic (never std::uniform_*_distribution,
// whose results differ between standard libraries). `Random` is the engine's one process-wide source
// (main thread), with its range rules; `SystemRandom` is an independent generator in System.Random's shape.
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace engine {

// xoshiro128** (Blackman and Vigna), seeded through splitmix64.
class Xoshiro128 {
public:
    struct State {
        uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    explicit Xoshiro128(uint64_t seed = 0) { Seed(seed); }
    explicit Xoshiro128(const State& state) : state_(state) {}

    void Seed(uint64_t seed);
    uint32_t Next();
    uint32_t NextBelow(uint32_t bound);  // uniform in [0, bound), no modulo bias; bound > 0
    float NextFloatInclusive();          // uniform in [0, 1], 24-bit steps, both ends reachable
    double NextDouble();                 // uniform in [0, 1), 53-bit steps

    const State& state() const { return state_; }
    void setState(const State& state) { state_ = state; }

private:
    State state_{};
};

class Random {
public:
    using State = Xoshiro128::State;

    // Until InitState is called the source is seeded from the system; the headless run and tests seed it.
    static void InitState(int seed);
    static State state();
    static void setState(const State& state);

    // [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max] with both ends included; reversed bounds give a value between them, equal bounds min.
    static float Range(float minInclusive, float maxInclusive);
    // A mixed call such as Range(0, 2.5f) is a float range, as in C#.
    template <typename A, typename B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
                 (std::is_floating_point_v<A> || std::is_floating_point_v<B>))
    static float Range(A minInclusive, B maxInclusive) {
        return Range(static_cast<float>(minInclusive), static_cast<float>(maxInclusive));
    }

    static float value();  // [0, 1], both ends included
    static float valueBelowOne();  // [0, 1), 24-bit steps: a chance test `valueBelowOne() < p` never passes at p = 0
    static Vec2 insideUnitCircle();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Quat rotationUniform();

    // Fisher-Yates in place, drawing from this source.
    template <typename T>
    static void Shuffle(std::span<T> items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <typename T>
    static void Shuffle(std::vector<T>& items) { Shuffle(std::span<T>(items)); }

private:
    static Xoshiro128& generator();
};

// System.Random's calls over its own generator.
class SystemRandom {
public:
    SystemRandom();  // seeded from the system
    explicit SystemRandom(int seed) : gen_(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}

    int Next();                                    // [0, 2147483647)
    int Next(int maxExclusive);                    // [0, max); std::out_of_range when max < 0
    int Next(int minInclusive, int maxExclusive);  // [min, max); min when equal; std::out_of_range when min > max
    double NextDouble();                           // [0, 1)
    float NextSingle();                            // [0, 1)

private:
    Xoshiro128 gen_;
};

}  // namespace engine
