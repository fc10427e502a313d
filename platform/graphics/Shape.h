#pragma once
// What an object looks like in the desktop build: a simple lit primitive with a colour.
// The headless build ignores it; it exists so the world can be seen.
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

// A cone stands on its base with its point up (+Y); turn it over to point down, as the tutorial's arrow does.
enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Plane, Quad, Cone };
inline constexpr int kShapeKindCount = 7;

class Shape : public Component {
public:
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};    // in the object's local space, before its scale
    Vec3 center{0, 0, 0};  // local offset
    Color color = Color::white();
    // Light the surface gives off on its own (a lit bulb's glass), added to its colour; none by default.
    Color emission{0, 0, 0, 0};
    bool outline = false;
    Color outlineColor = Color::black();

    // The colour drawn: the surface colour with its emission added, each channel held at 1.
    Color shownColor() const;
};

}  // namespace engine
