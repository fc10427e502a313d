/*
 * Registers the shape component under the names of its kinds and fields, and mixes emission into
 * the surface colour for drawing.
 */
#include "platform/graphics/Shape.h"

#include "platform/runtime/Serialize.h"

namespace engine {

namespace {
const bool shapeRegistered = [] {
    RegisterEnum<ShapeKind>({{"Box", ShapeKind::Box}, {"Cylinder", ShapeKind::Cylinder}, {"Sphere", ShapeKind::Sphere},
                             {"Capsule", ShapeKind::Capsule}, {"Plane", ShapeKind::Plane}, {"Quad", ShapeKind::Quad},
                             {"Cone", ShapeKind::Cone}});
    return RegisterComponent<Shape, Component>("Shape", [](auto& t) {
        t.field("kind", &Shape::kind);
        t.field("size", &Shape::size);
        t.field("center", &Shape::center);
        t.field("color", &Shape::color);
        t.field("outline", &Shape::outline);
        t.field("outlineColor", &Shape::outlineColor);
        t.field("emission", &Shape::emission);
    });
}();
// Only the upper end is held: 0.7 + 0.5 gives 1, while 0.25 + 0.5 gives 0.75.
float Lit(float c, float e) { return c + e > 1.f ? 1.f : c + e; }
}  // namespace

// Alpha comes from the surface colour alone, so the alpha of the emission has no effect.
Color Shape::shownColor() const {
    return Color(Lit(color.r, emission.r), Lit(color.g, emission.g), Lit(color.b, emission.b), color.a);
}

}  // namespace engine
