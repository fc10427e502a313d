/*
 * Xoshiro128 expands a seed into four state words and steps them to give 32-bit draws, which the
 * other methods map to ranges, floats, points and rotations. Random sends its calls through one
 * shared generator, while a SystemRandom owns its own, so neither moves the other's sequence.
 * Results for a seed depend on the order and number of draws: adding, dropping or reordering a
 * call shifts what comes after it.
 */
#include "platform/runtime/Random.h"

#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace engine {
namespace {

// k has to stay within 1 to 31, since a shift by 32 is undefined; the callers pass 7 and 11.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x through the reference, so two calls in a row on the same variable give different
// words.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t SystemSeed() {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    // The clock is mixed in so that seeds still differ where random_device yields a fixed
    // sequence.
    return seed ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

void Xoshiro128::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    state_.s[0] = static_cast<uint32_t>(a);
    state_.s[1] = static_cast<uint32_t>(a >> 32);
    state_.s[2] = static_cast<uint32_t>(b);
    state_.s[3] = static_cast<uint32_t>(b >> 32);
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;  // all-zero never moves
}

uint32_t Xoshiro128::Next() {
    uint32_t* s = state_.s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

uint32_t Xoshiro128::NextBelow(uint32_t bound) {
    // Lemire's multiply-and-reject: the high word of x * bound, rejecting the few low words that bias it.
    uint64_t m = static_cast<uint64_t>(Next()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound. For bound 6 it is 4, so low words 0 to 3 are drawn again. It is
        // always below bound, so the outer test spares most draws the division.
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(Next()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// The top 24 bits give 0 to 16777215, all exact in a float, and dividing by that maximum makes the
// largest result exactly 1.
float Xoshiro128::NextFloatInclusive() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

double Xoshiro128::NextDouble() {
    // hi * 2^26 + lo is a 53-bit integer, which a double holds exactly; divided by 2^53 it stays
    // below 1. hi is drawn before lo, and swapping them would change seeded results.
    uint64_t hi = Next() >> 5, lo = Next() >> 6;  // 27 + 26 bits
    return static_cast<double>(hi * 67108864ull + lo) * (1.0 / 9007199254740992.0);
}

Xoshiro128& Random::generator() {
    static Xoshiro128 gen(SystemSeed());
    return gen;
}

// Going through uint32_t avoids sign extension: seed -1 becomes 4294967295, not a 64-bit value of
// all ones.
void Random::InitState(int seed) { generator().Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed))); }
Random::State Random::state() { return generator().state(); }
void Random::setState(const State& state) { generator().setState(state); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the span can exceed an int: INT_MIN to INT_MAX gives
    // 4294967295, which still fits uint32_t.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + generator().NextBelow(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = generator().NextFloatInclusive();
    // In double so a span such as -FLT_MAX..FLT_MAX stays finite; the clamp keeps float rounding inside.
    double v = static_cast<double>(minInclusive) +
               (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * static_cast<double>(t);
    float lo = std::fmin(minInclusive, maxInclusive), hi = std::fmax(minInclusive, maxInclusive);
    float r = static_cast<float>(v);
    return r < lo ? lo : (r > hi ? hi : r);
}

float Random::value() { return generator().NextFloatInclusive(); }
// Integers below 2^24 are exact in a float, so the largest result is 16777215/16777216 and never
// rounds up to 1.
float Random::valueBelowOne() { return static_cast<float>(Range(0, 1 << 24)) / static_cast<float>(1 << 24); }

// Draws points in the enclosing square until one falls inside the circle, which keeps the density
// even. About 79% are accepted, so the number of draws per call varies.
Vec2 Random::insideUnitCircle() {
    for (;;) {
        float x = value() * 2.f - 1.f, y = value() * 2.f - 1.f;
        if (x * x + y * y <= 1.f) return {x, y};
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        float x = value() * 2.f - 1.f, y = value() * 2.f - 1.f, z = value() * 2.f - 1.f;
        if (x * x + y * y + z * z <= 1.f) return {x, y, z};
    }
}

// Scales a point from inside the sphere out to the surface; points within about 0.01 of the centre
// are drawn again.
Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float r2 = p.sqrMagnitude();
        if (r2 > 1e-4f) return p / std::sqrt(r2);  // too near the centre has no reliable direction
    }
}

Quat Random::rotationUniform() {
    // Shoemake's uniform quaternion from three uniforms.
    double u1 = generator().NextDouble(), u2 = generator().NextDouble(), u3 = generator().NextDouble();
    constexpr double kTwoPi = 6.283185307179586;
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    // The squares of a and b sum to 1, so the four parts have unit length before rounding to
    // float.
    Quat q{static_cast<float>(a * std::sin(kTwoPi * u2)), static_cast<float>(a * std::cos(kTwoPi * u2)),
           static_cast<float>(b * std::sin(kTwoPi * u3)), static_cast<float>(b * std::cos(kTwoPi * u3))};
    return q.normalized();
}

SystemRandom::SystemRandom() : gen_(SystemSeed()) {}

int SystemRandom::Next() { return static_cast<int>(gen_.NextBelow(2147483647u)); }

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive < 0) throw std::out_of_range("'maxValue' must be greater than or equal to zero");
    return maxExclusive == 0 ? 0 : static_cast<int>(gen_.NextBelow(static_cast<uint32_t>(maxExclusive)));
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive) throw std::out_of_range("'minValue' cannot be greater than maxValue");
    if (minInclusive == maxExclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + gen_.NextBelow(span));
}

double SystemRandom::NextDouble() { return gen_.NextDouble(); }

// Divides by 2^24 rather than by 2^24 - 1 as NextFloatInclusive does, so 1 is never reached.
float SystemRandom::NextSingle() { return static_cast<float>(gen_.Next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace engine
