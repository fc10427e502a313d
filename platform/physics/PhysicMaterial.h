#pragma once
// Surface materials: friction and bounciness of colliders, authored as data assets.
#include "platform/runtime/Asset.h"

namespace engine {

// How two materials' values combine; when the two differ, the later one in Average, Minimum, Multiply,
// Maximum wins.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

class PhysicsMaterial2D : public Asset {
public:
    float friction = 0.4f;
    float bounciness = 0.f;
};

}  // namespace engine
