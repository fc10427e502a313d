#pragma once
// Changes how the shapes on its object and below it enter a surface's build: leaves them out, or
// gives them another area (area 1, Not Walkable, turns them into obstacles).
// Without a modifier, shapes on the layer named "NavMeshObstacle" count as Not Walkable.
#include "platform/runtime/Component.h"

namespace engine {

class NavMeshModifier : public Component {
public:
    bool overrideArea = false;
    int area = 0;
    bool ignoreFromBuild = false;

    static constexpr const char* kObstacleLayerName = "NavMeshObstacle";
};

}  // namespace engine
