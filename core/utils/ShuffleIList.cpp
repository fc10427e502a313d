/*
 * The first call takes one draw from the engine's random source; later calls take none.
 */
#include "core/utils/ShuffleIList.h"

#include <cstdint>

engine::Xoshiro128& ShuffleIList::rng() {
    static engine::Xoshiro128 generator(static_cast<uint64_t>(static_cast<uint32_t>(engine::Random::Range(0, INT32_MAX))));
    return generator;
}
