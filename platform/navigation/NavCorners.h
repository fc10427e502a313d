#pragma once
// The next corners of an agent's path as its corridor gave them last. Between two searches the agent
// steers for the same first corner from wherever it now stands; a search is made again when a new
// corridor is set, when the first corner comes near, and every few frames in any case. The corridor's string-pulling walks every polygon up to the corners it returns,
// which made it most of the cost of steering a crowd through a room of obstacles.
#include <cstdint>

namespace engine {

struct NavCorners {
    static constexpr int kMax = 4;  // the next corners asked for at most
    float verts[kMax * 3]{};
    unsigned char flags[kMax]{};
    unsigned int polys[kMax]{};
    int count = 0;
    // The mesh they were found on.
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    int frame = -1;  // -1: none kept

    void clear() { frame = -1; }
};

}  // namespace engine
