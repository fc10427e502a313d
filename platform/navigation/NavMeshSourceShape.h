#pragma once
// A box of navigation geometry on its object's transform: walkable ground (its upward faces, within the
// surface's slope) or, with area NotWalkable, an obstacle whose outline is carved out of the mesh.
// Surfaces read every active shape under their root or in their scene when they build.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class NavMeshSourceShape : public Component {
public:
    Vec3 center{0, 0, 0};  // local
    Vec3 size{1, 1, 1};    // local, scaled and turned by the transform
    int area = 0;          // NavMesh area: 0 Walkable, 1 Not Walkable (obstacle), 2+ walkable of that area
};

}  // namespace engine
