#pragma once
// A connection between two points of a surface that the ground does not join (a step, a gap, a door
// sill). Surfaces bake the links under their root or in their scene into their mesh; agents then plan
// across them. `activated` may be switched at run time without a rebuild.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {

class Transform;

class OffMeshLink : public Component {
public:
    // Ends: the transforms when set, else the points in this object's local space.
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vec3 startPoint{0, 0, -2.5f};
    Vec3 endPoint{0, 0, 2.5f};
    bool biDirectional = true;
    bool activated = true;
    int area = 0;

    Vec3 startPosition() const;  // world
    Vec3 endPosition() const;    // world
};

}  // namespace engine
