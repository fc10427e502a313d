#pragma once
// In-place Fisher-Yates shuffle of any list, drawing from one generator shared by every shuffle.
// The generator is seeded from the engine's random source when first used, so a seeded run shuffles
// the same way every time.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/runtime/Random.h"

class ShuffleIList {
public:
    template <class T>
    static void Shuffle(std::span<T> list) {
        for (size_t n = list.size(); n > 1; --n) {
            size_t k = rng().NextBelow(static_cast<uint32_t>(n));
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) { Shuffle(std::span<T>(list)); }

    // The shared generator (created on first use).
    static engine::Xoshiro128& rng();
};
