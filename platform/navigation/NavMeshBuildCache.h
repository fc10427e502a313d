#pragma once
// Detour tiles built before, by their input. A Recast build is a pure function of its input, and the
// same inputs come back often: a venue builds its mesh again a moment after it was set up, a queued
// update finds the shapes unchanged, the touching surfaces' joint mesh is built again after each, and a
// floor visited again is the floor built last time. A tile found here is the tile the build would make.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/navigation/NavMeshBuildInput.h"

namespace engine {

class NavMeshBuildCache {
public:
    using Tile = std::vector<unsigned char>;
    // The tile built from an input equal to `input` (its link components aside), or null.
    static std::shared_ptr<const Tile> Find(const NavMeshBuildInput& input);
    static void Store(const NavMeshBuildInput& input, std::shared_ptr<const Tile> tile);
    static void Clear();
    static size_t size();
    // At most this many tiles are kept, the least recently used going first.
    static constexpr size_t kCapacity = 32;
};

}  // namespace engine
