#pragma once
// What an object looks like in the desktop build: a simple lit primitive with a colour.
// The headless build ignores it; it exists so the world can be seen.
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Plane, Quad };

class Shape : public Component {
public:
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};    // in the object's local space, before its scale
    Vec3 center{0, 0, 0};  // local offset
    Color color = Color::white();
    bool outline = false;
    Color outlineColor = Color::black();
};

}  // namespace engine
