#pragma once
// Where a pickup may lie: a point of the walkable floor near the point asked for, clear of the things a
// pickup must not land on (other pickups, counters). The game manager searches ring after ring, one ring
// per frame.
#include <optional>
#include <span>

#include "platform/math/Vec.h"
#include "platform/physics/Bounds.h"

namespace pickups {

// Ring k (from 0) lies at 2 + 0.25 x (k + 1) around `origin`, `tries` candidates at world height 1,
// try t turned 360 / tries x t degrees from the right-hand axis. A candidate counts when it lies in
// `venueBox` (if given), the navigation mesh has a point within 1 unit of it, and a sphere of
// `sphereRadius` cast from 5 above that point 10 down hits nothing in `obstacleMask`, and no spot of
// `claimed` (given to pickups not there yet) lies within two sphere radii of that point across the
// floor. `tries` below 1 counts as 1.
bool SearchRing(engine::Vec3 origin, int ring, int tries, float sphereRadius,
                const std::optional<engine::Bounds>& venueBox, int obstacleMask,
                std::span<const engine::Vec3> claimed, engine::Vec3& found);

}  // namespace pickups
