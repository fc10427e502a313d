/*
 * Registers the material assets and their combine modes for serialization during static
 * initialization, and works out the single value two touching surfaces share. Combine() first
 * picks one of the two modes by rank, then applies it to both numbers.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"

namespace engine {

namespace {
// The rank differs from the enum's own numbers, where Multiply is 1 and Minimum 2, so the modes
// cannot be compared directly.
int priority(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average: return 0;
        case PhysicMaterialCombine::Minimum: return 1;
        case PhysicMaterialCombine::Multiply: return 2;
        case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}

const bool physicMaterialRegistered = [] {
    RegisterEnum<PhysicMaterialCombine>({{"Average", PhysicMaterialCombine::Average},
                                         {"Multiply", PhysicMaterialCombine::Multiply},
                                         {"Minimum", PhysicMaterialCombine::Minimum},
                                         {"Maximum", PhysicMaterialCombine::Maximum}});
    RegisterAsset<PhysicMaterial>("PhysicMaterial", [](auto& t) {
        t.field("dynamicFriction", &PhysicMaterial::dynamicFriction);
        t.field("staticFriction", &PhysicMaterial::staticFriction);
        t.field("bounciness", &PhysicMaterial::bounciness);
        t.field("frictionCombine", &PhysicMaterial::frictionCombine);
        t.field("bounceCombine", &PhysicMaterial::bounceCombine);
    });
    RegisterAsset<PhysicsMaterial2D>("PhysicsMaterial2D", [](auto& t) {
        t.field("friction", &PhysicsMaterial2D::friction);
        t.field("bounciness", &PhysicsMaterial2D::bounciness);
    });
    return true;
}();
}  // namespace

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // The higher rank decides for both sides, whichever comes first: 0.6 with Average against 0.2
    // with Minimum gives min = 0.2, not 0.4.
    PhysicMaterialCombine m = priority(ma) >= priority(mb) ? ma : mb;
    switch (m) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    // Reached only by a value outside the enum.
    return a;
}

}  // namespace engine
