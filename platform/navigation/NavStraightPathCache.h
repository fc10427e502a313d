#pragma once
// The whole straight path of an agent's corridor as last worked out, with the length left after each
// corner. The path beyond a corner depends only on the corridor past it, so while the agent walks its
// corridor the length left is the way to one of these corners plus that corner's tail: the long walk
// through every polygon of the path is made again only when the corridor's far part changes.
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

struct NavStraightPathCache {
    int meshId = 0;
    uint64_t meshVersion = 0;
    Vec3 target{};
    std::vector<unsigned int> polys;  // the corridor it was worked out for
    std::vector<Vec3> corners;        // from the agent's position then, to the target
    std::vector<float> tail;          // length from each corner to the target
    bool valid = false;
};

}  // namespace engine
